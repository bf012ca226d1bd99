#!/usr/bin/env bash
# The first-meeting card, through the real binary: level 4 meets the field orc. With
# --first-meetings a scripted run shows the card, game time stands still under it, the first
# click puts it away without starting the play, and the save remembers the kind, so the next run
# on that save shows none. Without the flag a scripted run has the cards put away: the known play
# still scores on a fresh save.
# Usage: headless_first_meetings.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0.5 mouse down pitch 0 10\n0.6 mouse up pitch 0 10\n1.0 mouse down pitch 0 10\n1.1 mouse up pitch 0 10\n' \
  >"$work/clicks.script"
for run in first again; do
  "$bin" --headless --mute --level 4 --first-meetings --script "$work/clicks.script" --frames 120 \
    --data-dir "$work/save" --events "$work/$run.jsonl"
done
"$bin" --headless --mute --level 4 --seed 1 --script "$src/tests/e2e/data/events/level04.script" \
  --data-dir "$work/fresh" --events "$work/known.jsonl"
python3 - "$work" <<'PY'
import json, os, sqlite3, sys
work = sys.argv[1]
def load(name):
    return [json.loads(l) for l in open(os.path.join(work, name + ".jsonl"))]
ev = load("first")
names = [e["event"] for e in ev]
print("first:", " ".join(names))
cards = [e for e in ev if e["event"] == "first_meeting"]
assert [c["kind"] for c in cards] == ["FieldOrc"], cards
closed = names.index("first_meeting_closed")
assert "play_started" in names and names.index("play_started") > closed, "the click that closes the card starts nothing"
# Game time stood still until the first click (0.5 s of the unscaled clock, frame 31).
shut = ev[closed]
assert shut["t"] < 0.05 and shut["frame"] >= 30, shut
started = ev[names.index("play_started")]
assert started["frame"] > shut["frame"], (shut, started)
db = sqlite3.connect(os.path.join(work, "save", "orcpass.sqlite"))
met = dict(db.execute("SELECT key, value FROM kv WHERE key LIKE 'Met_%'").fetchall())
assert met == {"Met_FieldOrc": 1}, met
again = [e["event"] for e in load("again")]
assert "first_meeting" not in again, again
assert again.index("play_started") < again.index("kick") if "kick" in again else "play_started" in again, again
known = [e["event"] for e in load("known")]
assert "first_meeting" not in known and any(e.get("end") == "Goalin" for e in load("known")), known
print("ok")
PY
