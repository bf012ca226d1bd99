#!/usr/bin/env bash
# A level with every opponent kind, drawn in a real window: the screenshot must show the pitch
# filling the lower half, a varied picture, the opponents on the pitch ahead and the tip text.
source "$2/tests/e2e/window_common.bash" "$@"

shot="$WORK/level.png"
"$ORCPASS" --level-file "$SRC/tests/e2e/data/window_all_opponents.json" --data-dir "$WORK/data" \
  --frames 120 --screenshot "$shot" --stats >"$WORK/game.log" 2>&1 || fail "the game failed"
[[ -s "$shot" ]] || fail "no screenshot written"
grep -q "frame time median" "$WORK/game.log" || fail "--stats printed no frame figures"

report=$(python3 "$SRC/tests/e2e/window_png.py" level "$shot") || fail "screenshot content: $report"
# On the software rasteriser multisampling stays off by itself, and the driver's fragment count is
# reported.
grep -q "fragment shader runs per frame: mean [0-9]* ([0-9.]* per pixel).*; 1 sample$" "$WORK/game.log" ||
  fail "--stats gave no fragment count at 1 sample: $(grep fragment "$WORK/game.log")"

# Forced on, the frame is drawn 4x multisampled and resolved into the window: the screenshot
# shows the same scene.
msaa="$WORK/msaa.png"
"$ORCPASS" --level-file "$SRC/tests/e2e/data/window_all_opponents.json" --data-dir "$WORK/data" \
  --frames 30 --msaa on --screenshot "$msaa" --stats >"$WORK/game.log" 2>&1 || fail "the game failed with --msaa on"
grep -q "; 4 samples$" "$WORK/game.log" || fail "--msaa on did not draw 4 samples: $(grep sample "$WORK/game.log")"
report=$(python3 "$SRC/tests/e2e/window_png.py" level "$msaa") || fail "multisampled screenshot content: $report"

# The checker itself must reject a picture that is only pitch.
if command -v convert >/dev/null; then
  convert -size 1280x720 xc:'#2a8a2a' "PNG24:$WORK/flat.png"
  if python3 "$SRC/tests/e2e/window_png.py" level "$WORK/flat.png" >/dev/null; then
    fail "the screenshot check accepts a flat green picture"
  fi
fi

# A bad screenshot path is an error, not a silent success.
rc=0
"$ORCPASS" --level 1 --data-dir "$WORK/data" --frames 3 --screenshot "$WORK/no/such/dir/x.png" >"$WORK/game.log" 2>&1 || rc=$?
[[ $rc -ne 0 ]] || fail "an unwritable screenshot path still exited 0"
echo "PASS"
