#!/usr/bin/env bash
# The look book is taken from the real game: every picture its index names is written, at its
# size, and shows something (not one flat colour). Written to a temporary folder; the committed
# pictures in docs/lookbook are refreshed by running tools/lookbook/lookbook.sh by hand.
ORC_E2E_SCREEN=1280x1280x24
source "$2/tests/e2e/window_common.bash" "$@"

# Half the cores this run may use, at least two: with a third the look book was the whole suite's
# critical path on 15 cores, every other case done long before it.
cores=$(nproc)
export LOOKBOOK_JOBS=${LOOKBOOK_JOBS:-$((cores / 2 > 2 ? cores / 2 : 2))}

book="$WORK/book"
bash "$SRC/tools/lookbook/lookbook.sh" "$(dirname "$ORCPASS")" "$book" >"$WORK/game.log" 2>&1 ||
  fail "the look book tool failed"
[[ -s "$book/README.md" ]] || fail "no index page"

report=$(python3 - "$SRC/tests/e2e" "$book" <<'PY'
import os, re, sys
sys.path.insert(0, sys.argv[1])
from window_png import read_png

book = sys.argv[2]
names = re.findall(r"\]\(([^)]+\.png)\)", open(os.path.join(book, "README.md")).read())
fails = []
if len(names) < 60:
    fails.append(f"the index names only {len(names)} pictures")
for name in names:
    path = os.path.join(book, name)
    if not os.path.isfile(path):
        fails.append(f"{name}: missing")
        continue
    w, h, rows = read_png(path)
    size = re.search(r"-(\d+)x(\d+)\.png$", name)
    if (w, h) != (int(size.group(1)), int(size.group(2))):
        fails.append(f"{name}: {w}x{h}")
    counts = {}
    for row in rows[:: max(1, h // 60)]:
        for p in row[:: max(1, w // 80)]:
            counts[p] = counts.get(p, 0) + 1
    total = sum(counts.values())
    if len(counts) < 4 or max(counts.values()) > 0.999 * total:
        fails.append(f"{name}: blank ({len(counts)} colours)")
print("\n".join(fails))
sys.exit(1 if fails else 0)
PY
) || fail "pictures: $report"

# Every share panel's QR code scans to a link of the page, and the game plays the code it ends in.
if command -v zbarimg >/dev/null; then
  shots=0
  for pic in "$book"/*share*.png; do
    [[ -e $pic ]] || continue
    shots=$((shots + 1))
    link=$(zbarimg -q --raw "$pic" 2>/dev/null) || fail "$(basename "$pic"): no QR code read"
    [[ $link =~ ^https://[^#]+/#(level|play)=([LP]1\.[A-Za-z0-9_-]+)$ ]] ||
      fail "$(basename "$pic"): the QR code reads '$link', not a link of the page"
    kind=${BASH_REMATCH[1]} code=${BASH_REMATCH[2]}
    "$ORCPASS" --headless --mute --frames 5 --data-dir "$WORK/qr-data" "--$kind-code" "$code" >/dev/null 2>&1 ||
      fail "$(basename "$pic"): the game refuses the code its QR code carries"
  done
  ((shots >= 3)) || fail "only $shots share pictures to scan"
else
  echo "SKIP: the QR codes (zbarimg is not installed: scripts/setup)"
fi
echo "PASS"
