#!/usr/bin/env bash
# In a window the game goes in whole steps of 1/60 s on the display's own clock, so a play made
# there is its input: level 2's known clearing play, fed through the window's input layer with no
# --frame-time, is kept as the level's best play, and --watch-best shows that play again, event
# for event from the level's start, without changing the save (a watch is a replay).
source "$2/tests/e2e/window_common.bash" "$@"

script="$SRC/tests/e2e/data/events/level02.script"
start_game --level 2 --seed 5 --script "$script" --mute
wait_for_event result 60 || fail "the play did not end"
stop_game
mv "$WORK/events.jsonl" "$WORK/played.jsonl"
read_save() {
  python3 - "$WORK/data/orcpass.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
kv = dict(db.execute("SELECT key, value FROM kv"))
texts = dict(db.execute("SELECT key, value FROM texts"))
print(kv.get("GoldAmount"), kv.get("maxClearedLv"), kv.get("Best_Score"), kv.get("Stars_Lv02"),
      kv.get("BestPlayStars_Lv02"), len(texts.get("BestPlay_Lv02", "")))
PY
}
before=$(read_save)
[[ $before =~ ^[0-9]+\ 2\ [0-9]+\ [1-3]\ [1-3]\ [1-9][0-9]+$ ]] || fail "no best play kept for level 2: $before"

start_game --level 2 --watch-best --mute
wait_for_event result 60 || fail "the watched play did not end"
stop_game
after=$(read_save)
[[ $after == "$before" ]] || fail "watching changed the save: $before -> $after"

# The events from the level's scene on, frames counted from there.
python3 - "$WORK/played.jsonl" "$WORK/events.jsonl" <<'PY' || fail "the watched play is not the play"
import json, sys
def play(path):
    # The window's own word that it takes input comes wherever its start falls: not the play's.
    lines = [e for e in (json.loads(l) for l in open(path)) if e["event"] != "window_ready"]
    start = next(i for i, e in enumerate(lines) if e["event"] == "scene_loaded" and e.get("level") == 2)
    f0 = lines[start]["frame"]
    out = []
    for e in lines[start:]:
        e = dict(e)
        e["frame"] -= f0
        e.pop("t")
        out.append(json.dumps(e, sort_keys=True))
    end = next(i for i, e in enumerate(out) if '"result"' in e)
    return out[: end + 1]
a, b = play(sys.argv[1]), play(sys.argv[2])
for x, y in zip(a, b):
    if x != y:
        sys.exit(f"first difference:\n  played  {x}\n  watched {y}")
if len(a) != len(b):
    sys.exit(f"{len(a)} events played, {len(b)} watched")
if not any('"goal"' in e for e in a):
    sys.exit("the play has no goal")
PY
echo "PASS"
