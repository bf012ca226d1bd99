#!/usr/bin/env bash
# The local advert and leaderboard overlays in a real window (tools/platform_overlays): the advert
# darkens the whole screen and shows its gold title, the leaderboard shows its panel full of rows.
source "$2/tests/e2e/window_common.bash" "$@"

TOOL="$(dirname "$ORCPASS")/tools/platform_overlays/platform_overlays"
[[ -x "$TOOL" ]] || fail "no platform_overlays next to the game ($TOOL)"

for kind in advert leaderboard; do
  "$TOOL" --overlay "$kind" --screenshot "$WORK/$kind.png" >"$WORK/game.log" 2>&1 || fail "$kind: the tool failed"
  [[ -s "$WORK/$kind.png" ]] || fail "$kind: no screenshot written"
done

report=$(python3 - "$SRC/tests/e2e" "$WORK/advert.png" "$WORK/leaderboard.png" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from window_png import read_png

fails = []
w, h, rows = read_png(sys.argv[2])
corners = [rows[y][x] for y in (5, h - 6) for x in (5, w - 6)]
if any(max(p) > 70 for p in corners):
    fails.append(f"advert: the corners are not dimmed {corners}")
gold = sum(1 for row in rows[h // 3:h // 2] for (r, g, b) in row if r > 200 and g > 160 and b < 100)
if gold < 2000:
    fails.append(f"advert: only {gold} gold title pixels")

w, h, rows = read_png(sys.argv[3])
panel = rows[h // 2][w // 2 - 40]  # between the player and score columns
if not (panel[2] > panel[0] + 20 and max(panel) < 120):
    fails.append(f"leaderboard: no dark blue panel at the centre ({panel})")
white = sum(1 for row in rows[h // 4:3 * h // 4] for (r, g, b) in row[w // 4:3 * w // 4] if min(r, g, b) > 200)
if white < 5000:
    fails.append(f"leaderboard: only {white} text pixels in the panel")
print("\n".join(fails))
sys.exit(1 if fails else 0)
PY
) || fail "screenshot content: $report"
echo "PASS"
