#!/usr/bin/env bash
# The editor keeps nothing between runs: with a home and a configuration
# folder of their own, a run that goes into another folder in both file
# dialogs, opens and saves there and cancels each dialog once writes no
# file under the home; a second run, with a planted Qt settings file that
# names yet another folder, shows neither folder in its dialogs (read as a
# screen reader reads them), starts them in its own working folder, and
# leaves the planted file as it was.
program=$1
# A session bus of its own, on which the accessibility bus is started.
source "$(dirname "$0")/session_bus.sh"
source "$(dirname "$0")/xvfb_session.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The test changes folder; the program and the helpers are found from here.
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

home=$session_dir/home
start=$session_dir/start
visited=$session_dir/visited-folder
planted=$session_dir/planted-folder
mkdir -p "$home" "$start" "$visited" "$planted"
export HOME=$home XDG_CONFIG_HOME=$home/.config
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
printf 'title\r\n' >"$visited/set.qvl"
cd "$start"

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
# in_dialog CAPTION KEYS...: waits for the dialog, focuses it, presses keys.
in_dialog() {
  local caption=$1
  shift
  dialog=$(wait_for_window "^$caption\$") || fail "no dialog '$caption' appeared"
  focus_window "$dialog"
  keys "$@"
}
# go_to_folder PATH: in the dialog on show, types the folder and goes there.
go_to_folder() {
  keys ctrl+a
  xdotool type --delay 20 "$1/"
  keys Return
}
# cancel_dialog: Esc until the dialog on show is gone; the first may only
# close the name box's list of completions.
cancel_dialog() {
  for _ in 1 2 3; do
    keys Escape
    [[ "$(xwininfo -id "$dialog" 2>/dev/null)" == *IsViewable* ]] || return 0
  done
  wait_for_window_gone "$dialog" || fail "the dialog stayed open"
}
# home_is_empty WHEN: no file or folder was made under the home.
home_is_empty() {
  local made
  made=$(find "$home" -mindepth 1)
  [[ -z "$made" ]] || fail "$1, the home holds: $made"
}
# dialog_texts_are_fresh CAPTION: the dialog's texts name neither
# folder of the earlier run or of the planted settings, and do name the
# working folder.
dialog_texts_are_fresh() {
  local texts
  texts=$(/usr/bin/python3 "$here/accessible_tree.py" "$program_pid" texts "$1") ||
    fail "the dialog '$1' is not in the accessibility tree"
  [[ "$texts" == *"$start"* ]] || fail "the dialog '$1' does not start in the working folder: $texts"
  [[ "$texts" != *"$visited"* ]] || fail "the dialog '$1' shows the first run's folder"
  [[ "$texts" != *"$planted"* ]] || fail "the dialog '$1' shows the planted folder"
}

start_display
# First run: each dialog goes into another folder, once confirmed and once
# cancelled.
start_program "$program"
keys alt+o
in_dialog '開く' ctrl+a
go_to_folder "$visited"
xdotool type --delay 20 "set.qvl"
keys Return
wait_for_window_gone "$dialog" || fail "the open dialog stayed open"
caption_is "Quorvel $visited/set.qvl"
focus_window "$window"
keys alt+s
in_dialog '名前を付けて保存' ctrl+a
go_to_folder "$visited"
xdotool type --delay 20 "saved.qvl"
keys Return
wait_for_file "$visited/saved.qvl"
focus_window "$window"
for command in alt+o alt+s; do
  keys "$command"
  dialog=$(wait_for_window '^(開く|名前を付けて保存)$') || fail "no dialog for $command"
  focus_window "$dialog"
  go_to_folder "$visited"
  cancel_dialog
  focus_window "$window"
done
keys alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || fail "the first run ended with $exit_code"
home_is_empty "after the first run"

# Second run, with Qt's settings file planted where Qt would look.
mkdir -p "$XDG_CONFIG_HOME"
printf '[FileDialog]\nhistory=file://%s\nlastVisited=file://%s\n' "$planted" "$planted" \
  >"$XDG_CONFIG_HOME/QtProject.conf"
cp "$XDG_CONFIG_HOME/QtProject.conf" "$session_dir/planted.conf"
start_program "$program"
for command in alt+o alt+s; do
  keys "$command"
  dialog=$(wait_for_window '^(開く|名前を付けて保存)$') || fail "no dialog for $command"
  dialog_texts_are_fresh "$(xdotool getwindowname "$dialog")"
  focus_window "$dialog"
  cancel_dialog
  focus_window "$window"
done
keys alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || fail "the second run ended with $exit_code"
cmp -s "$XDG_CONFIG_HOME/QtProject.conf" "$session_dir/planted.conf" ||
  fail "the planted settings file was changed"
rm "$XDG_CONFIG_HOME/QtProject.conf"
rmdir "$XDG_CONFIG_HOME"
home_is_empty "after the second run"
echo "nothing kept test passed"
