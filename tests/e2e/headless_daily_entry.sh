#!/usr/bin/env bash
# The home screen's daily entry. Without a kept level it says "checking…" while the proof runs
# on its worker, and the run is not held up by it: a short run ends on time. With the level a
# former run kept in the save folder (the file levelcheck --write-daily writes), a press on DAILY
# at once goes through the loading scene to the day's level, whose proving play clears it; the
# play's score goes to the day's board and no level is opened.
# Usage: headless_daily_entry.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
check=$(dirname "$bin")/tools/levelcheck/levelcheck
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
day=2026-12-28  # a Monday: level 2's number
# DAILY sits right of PLAY: at 1280x720 its centre is at window pixel (1104, 480).
click="0.50 mouse down px 1104 480
0.60 mouse up px 1104 480"

# No kept level, a Sunday's hard proof: the press does nothing yet, and 30 frames end the run
# at once (the proof is told to stop; it never blocks a frame or the exit).
printf '%s\n' "$click" >"$work/click.txt"
"$bin" --headless --today 2026-12-27 --script "$work/click.txt" --events "$work/cold.jsonl" \
  --data-dir "$work/cold" --frames 60
python3 - "$work/cold.jsonl" <<'PY'
import json, sys
scenes = [json.loads(l)["scene"] for l in open(sys.argv[1]) if '"scene_loaded"' in l]
assert scenes == [0], f"DAILY while checking must not start anything: {scenes}"
PY
[[ ! -e "$work/cold/daily/daily-2026-12-27.json" ]] || { echo "a proof cut short was kept"; exit 1; }

# The day's level kept by a former run.
mkdir -p "$work/data/daily"
"$check" --daily "$day" "$day" --write-daily "$work/data/daily" >/dev/null
mkdir -p "$work/probe" && cp -r "$work/data/daily" "$work/probe/"
"$bin" --headless --today "$day" --script "$work/click.txt" --events "$work/first.jsonl" \
  --data-dir "$work/probe" --frames 200
# The proving play, moved to the moment the level scene came up.
python3 - "$work/first.jsonl" "$work/data/daily/daily-$day.script" "$work/play.txt" "$click" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
levels = [e for e in events if e["event"] == "scene_loaded" and e["scene"] >= 2]
assert levels and levels[0]["level"] == 2, f"DAILY did not start the day's level: {events}"
start = levels[0]["t"]
out = [sys.argv[4]]
for line in open(sys.argv[2]):
    if line.startswith("#") or not line.strip():
        continue
    t, rest = line.split(None, 1)
    out.append(f"{float(t) + start:.4f} {rest.rstrip()}")
open(sys.argv[3], "w").write("\n".join(out) + "\n")
PY
seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$work/data/daily/daily-$day.script")
"$bin" --headless --today "$day" --seed "$seed" --script "$work/play.txt" --events "$work/play.jsonl" \
  --data-dir "$work/data"
python3 - "$work/play.jsonl" "$work/data/orcpass.sqlite" "$day" <<'PY'
import json, sqlite3, sys
events = [json.loads(l) for l in open(sys.argv[1])]
names = [e["event"] for e in events]
res = [e for e in events if e["event"] == "result"]
assert res and res[0]["end"] == "Goalin", f"the proving play did not clear the day's level: {names}"
db = sqlite3.connect(sys.argv[2])
kv = dict((k, v) for k, _, v in db.execute("select * from kv"))
assert kv.get("maxClearedLv", 0) == 0, f"a daily play opened a level: {kv}"
boards = [b for (b,) in db.execute("select board from scores")]
assert any(b.endswith("/daily/" + sys.argv[3]) for b in boards), f"no score on the day's board: {boards}"
PY
echo "ok"
