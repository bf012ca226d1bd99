#!/usr/bin/env bash
# A headless play of level 1: tap a team-mate, then the goal. The events file must show the
# pass being received, then the goal, then the result of a cleared level.
# Usage: headless_pass_and_goal.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
# the left team-mate stands about 15 units ahead on the left lane
0.50 mouse down pitch -15 15
0.60 mouse up pitch -15 15
# the holder is now the left unit: shoot at the middle of the goal
3.00 mouse down pitch 0 84
3.10 mouse up pitch 0 84
SCRIPT

"$bin" --headless --level 1 --script "$work/script.txt" --events "$work/events.jsonl" \
  --data-dir "$work/data" --seed 3 --frames 600

python3 - "$work/events.jsonl" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
names = [e["event"] for e in events]
print("events:", " ".join(names))
def first(name):
    assert name in names, f"no {name} event"
    return names.index(name)
assert events[0]["event"] == "scene_loaded" and events[0]["scene"] == 2 and events[0]["level"] == 1, events[0]
p, g, r = first("pass_received"), first("goal"), first("result")
assert p < g < r, f"order: pass_received {p}, goal {g}, result {r}"
assert events[p]["unit"] == 1 and events[p]["from"] == 0, events[p]
res = events[r]
assert res["end"] == "Goalin" and res["level"] == 1 and res["score"] == 1, res
wait = res["t"] - events[g]["t"]
assert 1.0 <= wait <= 1.2, f"result {wait:.3f} s after the goal"
assert "out_line" not in names and "ball_lost" not in names
PY
echo "ok"
