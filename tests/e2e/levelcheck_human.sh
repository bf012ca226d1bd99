#!/usr/bin/env bash
# levelcheck --human on a few shipped levels with a handful of jittered plays each (the full
# figures, levelcheck --human --all, are taken by hand): one line a level in the documented form,
# the same figures on a second run, every play clearing again when the hand is exact, and a bad
# amount refused.
# Usage: levelcheck_human.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
check=$(dirname "$bin")/tools/levelcheck/levelcheck
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=("$src/content/levels/level01.json" "$src/content/levels/level04.json" "$src/content/levels/level07.json")

"$check" --human --jitters 2 --max-moves 2 "${levels[@]}" >"$work/a.txt"
cat "$work/a.txt"
[[ $(wc -l <"$work/a.txt") -eq 3 ]] || { echo "FAIL: not one line a level" >&2; exit 1; }
if grep -vqE '^level0[147]\.json: hand score [01]\.[0-9]{2} \([0-9]+ of [0-9]+ jittered plays\), survey share [01]\.[0-9]{2}$' "$work/a.txt"; then
  echo "FAIL: a line not in the documented form" >&2
  exit 1
fi
# Each clearing play replayed twice: M is even, and N of M is the score.
python3 - "$work/a.txt" <<'PY'
import re, sys
for line in open(sys.argv[1]):
    m = re.search(r"hand score ([0-9.]+) \((\d+) of (\d+) jittered", line)
    n, total = int(m.group(2)), int(m.group(3))
    assert total > 0 and total % 2 == 0 and n <= total, line
    assert abs(float(m.group(1)) - n / total) < 0.006, line
PY

# Seeded: the same figures again.
"$check" --human --jitters 2 --max-moves 2 --jobs 2 "${levels[@]:1}" >"$work/b.txt"
diff <(tail -n 2 "$work/a.txt") "$work/b.txt"

# An exact hand clears with every play the search found.
"$check" --human --jitters 1 --max-moves 2 --late 0 --off 0 "${levels[@]:1}" >"$work/exact.txt"
cat "$work/exact.txt"
[[ $(grep -c 'hand score 1\.00 ' "$work/exact.txt") -eq 2 ]] || { echo "FAIL: an exact replay lost" >&2; exit 1; }

# Out of range.
status=0
"$check" --human --late 3 "${levels[0]}" 2>"$work/err.txt" || status=$?
[[ $status -eq 2 ]] || { echo "FAIL: --late 3 gave exit code $status" >&2; exit 1; }
grep -q '"--late" expects a number from 0 to 2' "$work/err.txt"
"$check" --help | grep -q -- '--human'
echo ok
