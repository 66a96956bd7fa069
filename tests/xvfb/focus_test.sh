#!/usr/bin/env bash
# Where the focus lands, with a window manager, as a user meets it: after an
# open (from Alt+O with the focus in a box, from a click on "開く", and of a
# large file) the title box holds the focus with the whole new title
# selected, so typing replaces it; after the open of a file of fewer than
# 12 lines it holds the focus with the new title unselected, so typing adds
# to it; Tab, Shift+Tab and the edit command's
# focus select the box they enter; a box that held the focus when the error
# box came up keeps its caret. The boxes are written back with "変更" and
# saved, and the saved lines tell what the typing did.
program=$1
source "$(dirname "$0")/xvfb_session.sh"

python3 - "$session_dir" <<'PY'
import sys
d = sys.argv[1]
lines = [b"old title"] + [b"problem %d line %d" % (p, i) for p in (1, 2) for i in range(11)]
open(d + "/set.qvl", "wb").write(b"".join(l + b"\r\n" for l in lines))
open(d + "/small.qvl", "wb").write(b"small title\r\nshort problem\r\n")
big = [b"big title"] + [b"line %d of a large set" % i for i in range(400000)]
open(d + "/big.qvl", "wb").write(b"".join(l + b"\r\n" for l in big))
PY

start_display
start_window_manager
start_program "$program"
main=$window
# The client area's place on the screen, inside the window manager's frame.
wx=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $4}')
wy=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4}')

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.3; }
click_at() {  # x y in the window's client area
  xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
  sleep 0.3
}
# line_is FILE N TEXT: line N (from 0) of the saved FILE.
line_is() {
  local got
  got=$(python3 -c 'import sys; print(open(sys.argv[1], "rb").read().split(b"\r\n")[int(sys.argv[2])].decode())' "$1" "$2")
  [[ "$got" == "$3" ]] || fail "line $2 of $(basename "$1") is '$got', not '$3'"
}
write_back_and_save() {
  keys alt+h alt+s
  answer_file_dialog "$1"
  for _ in $(seq 100); do [[ -s "$1" ]] && break; sleep 0.1; done
}

# Alt+O with the focus put into the Japanese box by a click.
click_at 289 25
keys alt+o
answer_file_dialog "$session_dir/set.qvl"
caption_is "Quorvel $session_dir/set.qvl"
type_text "Z"
# Tab into the Japanese box; Tab, Tab, Shift+Tab into the English box.
keys Tab
type_text "J"
keys Tab Tab shift+Tab
type_text "E"
# The edit command's focus: the split box holds "E", selected.
keys ctrl+e
type_text "a / b |"
keys ctrl+d
# Back from the error box to the Japanese box, caret at its end.
click_at 289 25
keys End
keys alt+o
answer_file_dialog "$session_dir/missing.qvl"
box=$(wait_for_window '^Quorvel ver1\.0$') || fail "no error box"
focus_window "$box"
xdotool key Return
sleep 0.5
focus_window "$main"
type_text "K"
write_back_and_save "$session_dir/first.qvl"
line_is "$session_dir/first.qvl" 0 "Z"
line_is "$session_dir/first.qvl" 1 "JK"
line_is "$session_dir/first.qvl" 2 "E"
line_is "$session_dir/first.qvl" 10 " b "
line_is "$session_dir/first.qvl" 11 "a "

# A click on "開く" (the button takes the focus), and a large file.
click_at 341 303
answer_file_dialog "$session_dir/big.qvl"
caption_is "Quorvel $session_dir/big.qvl"
type_text "Y"
write_back_and_save "$session_dir/second.qvl"
line_is "$session_dir/second.qvl" 0 "Y"
line_is "$session_dir/second.qvl" 1 "line 0 of a large set"

# A file of fewer than 12 lines, from Alt+O with the focus in the Japanese box.
click_at 289 25
keys alt+o
answer_file_dialog "$session_dir/small.qvl"
caption_is "Quorvel $session_dir/small.qvl"
type_text "W"
write_back_and_save "$session_dir/third.qvl"
line_is "$session_dir/third.qvl" 0 "small titleW"
line_is "$session_dir/third.qvl" 1 "short problem"

keys alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "focus test passed"
