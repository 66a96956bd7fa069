#!/usr/bin/env bash
# Makes the pictures of the printed test from the worksheet command's PDFs,
# as pdftoppm renders them: a class test of twenty with its 大問 heading,
# points and name line (docs/worksheet-test-sections.png), its answer sheet
# beside its key (docs/worksheet-answer-key.png), and word cards with the
# sentence start and end (docs/worksheet-cards.png).
# Usage: scripts/worksheet_screenshots.sh [build dir, default build/test]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
publish="$build/src/publish_app/quorvel-publish"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

python3 tests/publish/sample_sets.py test20 "$work/test.qvl" "$work/test.json"
"$publish" worksheet "$work/test.qvl" -o "$work/test.pdf" --layout test --key \
  --section 1 --points 2 --name-line
pdftoppm -png -r 60 "$work/test.pdf" "$work/test"
pages=("$work"/test-*.png)
[[ ${#pages[@]} -eq 3 ]] || { echo "expected 3 pages, got ${#pages[@]}" >&2; exit 1; }
cp "${pages[0]}" docs/worksheet-test-sections.png
montage "${pages[1]}" "${pages[2]}" -tile 2x1 -geometry +6+0 -background '#888888' \
  docs/worksheet-answer-key.png

python3 tests/publish/sample_sets.py rules "$work/cards.qvl" "$work/cards.json"
"$publish" worksheet "$work/cards.qvl" -o "$work/cards.pdf" --cards
# The cards take the top of the page; the rest is blank.
pdftoppm -png -r 60 -f 1 -l 1 -x 0 -y 0 -W 496 -H 470 "$work/cards.pdf" "$work/cards"
cp "$work"/cards-1.png docs/worksheet-cards.png
