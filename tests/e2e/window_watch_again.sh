#!/usr/bin/env bash
# A portrait 720x1280 window driven by the real mouse through the X server: a drag-and-release on
# level 2 passes to the left team-mate, who receives it; kicks end the play; on the result dialog
# "Watch again" shows the end of the play in slow motion, a click ends it and the dialog is back:
# its Replay button loads the level again.
ORC_E2E_SCREEN=720x1280x24
source "$2/tests/e2e/window_common.bash" "$@"

has_line() { grep -q "$1" "$WORK/events.jsonl"; }
wait_for_line() {
  local pattern=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    has_line "$pattern" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

start_game --level 2 --size 720x1280
# The holder stands near (360, 965) and the left team-mate, on its fixed spot well ahead, near
# (40, 400) of this window.
drag_through "360 930" "300 800" "220 650" "150 530" "90 450" "55 415" "40 400"
wait_for_event pass_received 15 || fail "the pass was not received"
has_line '"event":"pass_received","unit":1' || fail "the left team-mate did not receive it"

# Kicks past the far corners of the pitch until the play ends (over a line, or taken by an orc).
for target in "8 118" "712 118" "40 450" "680 450"; do
  # shellcheck disable=SC2086
  click_at $target
  wait_for_event result 8 && break
done
has_line '"event":"result"' || fail "the play did not end"
sleep 0.8  # the dialog pops in

click_at 201 935  # Watch again, left of the bottom row
wait_for_line '"event":"watch_again","phase":"start"' 5 || fail "Watch again did not start the replay"
sleep 1.5
has_line '"phase":"end"' && fail "the replay ended on its own within 1.5 s: it is not slowed"
click_at 360 640  # anywhere: back to the dialog
wait_for_line '"event":"watch_again","phase":"end"' 5 || fail "the click did not end the replay"
sleep 0.8  # the dialog pops in again

loads=$(grep -c '"event":"scene_loaded"' "$WORK/events.jsonl")
click_at 254 838  # Replay, left of the middle row
for ((i = 0; i < 60; i++)); do
  [[ $(grep -c '"event":"scene_loaded"' "$WORK/events.jsonl") -gt $loads ]] && break
  sleep 0.1
done
[[ $(grep -c '"event":"scene_loaded"' "$WORK/events.jsonl") -gt $loads ]] ||
  fail "the dialog did not come back: Replay did nothing after the replay"
grep '"event":"scene_loaded"' "$WORK/events.jsonl" | tail -n 1 | grep -q '"level":2' ||
  fail "Replay did not load level 2 again"
stop_game
echo "PASS"
