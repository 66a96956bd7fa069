#!/usr/bin/env bash
# Takes the README's screenshot: the editor under Xvfb with a small sample
# set open, written to docs/screenshot.png.
# Usage: scripts/screenshot.sh [build dir, default build/test]
cd "$(dirname "$0")/.."
build=${1:-build/test}
repo=$PWD
source tests/xvfb/xvfb_session.sh
python3 tests/xvfb/acceptance_fixture.py write "$session_dir/sample.qvl"
start_display
start_program "$build/src/app/quorvel"
xdotool key --clearmodifiers alt+o
answer_file_dialog "$session_dir/sample.qvl"
xdotool key --clearmodifiers alt+f
sleep 0.5
screenshot "$window" "$repo/docs/screenshot.png"
echo "wrote docs/screenshot.png"
