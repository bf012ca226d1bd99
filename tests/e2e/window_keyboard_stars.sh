#!/usr/bin/env bash
# Keyboard only, in a real window through the X server: from the home screen (Enter shows the
# focus on Play, Enter again presses it) into level 1, four passes between the side team-mates
# by the arrow keys and Space, then a shot at the goal. The goal with four received passes earns
# all three stars, which the save keeps; Escape pauses on the way and Escape resumes.
source "$2/tests/e2e/window_common.bash" "$@"

start_game
xdotool windowfocus --sync "$WID" 2>/dev/null || true
# hold KEY SECONDS: the key down that long (the aim point moves 16 pitch units a second).
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}
tap() { hold "$1" 0.08; }

tap Return
sleep 0.3
tap Return
for ((i = 0; i < 100; i++)); do
  grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" && break
  sleep 0.1
done
grep -q '"event":"scene_loaded","scene":1' "$WORK/events.jsonl" || fail "Enter on Play did not go through the loading scene"
grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" || fail "Enter on Play did not start level 1"
sleep 0.8

passes() { grep -c '"event":"pass_received"' "$WORK/events.jsonl" || true; }
# pass N SIDE SECONDS-ACROSS SECONDS-UP: move the aim point, press and release Space, and wait
# for the N-th pass to be received.
pass() {
  local n=$1
  hold "$2" "$3"
  hold Up "$4"
  tap space
  for ((i = 0; i < 60; i++)); do
    (($(passes) >= n)) && return 0
    sleep 0.1
  done
  fail "pass $n was not received"
}
# The aim point starts 12 units ahead of the ball: over to the left team-mate, then across.
pass 1 Left 0.94 0.19
# A pause on the way: Escape pauses, Escape (the pause's Resume) resumes.
tap Escape
wait_for_event paused 5 || fail "Escape did not pause"
sleep 0.3
tap Escape
wait_for_event resumed 5 || fail "Escape did not resume"
sleep 0.3
pass 2 Right 1.9 0.5
pass 3 Left 1.9 0.5
pass 4 Right 1.9 0.5
hold Left 0.94
hold Up 3.0
tap space
wait_for_event result 10 || fail "no result after the shot"
grep -q '"event":"goal"' "$WORK/events.jsonl" || fail "the shot was no goal"
grep -q '"event":"result","level":1,"end":"Goalin"' "$WORK/events.jsonl" || fail "level 1 not cleared"
stop_game
stars=$(python3 -c "
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
row = c.execute(\"select value from kv where key = 'Stars_Lv01'\").fetchone()
print(row[0] if row else 0)" "$WORK/data/orcpass.sqlite")
[[ $stars == 3 ]] || fail "level 1 has $stars stars, not 3"
echo "PASS"
