#!/usr/bin/env bash
# Resizing the window: the next frames are drawn at the new size (viewport, camera aspect and
# the control canvas follow), the pause button pauses where it is drawn at that size (and not
# where it was drawn before), and the screenshot taken on close has the new size.
source "$2/tests/e2e/window_common.bash" "$@"

# The frame after a resize: a level at the new size (the tip still up, as no play has started).
start_game --level 1 --size 1280x720 --screenshot "$WORK/resized.png"
xdotool windowsize "$WID" 960 540
sleep 1.5
stop_game
[[ -s "$WORK/resized.png" ]] || fail "no screenshot on close"
report=$(python3 "$SRC/tests/e2e/window_png.py" level "$WORK/resized.png" 960x540 --no-opponents) ||
  fail "resized frame: $report"

# The pause button after a resize.
rm -f "$WORK/events.jsonl"
start_game --level 1 --size 1280x720
xdotool windowsize "$WID" 960 540
sleep 1.5
# Start the play with a tap on the pitch ahead.
click_at 480 250
wait_for_event play_started 5 || fail "the tap did not start the play"
sleep 1
# At 960 wide the 64-unit pause button, centred 50 units from the top-left corner, is drawn at
# 1.2 pixels a unit: 21.6 .. 98.4 pixels from the corner. At 1280 wide it covered 29.6 .. 131.2.
# A press at (110, 110) is where the button was: it must not pause (the drag home and release
# are an ordinary kick).
mouse_to 110 110
sleep 0.1
mouse_down
sleep 0.3
mouse_to 480 250
sleep 0.1
mouse_up
sleep 0.5
if grep -q '"event":"paused"' "$WORK/events.jsonl"; then fail "a press where the button was before the resize paused"; fi
# A press at (25, 25) is on the button as drawn now, outside where it was.
click_at 25 25
wait_for_event paused 5 || fail "the resized pause button did not pause"
sleep 0.5
# Resume: the panel's button sits 5 units below the screen centre.
click_at 480 276
wait_for_event resumed 5 || fail "the resume button did not resume at the new size"
stop_game
echo "PASS"
