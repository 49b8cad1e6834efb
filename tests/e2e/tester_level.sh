#!/bin/bash
# Records a tester playing level 1 of Default in a real window: kestra under Xvfb with --record,
# driven by xdotool's X pointer events as a player would: OK on the objective, then a drag onto
# each enemy where the ride holds at it, released to fire, until the level is won. The recording
# is then replayed headless in a copy of the same starting data folder, which must come to the
# same scene, inventory and level result: both enemies felled, the level completed with its
# reward, level 2 open in the save; and replayed in a window of another shape (1600x720, the
# points mapped to it), which must come to the same win.
# Usage: tester_level.sh KESTRA WORKDIR. Exit 77 (skipped) without Xvfb or xdotool.
set -u
kestra="$1"
work="$2"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
rm -rf "$work" && mkdir -p "$work/start"
# A returning player past the consent and the tutorial ride.
echo '{"privacy": 1, "Tutorial": 1}' > "$work/start/preferences.json"
cp -r "$work/start" "$work/data"
cp -r "$work/start" "$work/replay"
cp -r "$work/start" "$work/replay-window"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x720x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
display2=:$((900 + RANDOM % 800))
Xvfb "$display2" -screen 0 1920x1080x24 >"$work/xvfb2.log" 2>&1 &
xvfb2=$!
trap 'kill $xvfb $xvfb2 2>/dev/null' EXIT
sleep 1
export DISPLAY="$display"

log="$work/run.log"
# Waits until the game's log holds TEXT, for at most SECONDS.
await() {
    local i
    for ((i = 0; i < $2 * 20; ++i)); do
        grep -q "$1" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "no '$1' within $2 s"
    return 1
}
# A drag from (X1, Y1) to (X2, Y2) in small steps, released at its end.
drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    local i
    for i in 1 2 3 4 5; do
        xdotool mousemove $(($1 + ($3 - $1) * i / 5)) $(($2 + ($4 - $2) * i / 5))
        sleep 0.03
    done
    xdotool mouseup 1
}

"$kestra" --scene GamePlay --ads simulated --data-dir "$work/data" --record "$work/session.kes" --seconds 26 \
    >"$log" 2>&1 &
game=$!
played=1
{
    await "render: OpenGL" 20 &&
    # The objective types itself in about 3.5 s; the level waits behind it until its OK (at the
    # right of a 1280x720 window, where the HUD lays the objective panel out).
    sleep 5.5 && xdotool mousemove 1064 304 click 1 &&
    # The ride holds at the sentry about 2 s after OK; it fires about 2 s later.
    sleep 2.8 && drag 590 470 640 365 &&
    await "Bullet killed Enemy A" 3 &&
    # On past the checkpoint gate to the gunman.
    sleep 5.3 && drag 700 480 640 365 &&
    await "Bullet killed Enemy B" 3 &&
    await "Completed" 12
} || played=0
wait $game || { echo "the recorded run failed"; tail -20 "$log"; exit 1; }
[ "$played" -eq 1 ] || { echo "the level was not won in the window"; grep -v "^\[info\] [0-9]" "$log" | tail -20; exit 1; }
grep -q '"unlockedLevels": 2' "$work/data/SavedGame.json" || { echo "level 2 did not open"; exit 1; }
grep -q '^release' "$work/session.kes" || { echo "no drag was recorded"; grep -v frame-times "$work/session.kes"; exit 1; }

unset DISPLAY
"$kestra" --headless --data-dir "$work/replay" --script "$work/session.kes" >"$work/replay.log" 2>&1 ||
    { echo "the replay failed"; grep -v frame-times "$work/session.kes"; grep -A1 failed "$work/replay.log"; exit 1; }
for text in "Bullet killed Enemy A" "Bullet killed Enemy B" "Completed" "Reward # -> "; do
    [ "$(grep -c "$text" "$log")" = "$(grep -c "$text" "$work/replay.log")" ] ||
        { echo "the replay differs on '$text'"; grep "$text" "$log" "$work/replay.log"; exit 1; }
done
grep -q '"unlockedLevels": 2' "$work/replay/SavedGame.json" || { echo "the replay did not open level 2"; exit 1; }

# In a window made wider than the recorded one before the first press.
DISPLAY="$display2" "$kestra" --data-dir "$work/replay-window" --script "$work/session.kes" \
    --record "$work/replay-window.kes" >"$work/replay-window.log" 2>&1 &
replay=$!
DISPLAY="$display2" timeout 20 xdotool search --sync --name "Kestra Rail Shooter" windowsize 1600 720 >/dev/null
wait $replay || { echo "the replay in a 1600x720 window failed"; grep -A1 failed "$work/replay-window.log"; exit 1; }
grep -q '^screen 1600 720' "$work/replay-window.kes" || { echo "the window was not resized"; exit 1; }
for text in "Bullet killed Enemy A" "Bullet killed Enemy B" "Completed"; do
    grep -q "$text" "$work/replay-window.log" || { echo "the windowed replay lacks '$text'"; exit 1; }
done
echo "level 1 won in a window with xdotool drags and replayed headless and in a 1600x720 window to the same win:" \
    "$(grep -vc frame-times "$work/session.kes") lines"
