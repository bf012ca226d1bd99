#!/usr/bin/env bash
# The level checker on every shipped level: each one loads and is still cleared by the play that
# cleared it when it was made (tools/levelcheck/known_plays.txt; the full search of every level
# takes minutes, so it is run by hand after a level changes), and each clearing play, replayed
# through the game binary from the script the checker wrote, scores there too. The full search
# gives the same verdict for a level alone as the known play, a stale known play fails, the
# checker says so when no candidate clears a level, and it names the fault in a bad file.
# Usage: levelcheck_all.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
check=$(dirname "$bin")/tools/levelcheck/levelcheck
if [[ ! -x $check ]]; then
  echo "FAIL: no level checker at $check (build the levelcheck target)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every shipped level, one line each, all cleared; a level a process, a few at a time.
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 8)) && jobs=8
status=0
"$check" --all --jobs "$jobs" --known "$src/tools/levelcheck/known_plays.txt" --write-scripts "$work/scripts" >"$work/all.txt" || status=$?
cat "$work/all.txt"
if [[ $status -ne 0 ]]; then
  echo "FAIL: levelcheck --all exited with $status" >&2
  exit 1
fi
shipped=$(find "$src/content/levels" -name 'level[0-9][0-9].json' | wc -l)
cleared=$(grep -c '^level[0-9][0-9]\.json: cleared by "[a-z,-]*" (seed [0-9]*) in [0-9.]* s$' "$work/all.txt" || true)
if [[ $cleared -ne $shipped || $(wc -l <"$work/all.txt") -ne $shipped ]]; then
  echo "FAIL: $shipped shipped levels, $cleared lines saying cleared" >&2
  exit 1
fi

# The clearing plays score in the game itself.
for script in "$work"/scripts/level*.script; do
  name=$(basename "$script" .script)
  level=$((10#${name#level}))
  seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$script")
  "$bin" --headless --level "$level" --seed "$seed" --script "$script" --events "$work/$name.jsonl" \
    --data-dir "$work/data" --mute
  python3 - "$work/$name.jsonl" "$name" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
results = [e for e in events if e["event"] == "result"]
assert results and results[0]["end"] == "Goalin", f"{sys.argv[2]}: the checker's play does not score in orcpass: {results}"
PY
done

# A level searched on its own, in this process, finds the same play as the known one.
"$check" "$src/content/levels/level08.json" >"$work/one.txt"
diff <(grep '^level08.json:' "$work/all.txt") "$work/one.txt"

# A known play that no longer clears its level fails it, naming the play, without a search.
printf 'level08.json: cleared by "shoot" (seed 1) in 1.0 s\n' >"$work/stale.txt"
status=0
"$check" --known "$work/stale.txt" "$src/content/levels/level08.json" >"$work/stale-out.txt" || status=$?
cat "$work/stale-out.txt"
[[ $status -eq 1 ]] || { echo "FAIL: a stale known play gave exit code $status" >&2; exit 1; }
grep -q '^level08.json: the known play "shoot" (seed 1) no longer clears it: ' "$work/stale-out.txt"

# A line keeper with a huge reach just ahead of the first holder takes every kick: no candidate
# clears the level, and the checker says so with exit code 1.
cat >"$work/level05.json" <<'JSON'
{ "lvNum": 5, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "LineKeepOppCS", "position": [0, 0.05, 3], "fields": { "itsRadius": 5 } } ] }
JSON
status=0
"$check" "$work/level05.json" >"$work/wall.txt" || status=$?
cat "$work/wall.txt"
[[ $status -eq 1 ]] || { echo "FAIL: an unclearable level gave exit code $status" >&2; exit 1; }
grep -q '^level05.json: not cleared by any candidate play' "$work/wall.txt"

# Bad files: a field the kind does not have, a level number that is not the file's.
cat >"$work/bad.json" <<'JSON'
{ "lvNum": 3, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70], "fields": { "itsLeapSpeed": 20 } } ] }
JSON
printf '{ "lvNum": 6, "ball": { "position": [0, 0.1, 0] } }\n' >"$work/level07.json"
status=0
"$check" "$work/bad.json" "$work/level07.json" >"$work/bad.txt" || status=$?
cat "$work/bad.txt"
[[ $status -eq 1 ]] || { echo "FAIL: bad files gave exit code $status" >&2; exit 1; }
grep -q '^bad.json: invalid: .*"opponents\[0\].fields.itsLeapSpeed": unknown field' "$work/bad.txt"
grep -q '^level07.json: invalid: .*"lvNum": 6 does not match' "$work/bad.txt"
echo "ok"
