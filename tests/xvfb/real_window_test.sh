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

# Open a file through the real dialog by typing its path, save it under
# another name: every line comes back byte for byte, with CR LF line ends.
python3 - "$session_dir" <<'PY'
import sys
lines = [b"title \x80\xff", b"\x82", b"\x83\x7c|", b"", b"\xfd\xa0 x"] + [b"line %d" % i for i in range(18)]
raw = b"\r\n".join(lines[:10]) + b"\n" + b"\r".join(lines[10:])
open(sys.argv[1] + "/odd.dat", "wb").write(raw)
open(sys.argv[1] + "/expected", "wb").write(b"".join(line + b"\r\n" for line in lines))
PY
xdotool key --clearmodifiers alt+o
answer_file_dialog "$session_dir/odd.dat"
caption_is "Quorvel $session_dir/odd.dat"
xdotool key --clearmodifiers alt+s
answer_file_dialog "$session_dir/copy.dat"
wait_for_file "$session_dir/copy.dat"
cmp "$session_dir/copy.dat" "$session_dir/expected" || fail "saved bytes differ from the lines read"

xdotool key --clearmodifiers alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "real window test passed"
