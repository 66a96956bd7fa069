#!/usr/bin/env bash
# Takes the screenshots of the open dialog of both programs, in Japanese as
# a teacher sees it: under Xvfb with a window manager, the whole screen,
# written to docs/editor-open-dialog.png and docs/publish-open-dialog.png.
# Usage: scripts/dialog_screenshots.sh [build dir, default build/test]
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/test}" && pwd)
repo=$PWD
source tests/xvfb/xvfb_session.sh
python3 tests/xvfb/acceptance_fixture.py write "$session_dir/sample.qvl"
cp "$session_dir/sample.qvl" "$session_dir/第1回.qvl"
start_display
start_window_manager
# The dialogs start in the working folder, where the sample sets are.
cd "$session_dir"

start_program "$build/src/app/quorvel"
xdotool key --clearmodifiers alt+o
dialog=$(wait_for_window '^開く$') || fail "no open dialog in the editor"
focus_window "$dialog"
sleep 1
import -window root "$repo/docs/editor-open-dialog.png"
xdotool key Escape
wait_for_window_gone "$dialog" || fail "the editor's dialog stayed open"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true

"$build/src/publish_app/quorvel-publish" >"$session_dir/publish.log" 2>&1 &
program_pid=$!
window=$(wait_for_window '^Quorvel Publish$') || fail "the companion window did not appear"
focus_window "$window"
xdotool key --clearmodifiers ctrl+o
dialog=$(wait_for_window '問題ファイルを開く') || fail "no open dialog in the companion"
focus_window "$dialog"
sleep 1
import -window root "$repo/docs/publish-open-dialog.png"
xdotool key Escape
echo "wrote docs/editor-open-dialog.png and docs/publish-open-dialog.png"
