#!/usr/bin/env bash
# Three headless plays of level 15, which holds every kind of opponent. The events files must
# show a field orc tackling (a slide, a kick by the opponents' side, the ball lost), a line
# keeper intercepting a pass with a leap, and the goalkeeper diving at a long shot and keeping it.
# Usage: headless_opponents.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Hold the ball facing the field orc up the right side: it comes in and slides.
printf '0.5 mouse down pitch 8 20\n' >"$work/tackle.txt"
# Pass to the left unit, then on up the left: the line keeper there steps out and leaps.
printf '0.5 mouse down pitch -15 16\n0.6 mouse up pitch -15 16\n2.4 mouse down pitch -11 40\n2.5 mouse up pitch -11 40\n' \
  >"$work/intercept.txt"
# A long shot just right of the goal's middle, past the line keepers' reach.
printf '0.5 mouse down pitch 4 92\n0.6 mouse up pitch 4 92\n' >"$work/keep.txt"

for play in tackle intercept keep; do
  "$bin" --headless --level 15 --script "$work/$play.txt" --events "$work/$play.jsonl" \
    --data-dir "$work/data" --seed 1 --mute --frames 900
done

python3 - "$work" <<'PY'
import json, sys, os
def load(name):
    return [json.loads(l) for l in open(os.path.join(sys.argv[1], name + ".jsonl"))]

def check(name, catcher, action):
    ev = load(name)
    names = [e["event"] for e in ev]
    print(name + ":", " ".join(names))
    assert ev[0]["event"] == "scene_loaded" and ev[0]["level"] == 15, ev[0]
    acts = [i for i, e in enumerate(ev) if e["event"] == action]
    catches = [i for i, e in enumerate(ev) if e["event"] == "opp_catch"]
    lost = [i for i, e in enumerate(ev) if e["event"] == "ball_lost"]
    assert acts and catches and lost, f"{name}: no {action}, opp_catch or ball_lost"
    assert ev[catches[0]]["kind"] == catcher, ev[catches[0]]
    assert acts[0] < catches[0], f"{name}: the {action} comes before the catch"
    assert ev[lost[0]]["unit"] == ev[catches[0]]["unit"], (ev[lost[0]], ev[catches[0]])
    res = [e for e in ev if e["event"] == "result"]
    assert len(res) == 1 and res[0]["end"] == "BallLose", res
    return ev

ev = check("tackle", "OppUnit1CS", "opp_slide")
knocks = [e for e in ev if e["event"] == "kick" and e["side"] == "Oppenent"]
assert knocks and knocks[0]["dist"] == 11, knocks
ev = check("intercept", "LineKeepOppCS", "opp_leap")
assert any(e["event"] == "pass_received" for e in ev), "the first pass was received"
ev = check("keep", "GoalKeeperCS", "opp_leap")
assert not any(e["event"] == "goal" for e in ev)
PY
echo "ok"
