#!/usr/bin/env bash
# A real mouse drag-and-release (X events through xdotool) in a portrait 720x1280 window on
# level 1 makes a pass that the left team-mate receives: on a phone held upright the team-mates
# are on screen and can be aimed at.
ORC_E2E_SCREEN=720x1280x24
source "$2/tests/e2e/window_common.bash" "$@"

start_game --level 1 --size 720x1280
# The holder stands near (360, 854) and the left team-mate near (245, 767) of this window.
drag_through "360 862" "340 846" "310 824" "280 800" "258 780" "245 769"
wait_for_event kick 5 || fail "no kick after the drag and release"
wait_for_event pass_received 15 || fail "the pass was not received"
stop_game
grep -q '"event":"pass_received","unit":1' "$WORK/events.jsonl" || fail "the left team-mate did not receive it"

# The sky over the far end: deep blue overhead, paler toward the horizon.
shot="$WORK/portrait.png"
"$ORCPASS" --level 1 --size 720x1280 --data-dir "$WORK/data2" --frames 20 --mute --screenshot "$shot" \
  >"$WORK/game.log" 2>&1 || fail "the scripted portrait run failed"
report=$(python3 "$SRC/tests/e2e/window_png.py" sky "$shot") || fail "no sky gradient: $report"
echo "PASS"
