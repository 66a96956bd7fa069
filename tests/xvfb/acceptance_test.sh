#!/usr/bin/env bash
# A typical session with the real program in a real X window, driven as a
# person would: access keys and typing, the mouse only for the two split
# buttons (they take no keyboard focus) and to put the caret into a box.
# Opens a file of three problems, pages through it, marks and splits an
# English sentence, changes, adds and moves problems, saves under a new
# name and compares the saved bytes; then opens a file that does not exist.
program=$1
source "$(dirname "$0")/xvfb_session.sh"
here=$(cd "$(dirname "$0")" && pwd)

python3 "$here/acceptance_fixture.py" write "$session_dir/set.qvl"

start_display
start_program "$program"
main=$window
read -r wx wy < <(xdotool getwindowgeometry "$main" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')

# What a key or a click does inside the window shows nowhere outside it, so
# each is given a pause to land before the next.
keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
click_at() {  # x y in the window's client area
  xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
  sleep 0.3
}
# Open the set through the open dialog.
keys alt+o
answer_file_dialog "$session_dir/set.qvl"
caption_is "Quorvel $session_dir/set.qvl"

# Page: forward twice, forward wraps to 1, back wraps to 3, forward to 1,
# then last.
keys alt+f alt+f alt+f alt+b alt+f alt+l

# On problem 3: "編集", mark the sentence, "切分け", "変更".
click_at 332 124
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "She / likes / green / tea / .|"
sleep 0.3
click_at 417 124
keys alt+h

# A new problem after problem 3, typed into the empty boxes.
click_at 140 25
xdotool type --delay 20 "New japanese"
keys Tab
xdotool type --delay 20 "New english."
keys alt+t

# Forward wraps to problem 1; move it to the end.
keys alt+f alt+m

# Save under a new name.
keys alt+s
answer_file_dialog "$session_dir/saved"
wait_for_file "$session_dir/saved.qvl"
python3 "$here/acceptance_fixture.py" check "$session_dir/saved.qvl" ||
  fail "the saved file is not what the session must give"

# A file that does not exist: the error box, then the program goes on.
keys alt+o
answer_file_dialog "$session_dir/missing.qvl"
box=$(wait_for_window '^Quorvel ver1\.0$') || fail "no error box"
focus_window "$box"
xdotool key Return
wait_for_window_gone "$box" || fail "the error box stayed open"
caption_is "Quorvel $session_dir/set.qvl"

focus_window "$main"
keys alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "acceptance test passed"
