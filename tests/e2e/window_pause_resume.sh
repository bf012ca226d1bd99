#!/usr/bin/env bash
# The pause button (top-left) pauses a running play and the panel's Resume button resumes it,
# both clicked with the real mouse.
source "$2/tests/e2e/window_common.bash" "$@"

start_game --level 1 --size 1280x720
# Start the play with a tap on the pitch ahead.
click_at 640 330
wait_for_event play_started 5 || fail "the tap did not start the play"
sleep 1
# Pause: centre of the 64-unit button at (50, 50) from the top-left, 1.6 pixels a unit.
click_at 80 80
wait_for_event paused 5 || fail "the pause button did not pause"
sleep 0.5
# Resume: the panel's button sits 5 units below the screen centre.
click_at 640 368
wait_for_event resumed 5 || fail "the resume button did not resume"
stop_game
order=$(grep -o '"event":"\(paused\|resumed\)"' "$WORK/events.jsonl" | tr '\n' ' ')
[[ $order == '"event":"paused" "event":"resumed" ' ]] || fail "expected one pause then one resume, got: $order"
echo "PASS"
