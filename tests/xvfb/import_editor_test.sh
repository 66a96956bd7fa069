#!/usr/bin/env bash
# A set imported from a spreadsheet's table opens in the editor's real
# window: the companion's check of it is clean, paging reaches its last
# problem and wraps to the first (each read back from the Japanese box
# through the clipboard, and the counters "N / 4" as a screen reader reads
# them from the accessibility tree), and the editor's save gives the same
# bytes.
program=$1
publish=$2
# A session bus of its own, on which the accessibility bus is started.
source "$(dirname "$0")/session_bus.sh"
source "$(dirname "$0")/xvfb_session.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

python3 - "$session_dir" <<'PY'
import sys
rows = ["和文,英文",
        "私は毎朝学校へ行きます。,I / go to / school / every morning / .|",
        "あなたは学生ですか。,Are you a student?",
        "彼女は英語を勉強しています。,She is studying English.",
        '"はい、そうです。","Yes, I am."']
open(sys.argv[1] + "/drill.csv", "wb").write(("\r\n".join(rows) + "\r\n").encode("utf-8-sig"))
PY
"$publish" import "$session_dir/drill.csv" -o "$session_dir/drill.qvl" --seed 9 \
  >"$session_dir/import.log" 2>&1 || { cat "$session_dir/import.log" >&2; fail "import failed"; }
"$publish" check "$session_dir/drill.qvl" >"$session_dir/check.log" ||
  { cat "$session_dir/check.log" >&2; fail "the check of the imported set is not clean"; }
grep -q '^1 file, 4 problems: 0 errors, 0 warnings, 0 notes$' "$session_dir/check.log" ||
  { cat "$session_dir/check.log" >&2; fail "the check found something"; }

start_display
start_program "$program"
read -r wx wy < <(xdotool getwindowgeometry "$window" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')
keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
# japanese_box: the Japanese sentence on show, copied from its box.
japanese_box() {
  xdotool mousemove --sync $((wx + 140)) $((wy + 25)) click 1
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null || true
}
# expect_counters "N / M": the counter labels as a screen reader reads them
# (AT-SPI through Debian's Python, which has the GObject bindings).
expect_counters() {
  local counters
  counters=$(/usr/bin/python3 "$(dirname "$0")/read_counters.py" "$program_pid") ||
    fail "the counters cannot be read"
  [[ "$counters" == "$1" ]] || fail "the counters read '$counters', not '$1'"
}
# expect_problem JAPANESE NUMBER: the problem on show and the counters.
expect_problem() {
  local shown
  shown=$(japanese_box)
  [[ "$shown" == "$1" ]] || fail "problem on show is '$shown', not '$1'"
  expect_counters "$2 / 4"
}

expect_counters "1 / 1"
keys alt+o
answer_file_dialog "$session_dir/drill.qvl"
caption_is "Quorvel $session_dir/drill.qvl"
expect_problem "私は毎朝学校へ行きます。" 1
keys alt+l
expect_problem "はい、そうです。" 4
keys alt+f
expect_problem "私は毎朝学校へ行きます。" 1
keys alt+b alt+b
expect_problem "彼女は英語を勉強しています。" 3

keys alt+s
answer_file_dialog "$session_dir/saved"
wait_for_file "$session_dir/saved.qvl"
cmp "$session_dir/saved.qvl" "$session_dir/drill.qvl" || fail "the editor saves other bytes"

keys alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "import editor test passed"
