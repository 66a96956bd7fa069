#!/usr/bin/env bash
# Takes docs/editor-layout.png: the editor's window as started under Xvfb,
# and beside it the same window with every control's rectangle of the
# layout table drawn over it in red, so a difference shows at a glance.
# Usage: scripts/layout_screenshot.sh [build dir, default build/test]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/test}" && pwd)
shot=$(mktemp -d)
trap 'rm -rf "$shot"' EXIT
QUORVEL_SCREENSHOT=$shot/window.png bash tests/xvfb/layout_test.sh "$build/src/app/quorvel"
python3 - "$shot" <<'PY'
import subprocess
import sys

shot = sys.argv[1]
# x, y, width, height of each control in the layout table.
rects = [(9, 24, 24, 12), (43, 14, 492, 23), (9, 53, 24, 12), (43, 42, 492, 23),
         (9, 79, 24, 12), (43, 70, 492, 23), (9, 107, 24, 12), (43, 98, 232, 23),
         (9, 135, 18, 12), (42, 238, 233, 23), (9, 332, 24, 12), (43, 322, 494, 23),
         (284, 269, 39, 12), (328, 259, 211, 23), (296, 222, 106, 31), (303, 228, 37, 21),
         (342, 230, 10, 16), (356, 228, 37, 21), (410, 232, 128, 19),
         (305, 290, 72, 26), (385, 290, 72, 26), (465, 290, 72, 26)]
rects += [(43, y, 233, 23) for y in (126, 154, 182, 210, 266, 294)]
rects += [(x, y, 72, 26) for y in (111, 150, 188) for x in (296, 381, 465)]
draw = []
for x, y, w, h in rects:
    draw += ["-draw", f"rectangle {x},{y} {x + w - 1},{y + h - 1}"]
subprocess.run(["convert", f"{shot}/window.png", "-fill", "none", "-stroke", "#ff0000",
                "-strokewidth", "1", *draw, f"{shot}/layout.png"], check=True)
subprocess.run(["convert", f"{shot}/window.png", f"{shot}/layout.png", "+append",
                "-bordercolor", "white", "-border", "8", "docs/editor-layout.png"], check=True)
PY
echo "wrote docs/editor-layout.png"
