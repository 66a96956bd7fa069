#!/usr/bin/env bash
# Hints come back, with a window manager, whichever way the pointer left
# the control: over the window's edge, for another control (hinted or
# not) and onto another program's window. Each time the pointer comes to
# rest on "移動 (&M)" again its hint shows, and goes again by itself.
program=$1
source "$(dirname "$0")/xvfb_session.sh"

start_display
start_window_manager
start_program "$program"
window_origin "$window"
wx=$origin_x
wy=$origin_y

# tip_showing: a hint window of the program is on the screen.
tip_showing() {
  local id
  for id in $(xdotool search --onlyvisible --class quorvel 2>/dev/null); do
    [[ "$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *_NET_WM_WINDOW_TYPE_TOOLTIP* ]] &&
      return 0
  done
  return 1
}
wait_for_tip() {
  for _ in $(seq 100); do
    tip_showing && return 0
    sleep 0.1
  done
  fail "no hint showed $1"
}
wait_for_no_tip() {
  for _ in $(seq 100); do
    tip_showing || return 0
    sleep 0.1
  done
  fail "the hint stayed $1"
}
# point_at X Y: the pointer to a place in the window's client area.
point_at() { xdotool mousemove --sync $((wx + $1)) $((wy + $2)); }
# The middles of two hinted buttons, "移動" and "最後", and of "変更", which
# has no hint.
move_button=(501 124)
last_button=(332 201)
change_button=(332 163)

point_at "${move_button[@]}"
wait_for_tip "on first coming to rest"
wait_for_no_tip "past its time"

# Over the window's edge to the desktop, and back.
xdotool mousemove --sync $((wx + 700)) $((wy + 124))
wait_for_no_tip "after the pointer left the window"
point_at "${move_button[@]}"
wait_for_tip "after the pointer came back over the window's edge"

# To another hinted control, whose own hint shows, and back.
point_at "${last_button[@]}"
wait_for_tip "on the other hinted button"
point_at "${move_button[@]}"
wait_for_tip "after the pointer came back from another hinted button"
wait_for_no_tip "past its time"

# To a control without a hint, and back.
point_at "${change_button[@]}"
wait_for_no_tip "on a button without a hint"
point_at "${move_button[@]}"
wait_for_tip "after the pointer came back from a button without a hint"

# Onto another program's window beside this one, and back.
xmessage -geometry +700+100 "another window" &
other_pid=$!
other=$(wait_for_window '^xmessage$') || fail "the other window did not appear"
window_origin "$other"
xdotool mousemove --sync $((origin_x + 20)) $((origin_y + 10))
wait_for_no_tip "after the pointer went onto another window"
point_at "${move_button[@]}"
wait_for_tip "after the pointer came back from another window"
kill "$other_pid"

xdotool key --clearmodifiers alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }
echo "hints test passed"
