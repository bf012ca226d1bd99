#!/usr/bin/env bash
# Resizing the window: the next frames are drawn at the new size (viewport, camera aspect and
# the control canvas follow), and the screenshot taken on close has that size.
source "$2/tests/e2e/window_common.bash" "$@"

start_game --level 1 --screenshot "$WORK/resized.png"
xdotool windowsize "$WID" 960 540
sleep 1.5
stop_game
[[ -s "$WORK/resized.png" ]] || fail "no screenshot on close"
report=$(python3 "$SRC/tests/e2e/window_png.py" level "$WORK/resized.png" 960x540 --no-opponents) ||
  fail "resized frame: $report"
echo "PASS"
