#!/usr/bin/env bash
# The game opens on the home screen; a real click on PLAY goes through the loading scene to the
# chosen level, also after a trip to the settings panel and back and a press of the up arrow
# (which stays on the one opened level of a fresh save).
source "$2/tests/e2e/window_common.bash" "$@"

start_game
grep -q '"event":"scene_loaded","scene":0' "$WORK/events.jsonl" || fail "the game did not open on the home screen"
# Settings, then back (the panel's Back button sits at the bottom of the panel).
click_at 1070 640
sleep 0.5
click_at 640 515
sleep 0.5
# The up arrow cannot pass the highest opened level (1 on a fresh save).
click_at 850 295
sleep 0.3
click_at 640 480
for ((i = 0; i < 50; i++)); do
  grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" && break
  sleep 0.1
done
grep -q '"event":"scene_loaded","scene":1' "$WORK/events.jsonl" || fail "PLAY did not pass through the loading scene"
grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" || fail "PLAY did not start level 1"
stop_game
echo "PASS"
