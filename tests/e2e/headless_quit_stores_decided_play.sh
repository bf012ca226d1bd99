#!/usr/bin/env bash
# A play whose end is decided (here a goal) is stored even when the app ends inside the 1.1 s end
# sequence: at the last frame of a --frames run, and on SIGTERM. A play cut before its end stores
# nothing (its gold is not the player's until the play ends).
# Usage: headless_quit_stores_decided_play.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$src/tests/e2e/data/events/level05.script"

# The known clearing play of level 5 scores its goal at frame 274 and shows its result at 342.
"$bin" --headless --mute --level 5 --seed 1 --script "$script" --data-dir "$work/inside" \
  --events "$work/inside.jsonl" --frames 300
"$bin" --headless --mute --level 5 --seed 1 --script "$script" --data-dir "$work/before" \
  --events "$work/before.jsonl" --frames 250

python3 - "$bin" "$script" "$work" <<'PY'
import json, os, signal, sqlite3, subprocess, sys
bin, script, work = sys.argv[1:4]

def stored(folder):
    db = sqlite3.connect(os.path.join(work, folder, "orcpass.sqlite"))
    try:
        return dict(db.execute("SELECT key, value FROM kv").fetchall())
    finally:
        db.close()

def events(name):
    return [json.loads(l)["event"] for l in open(os.path.join(work, name))]

want = {"GoldAmount": 4, "maxClearedLv": 5, "Best_Score": 4002, "Stars_Lv05": 1}
ev = events("inside.jsonl")
assert "goal" in ev and "result" not in ev, f"--frames 300 should end inside the end sequence: {ev}"
got = stored("inside")
assert got == want, f"--frames ending in the end sequence stored {got}, want {want}"
ev = events("before.jsonl")
assert "gold" in ev and "goal" not in ev, f"--frames 250 should end before the goal: {ev}"
got = stored("before")
assert got == {}, f"an unfinished play stored {got}"

# SIGTERM as soon as the goal is written. A small frame time stretches the end sequence to a few
# hundred frames, so the signal lands inside it; a trial where it came too late is run again.
inside = 0
for trial in range(8):
    folder = f"term{trial}"
    r, w = os.pipe()
    p = subprocess.Popen([bin, "--headless", "--mute", "--level", "5", "--seed", "1", "--script", script,
                          "--frame-time", "0.002", "--data-dir", os.path.join(work, folder),
                          "--events", f"/dev/fd/{w}"], pass_fds=(w,))
    os.close(w)
    seen = []
    with os.fdopen(r) as lines:
        for line in lines:
            seen.append(json.loads(line)["event"])
            if seen[-1] == "goal":
                p.send_signal(signal.SIGTERM)
                break
        rest = [json.loads(l)["event"] for l in lines]
    code = p.wait(timeout=60)
    assert code == 0, f"SIGTERM should end the run normally, exit {code}"
    if "goal" not in seen:
        raise AssertionError(f"no goal in trial {trial}: {seen}")
    if "result" in rest:
        continue  # the signal came after the end sequence: nothing to learn from this trial
    got = stored(folder)
    assert got == want, f"SIGTERM inside the end sequence stored {got}, want {want}"
    inside += 1
    if inside >= 2:
        break
assert inside >= 1, "SIGTERM never landed inside the end sequence"
print(f"ok ({inside} SIGTERM trials inside the end sequence)")
PY
