#!/usr/bin/env bash
# A real mouse drag-and-release (X events through xdotool) on level 1 makes a pass that a
# team-mate receives.
source "$2/tests/e2e/window_common.bash" "$@"

start_game --level 1
# Press near the holder, drag ahead-left over the pitch, release: the first press starts the
# play, holding aims, releasing kicks to the release point.
drag_through "640 520" "600 470" "540 410" "470 340" "400 270" "300 200"
wait_for_event kick 5 || fail "no kick after the drag and release"
wait_for_event pass_received 15 || fail "the pass was not received"
stop_game
grep -q '"event":"play_started"' "$WORK/events.jsonl" || fail "no play_started"
echo "PASS"
