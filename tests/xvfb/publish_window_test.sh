#!/usr/bin/env bash
# The companion window in a real X window: a set opened through its own
# dialog, then the table read from the keyboard alone (each row copied with
# Ctrl+C and read back from the clipboard), filtered, and closed.
program=$1
source "$(dirname "$0")/xvfb_session.sh"

python3 - "$session_dir" <<'PY'
import sys
def problem(japanese, english, choices, end, start):
    choices = choices + [""] * (7 - len(choices))
    return [japanese, english] + choices + [end, start]
lines = ["練習問題"]
lines += problem("私は少年です。", "I am a boy.", ["a ", "boy ", "am "], " .", "I ")
lines += problem("私は少年です。", "I am a boy", ["m", ""], "boy", "I")
lines += problem("あなたは少女です。", "You are a girl.", ["are ", "a ", "girl "], " .", "You ")
open(sys.argv[1] + "/set.qvl", "wb").write(b"".join(l.encode("cp932") + b"\r\n" for l in lines))
PY

# copied_row: the clipboard after Ctrl+C in the table.
copied_row() {
  xdotool key --clearmodifiers ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null || true
}

# expect_row PATTERN: the copied row matches (tabs shown as |).
expect_row() {
  local row
  for _ in $(seq 20); do
    row=$(copied_row | tr '\t' '|')
    [[ "$row" =~ $1 ]] && return 0
    sleep 0.2
  done
  fail "row '$row' does not match '$1'"
}

start_display
"$program" >"$session_dir/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window '^Quorvel Publish$') || fail "the window did not appear"
focus_window "$window"

xdotool key --clearmodifiers ctrl+o
dialog=$(wait_for_window '問題ファイルを開く') || fail "no open dialog appeared"
focus_window "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$session_dir/set.qvl"
xdotool key Return
for _ in $(seq 100); do
  [[ "$(xdotool getwindowname "$window")" == "Quorvel Publish - $session_dir/set.qvl" ]] && break
  sleep 0.1
done
[[ "$(xdotool getwindowname "$window")" == "Quorvel Publish - $session_dir/set.qvl" ]] ||
  fail "set not opened: $(xdotool getwindowname "$window")"
focus_window "$window"

# The table has the focus and the first row is selected.
expect_row '^1\|I am a boy\.\|OK\|\|$'
xdotool key Down
expect_row '^2\|I am a boy\|エラー\|組み立て不可、選択肢が少ない\|エラー［組み立て不可 rebuild］'
xdotool key Down
expect_row '^3\|You are a girl\.\|警告\|未シャッフル\|'
if [[ -n "${QUORVEL_PUBLISH_SCREENSHOT:-}" ]]; then screenshot "$window" "$QUORVEL_PUBLISH_SCREENSHOT"; fi

# Only the problems with errors: Alt+V to the filter, pick, Tab back to the table.
xdotool key --clearmodifiers alt+v
xdotool key Down
sleep 0.3
xdotool key Tab
expect_row '^2\|I am a boy\|エラー\|'

xdotool key --clearmodifiers ctrl+q
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "publish window test passed"
