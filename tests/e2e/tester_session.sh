#!/bin/bash
# Records a tester's session in a real window: kestra under Xvfb with --record, driven by
# xdotool's X pointer and key events (the consent panel, the menu's store, a purchase, a drag, a
# key; the points follow the splash and menu layouts), then replays the recording headless in a
# fresh data folder, which must reach the same scene and inventory.
# Usage: tester_session.sh KESTRA WORKDIR. Exit 77 (skipped) without Xvfb or xdotool.
set -u
kestra="$1"
work="$2"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x720x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY="$display"
"$kestra" --ads simulated --data-dir "$work/data" --record "$work/session.kes" --seconds 12 >"$work/run.log" 2>&1 &
game=$!
sleep 2
xdotool mousemove 780 480 click 1  # consent: Continue
sleep 4.5
xdotool mousemove 410 565 click 1  # menu: Store
sleep 1
xdotool mousemove 295 350 click 1  # store: Bullet
sleep 1
xdotool mousemove 640 660 mousedown 1 mousemove 700 640 sleep 0.2 mousemove 760 620 mouseup 1
sleep 1
xdotool key Escape
wait $game || { echo "the recorded run failed"; cat "$work/run.log"; exit 1; }
grep -q 'expect-item Bullet 10' "$work/session.kes" || { echo "the purchase was not recorded"; cat "$work/session.kes"; exit 1; }
unset DISPLAY
"$kestra" --headless --ads simulated --data-dir "$work/replay" --script "$work/session.kes" >"$work/replay.log" 2>&1 ||
  { echo "the replay failed"; cat "$work/session.kes"; grep -A1 failed "$work/replay.log"; exit 1; }
echo "recorded in a window and replayed headless: $(grep -c . "$work/session.kes") lines"
