#!/usr/bin/env bash
# A real mouse drag-and-release (X events through xdotool) in a portrait 720x1280 window on
# level 2 makes a pass that the left team-mate receives: on a phone held upright the team-mates
# are on screen and can be aimed at.
ORC_E2E_SCREEN=720x1280x24
source "$2/tests/e2e/window_common.bash" "$@"

start_game --level 2 --size 720x1280
# The holder stands near (360, 965) and the left team-mate, on its fixed spot well ahead, near
# (92, 288) of this window.
drag_through "360 930" "320 830" "260 690" "200 550" "150 420" "110 330" "92 288"
wait_for_event kick 5 || fail "no kick after the drag and release"
wait_for_event pass_received 15 || fail "the pass was not received"
stop_game
grep -q '"event":"pass_received","unit":1' "$WORK/events.jsonl" || fail "the left team-mate did not receive it"

# The camera shows the pitch ahead up to the far stand: the sky is a sliver at the top.
shot="$WORK/portrait.png"
"$ORCPASS" --level 2 --size 720x1280 --data-dir "$WORK/data2" --frames 20 --mute --screenshot "$shot" \
  >"$WORK/game.log" 2>&1 || fail "the scripted portrait run failed"
report=$(python3 "$SRC/tests/e2e/window_png.py" sky "$shot") || fail "too much sky: $report"
echo "PASS"
