#!/usr/bin/env bash
# The game opens on the home screen; a real click on PLAY goes through the loading scene to the
# chosen level, also after a trip to the settings panel and back, a click on a locked level of
# the map (level 2 of a fresh save: it stays on level 1) and a drag of the map with the wheel
# turned over it (the view moves; nothing starts).
source "$2/tests/e2e/window_common.bash" "$@"

start_game
grep -q '"event":"scene_loaded","scene":0' "$WORK/events.jsonl" || fail "the game did not open on the home screen"
# Settings, then back (the panel's Back button sits at the bottom of the panel).
click_at 1070 640
sleep 0.5
click_at 640 515
sleep 0.5
# Level 2's spot on the map, locked on a fresh save.
click_at 275 236
sleep 0.3
# A drag along the map from a locked spot, and the wheel over it: the view moves, nothing starts.
drag_through "1100 272" "800 272" "500 272" "200 272" "100 272"
xdotool click --window "$WID" 5
xdotool click --window "$WID" 5
sleep 1.0
if grep -q '"event":"scene_loaded","scene":1' "$WORK/events.jsonl"; then fail "the drag on the map started a level"; fi
click_at 640 480
for ((i = 0; i < 50; i++)); do
  grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" && break
  sleep 0.1
done
grep -q '"event":"scene_loaded","scene":1' "$WORK/events.jsonl" || fail "PLAY did not pass through the loading scene"
grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" || fail "PLAY did not start level 1"
stop_game
echo "PASS"
