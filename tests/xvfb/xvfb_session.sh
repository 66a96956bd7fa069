# Shared by the real-window tests: a private X display under Xvfb, the
# program started on it, and the clean-up of every process they started.
# Source it, then call start_display and start_program.

set -euo pipefail

session_dir=$(mktemp -d)
xvfb_pid=""
wm_pid=""
program_pid=""

stop_session() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$session_dir"
}
trap stop_session EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_display() {
  exec 3>"$session_dir/display"
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset >"$session_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [[ -s "$session_dir/display" ]] && break
    sleep 0.1
  done
  [[ -s "$session_dir/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$session_dir/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# start_window_manager: openbox on the display, as a desktop would have
# one: it activates windows, so a window loses and regains the focus around
# a dialog as it does for a user.
start_window_manager() {
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$session_dir/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *'window id'* ]] && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}

# start_program EXECUTABLE: starts it and waits for its main window.
start_program() {
  "$1" >"$session_dir/program.log" 2>&1 &
  program_pid=$!
  window=$(wait_for_window '^Quorvel  $') || fail "the main window did not appear"
  focus_window "$window"
}

# wait_for_window NAME-REGEX: prints the id of a visible window so named.
wait_for_window() {
  local ids id
  for _ in $(seq 200); do
    # Every id is read, then the first kept: head would break xdotool's pipe.
    ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
    id=${ids%%$'\n'*}
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_for_window_gone ID: waits until the window is no longer shown.
wait_for_window_gone() {
  for _ in $(seq 200); do
    [[ "$(xwininfo -id "$1" 2>/dev/null)" == *'Map State: IsViewable'* ]] || return 0
    sleep 0.1
  done
  return 1
}

# caption_is TEXT: waits until the main window ($window) is captioned TEXT.
caption_is() {
  for _ in $(seq 200); do
    [[ "$(xdotool getwindowname "$window")" == "$1" ]] && return 0
    sleep 0.1
  done
  fail "caption is '$(xdotool getwindowname "$window")', not '$1'"
}

# wait_for_file PATH: waits until PATH exists. A save replaces the file in
# one rename, so once it is there it is complete.
wait_for_file() {
  for _ in $(seq 200); do
    [[ -e "$1" ]] && return 0
    sleep 0.1
  done
  fail "$1 was not written"
}

# Without a window manager X gives no window the focus by itself. The pause
# lets Qt take in the activation, which shows nowhere outside the program.
focus_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.3
}

# wait_for_exit: waits for the program to end; its exit code lands in
# exit_code (not printed: only this shell can wait for its child).
wait_for_exit() {
  exit_code=0
  for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
  wait "$program_pid" || exit_code=$?
  program_pid=""
}

# answer_file_dialog PATH: in the open or save dialog that the main window
# ($window) just opened, replaces the proposed name with PATH and confirms.
answer_file_dialog() {
  local dialog
  dialog=$(wait_for_window '^(開く|名前を付けて保存)$') || fail "no file dialog appeared"
  focus_window "$dialog"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_for_window_gone "$dialog" || fail "the file dialog stayed open"
  focus_window "$window"
}

# window_origin WINDOW: sets origin_x and origin_y to the screen place of
# the window's client area, inside any frame of the window manager.
window_origin() {
  local info
  info=$(xwininfo -id "$1")
  [[ $info =~ Absolute\ upper-left\ X:\ *(-?[0-9]+) ]] || fail "no place of window $1"
  origin_x=${BASH_REMATCH[1]}
  [[ $info =~ Absolute\ upper-left\ Y:\ *(-?[0-9]+) ]] || fail "no place of window $1"
  origin_y=${BASH_REMATCH[1]}
}

# screenshot WINDOW FILE.png
screenshot() {
  xwd -silent -id "$1" | convert xwd:- "png:$2"
}
