#!/usr/bin/env bash
# Takes the guide's pictures of the companion window under Xvfb on a
# 1280 x 800 screen: the window at the size it starts with
# (docs/publish-window.png), the window beside the editor
# (docs/publish-beside-editor.png), the print preview of the sheet alone
# (docs/worksheet-preview.png) and what an export says of the problems it
# left out (docs/left-out-notice.png).
# Usage: scripts/publish_screenshots.sh [build dir, default build/test]
cd "$(dirname "$0")/.."
build=${1:-build/test}
repo=$PWD
xvfb_screen=1280x800x24
source tests/xvfb/xvfb_session.sh
publish_pid=""
trap '[[ -n "$publish_pid" ]] && kill "$publish_pid" 2>/dev/null; stop_session' EXIT

python3 - "$session_dir/set.qvl" <<'PY'
import sys
def problem(japanese, english, choices, end, start):
    choices = choices + [""] * (7 - len(choices))
    return [japanese, english] + choices + [end, start]
lines = ["中学 2 年 比較の表現"]
lines += problem("私の兄は父と同じくらいの背の高さです。", "My brother is as tall as my father.",
                 ["my father", "as tall", "is", "as"], ".", "My brother ")
lines += problem("この本はあの本よりおもしろい。", "This book is more interesting than that one.",
                 ["interesting", "than", "more", "that one", "is"], ".", "This book ")
lines += problem("彼女はクラスでいちばん速く走ります。", "She runs the fastest in her class.",
                 ["in", "fastest", "runs", "the", "her class"], ".", "She ")
lines += problem("私は冬より夏が好きです。", "I like summer better than winter.",
                 ["summer", "like", "better", "than winter"], ".", "I ")
lines += problem("東京は大阪より大きい。", "Tokyo is bigger than Osaka.",
                 ["is", "bigger", "than", "Osaka"], ".", "Tokyo ")
lines += problem("これは世界で一番高い山です。", "This is the highest mountain in the world.",
                 ["the highest", "mountain", "in the", "world", "is"], ".", "This ")
open(sys.argv[1], "wb").write(b"".join(l.encode("cp932") + b"\r\n" for l in lines))
PY

start_display
start_window_manager
start_program "$build/src/app/quorvel"
xdotool key --clearmodifiers alt+o
answer_file_dialog "$session_dir/set.qvl"
xdotool windowmove "$window" 0 0

"$build/src/publish_app/quorvel-publish" "$session_dir/set.qvl" >"$session_dir/publish.log" 2>&1 &
publish_pid=$!
publish=$(wait_for_window '^Quorvel Publish - ') || fail "the companion window did not appear"
editor_width=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
xdotool windowmove "$publish" "$((editor_width + 4))" 0
focus_window "$publish"
xdotool key Down Down Down Down
sleep 0.5
import -window "$publish" "$repo/docs/publish-window.png"
import -window root "$repo/docs/publish-beside-editor.png"

xdotool key --clearmodifiers alt+w
parts=$(wait_for_window '^ワークシート$') || fail "the worksheet's question did not appear"
focus_window "$parts"
xdotool key Return
preview=$(wait_for_window 'ワークシートの印刷') || fail "the print preview did not appear"
xdotool windowsize "$preview" 900 780
xdotool windowmove "$preview" 190 0
sleep 2
import -window "$preview" "$repo/docs/worksheet-preview.png"
xdotool key --clearmodifiers Escape
wait_for_window_gone "$preview" || fail "the print preview stayed open"

# The same set with a spoiled problem and two equal choices, exported to
# Moodle: the message box names each problem left out, and why.
python3 - "$session_dir/set.qvl" "$session_dir/spoiled.qvl" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")[:-1]
lines[1 + 11 + 2] = b"nteresting"          # problem 2: a letter cut by the split
lines[1 + 44 + 2:1 + 44 + 4] = [b"is", b"is"]  # problem 5: "is" twice
open(sys.argv[2], "wb").write(b"".join(l + b"\r\n" for l in lines))
PY
kill "$publish_pid" 2>/dev/null
"$build/src/publish_app/quorvel-publish" "$session_dir/spoiled.qvl" >"$session_dir/publish.log" 2>&1 &
publish_pid=$!
publish=$(wait_for_window '^Quorvel Publish - .*spoiled') || fail "the companion did not open the set"
focus_window "$publish"
xdotool key --clearmodifiers alt+m
save=$(wait_for_window '^Moodle XML') || fail "no save dialog for Moodle"
focus_window "$save"
xdotool key Return
notice=$(wait_for_window '^Moodle XML') || fail "no message after the export"
focus_window "$notice"
# Open the details, where every notice is listed.
xdotool key --clearmodifiers Tab space
sleep 1
import -window "$notice" "$repo/docs/left-out-notice.png"
echo "wrote docs/publish-window.png docs/publish-beside-editor.png docs/worksheet-preview.png" \
  "docs/left-out-notice.png"
