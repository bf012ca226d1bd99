#!/usr/bin/env bash
# Every screen of the look book fits every shape: at 1280x720, 720x1280, 480x320, 844x390 and
# 390x844, with Larger text off and on, no text runs out of its box and no two controls of a
# layer lie over each other or under the page's full-screen button (lookbook --check-layout,
# headless: one pass per shape and text size, three side by side).
# Usage: layout_check.sh <orcpass> <source dir>
set -uo pipefail
tool="$(dirname "$1")/tools/lookbook/lookbook"
# The check's stand-in for the page's full-screen button (engine::webFullscreenButton: 44 CSS
# pixels square, 10 from the right and bottom edges) is the page's own button.
css=$(grep -E '^ *#fullscreen *\{' -A1 "$2/web/index.html" | tr -d '\n')
for want in 'right: calc(10px' 'bottom: calc(10px' 'width: 44px' 'height: 44px'; do
  [[ $css == *"$want"* ]] || { echo "FAIL: web/index.html's #fullscreen no longer has \"$want\": update webFullscreenButton"; exit 1; }
done
export SDL_AUDIODRIVER=dummy
out=$("$tool" --check-layout "$2/tools/lookbook/shots.txt" --jobs 3 2>/dev/null)
rc=$?
echo "$out" | tail -n 1
if [[ $rc -ne 0 ]]; then
  echo "$out" | grep -v '^layout: [0-9]* faults'
  echo "FAIL: the layout check found faults (exit $rc)"
  exit 1
fi
# Every screen was measured at every combination: a pass that measured nothing proves nothing.
[[ $out =~ 0\ faults\ in\ ([0-9]+)\ screens\ measured\ \(([0-9]+)\ screens,\ 5\ shapes,\ 2\ text\ sizes\) ]] ||
  { echo "FAIL: not every shape and text size was measured"; exit 1; }
((BASH_REMATCH[1] >= 9 * BASH_REMATCH[2])) || { echo "FAIL: only ${BASH_REMATCH[1]} screens measured"; exit 1; }
echo PASS
