#!/usr/bin/env bash
# The window as the layout draws it, read from outside the program: the
# labels' places and sizes as a screen reader reads them (the captions at
# the layout's widths whatever face stands in, the counters right-aligned
# at x = 340 and 393), and the names the window gives the window manager:
# the caption "Quorvel  " and, for the task bar, "Quorvel ver1.0".
program=$1
# A session bus of its own, on which the accessibility bus is started.
source "$(dirname "$0")/session_bus.sh"
source "$(dirname "$0")/xvfb_session.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_display
start_window_manager
start_program "$program"

# name_is PROPERTY TEXT: the main window's property holds TEXT.
name_is() {
  local got
  got=$(xprop -id "$window" "$1")
  [[ "$got" == "$1"*" = \"$2\"" ]] || fail "$got, not \"$2\""
}
name_is WM_NAME "Quorvel  "
name_is _NET_WM_NAME "Quorvel  "
name_is WM_ICON_NAME "Quorvel ver1.0"
name_is _NET_WM_ICON_NAME "Quorvel ver1.0"

on_screen=$(/usr/bin/python3 "$(dirname "$0")/accessible_tree.py" "$program_pid" labels) ||
  fail "no labels in the accessibility tree"
# From the screen to the window's client area.
window_origin "$window"
labels=""
while read -r x y width height text; do
  labels+="$((x - origin_x)) $((y - origin_y)) $width $height $text"$'\n'
done <<<"$on_screen"
# Each label's place and size (x y width height) beside its text: the
# captions as the layout table gives them, the counters "1" and "1" ending
# at x = 340 and x = 393.
expected=("9 24 24 12 和文" "9 53 24 12 英文" "9 79 24 12 編集" "9 107 24 12 文頭"
  "9 135 18 12 1-7" "9 332 24 12 文末" "284 269 39 12 タイトル" "342 230 10 16 /")
for line in "${expected[@]}"; do
  [[ $'\n'"$labels" == *$'\n'"$line"$'\n'* ]] || fail "no label at '$line' in: $labels"
done
right_edges=()
while read -r x y width height text; do
  [[ "$text" == 1 && "$y" == 228 && "$height" == 21 ]] && right_edges+=($((x + width)))
done <<<"$labels"
[[ "${right_edges[*]}" == "340 393" || "${right_edges[*]}" == "393 340" ]] ||
  fail "the counters end at ${right_edges[*]:-nothing}, not 340 and 393: $labels"

if [[ -n "${QUORVEL_SCREENSHOT:-}" ]]; then screenshot "$window" "$QUORVEL_SCREENSHOT"; fi
xdotool key --clearmodifiers alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "layout test passed"
