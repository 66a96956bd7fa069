#!/usr/bin/env bash
# The real program in a real X window: found by its caption, drawn (a
# screenshot that is not blank), closed with Alt+C, exit code 0.
program=$1
source "$(dirname "$0")/xvfb_session.sh"

start_display
start_program "$program"

screenshot "$window" "$session_dir/window.png"
colours=$(convert "$session_dir/window.png" -format %k info:)
(( colours > 8 )) || fail "the window looks blank ($colours colours)"
size=$(convert "$session_dir/window.png" -format '%wx%h' info:)
[[ "$size" == "553x353" ]] || fail "client area is $size, not 553x353"
if [[ -n "${QUORVEL_SCREENSHOT:-}" ]]; then cp "$session_dir/window.png" "$QUORVEL_SCREENSHOT"; fi

xdotool key --clearmodifiers alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "real window test passed"
