#!/usr/bin/env bash
# A real mouse drag-and-release (X events through xdotool) in a portrait 720x1280 window on
# level 2 makes a pass that the left team-mate receives: on a phone held upright the team-mates
# are on screen and can be aimed at; a goal there shows the GOAL! banner.
ORC_E2E_SCREEN=720x1280x24
source "$2/tests/e2e/window_common.bash" "$@"

start_game --level 2 --size 720x1280
# The holder stands near (360, 965) and the left team-mate, on its fixed spot well ahead, near
# (40, 400) of this window.
drag_through "360 930" "300 800" "220 650" "150 530" "90 450" "55 415" "40 400"
wait_for_event kick 5 || fail "no kick after the drag and release"
wait_for_event pass_received 15 || fail "the pass was not received"
stop_game
grep -q '"event":"pass_received","unit":1' "$WORK/events.jsonl" || fail "the left team-mate did not receive it"

# The camera shows the pitch ahead up to the far stand: the sky is a sliver at the top.
shot="$WORK/portrait.png"
"$ORCPASS" --level 2 --size 720x1280 --data-dir "$WORK/data2" --frames 20 --mute --screenshot "$shot" \
  >"$WORK/game.log" 2>&1 || fail "the scripted portrait run failed"
report=$(python3 "$SRC/tests/e2e/window_png.py" sky "$shot") || fail "too much sky: $report"
# Level 2's known play in the same window shape: 0.3 s after the goal "GOAL!" stands over the
# pitch in gold.
goal=$(sed -n 's/.*"frame":\([0-9]*\),.*"event":"goal".*/\1/p' "$SRC/tests/e2e/data/events/level02.jsonl")
[[ -n $goal ]] || fail "no goal in level 2's recorded events"
shot="$WORK/goal.png"
"$ORCPASS" --level 2 --size 720x1280 --data-dir "$WORK/data3" --frame-time 0.016667 --frames $((goal + 18)) \
  --script "$SRC/tests/e2e/data/events/level02.script" --mute --screenshot "$shot" >"$WORK/game.log" 2>&1 ||
  fail "the scripted goal run failed"
report=$(python3 "$SRC/tests/e2e/window_png.py" banner "$shot") || fail "no goal banner: $report"
echo "PASS"
