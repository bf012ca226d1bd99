#!/usr/bin/env bash
# Stars of the known clearing plays: each play's stars follow from its received passes and its
# level's "starPasses", and the save keeps the best per level under "Stars_LvNN". A worse play
# later does not lower them, and the progress keys stay as the plays made them.
# Usage: headless_stars.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
data=$src/tests/e2e/data/events
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# Known plays that earn one (level 2), two (level 1) and three stars (level 21).
for level in 02 01 21; do
  script=$data/level$level.script
  seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$script")
  "$bin" --headless --mute --level $((10#$level)) --seed "$seed" --script "$script" \
    --events "$work/level$level.jsonl" --data-dir "$work/save"
done
# Level 1 again, with one pass before the goal: fewer stars than the known play earned.
cat >"$work/one-pass.script" <<'SCRIPT'
0.50 mouse down pitch -15 15
0.60 mouse up pitch -15 15
3.00 mouse down pitch 0 84
3.10 mouse up pitch 0 84
SCRIPT
"$bin" --headless --mute --level 1 --seed 3 --script "$work/one-pass.script" --events "$work/again01.jsonl" \
  --data-dir "$work/save"

python3 - "$work" "$src/content/levels" <<'PY'
import json, sqlite3, sys
work, levels = sys.argv[1], sys.argv[2]

def stars(events, level):
    names = [json.loads(l)["event"] for l in open(events)]
    if "goal" not in names:
        return 0
    passes = names.count("pass_received")
    low, high = json.load(open(f"{levels}/level{level}.json"))["starPasses"]
    return 1 + (passes > low) + (passes > high)

db = sqlite3.connect(f"{work}/save/orcpass.sqlite")
kv = {k: v for k, _, v in db.execute("select * from kv")}
print("save:", kv)
earned = {lv: stars(f"{work}/level{lv}.jsonl", lv) for lv in ("01", "02", "21")}
again = stars(f"{work}/again01.jsonl", "01")
print("stars of the known plays:", earned, "level 1 with one pass:", again)
assert again < earned["01"], "the one-pass play should earn fewer stars than the known play"
assert sorted(earned.values()) == [1, 2, 3], earned
for lv, want in earned.items():
    assert want >= 1, f"level {lv}: the known play scores, so it earns a star"
    assert kv.get(f"Stars_Lv{lv}") == want, f"level {lv}: stored {kv.get(f'Stars_Lv{lv}')}, earned {want}"
assert kv["maxClearedLv"] == 21 and kv["Best_Score"] >= 20000, kv
assert not any(k.startswith("Stars_") and k[-2:] not in earned for k in kv), "stars of levels not played"
PY
echo "ok"
