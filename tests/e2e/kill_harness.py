#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of gold-earning plays and checks, after every
kill, that the stored progress never went back (gold, cleared level, best score), that a play's
result is there whole or not at all (gold, cleared level, best score and the level's stars), that
a level's kept best play is whole (its code, stars and passes) and never lost, and that the save
file passes PRAGMA integrity_check.

Usage: kill_harness.py <orcpass> <source dir> [--trials N] [--seed S] [--levels N]

Each trial runs one known clearing play (tests/e2e/data/events/levelNN.script) on the same save
folder and kills it after a random part of the time such a play takes (a little more than all of
it, so that some plays end and store their result). The random moments come from --seed, so a
failing run can be repeated."""
import argparse
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

KEYS = ("GoldAmount", "maxClearedLv", "Best_Score") + tuple(f"Stars_Lv{lv:02d}" for lv in range(1, 31))


def stored(path):
    if not os.path.exists(path):
        return {**{k: 0 for k in KEYS}, **{f"best{lv}": (None, None, None) for lv in range(1, 31)}}, "ok"
    # Read-write: a journal the kill left is rolled back first, as the game's next open does.
    db = sqlite3.connect(path)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        rows = dict(db.execute("SELECT key, value FROM kv").fetchall())
        has_texts = db.execute("SELECT count(*) FROM sqlite_schema WHERE name = 'texts'").fetchone()[0]
        texts = dict(db.execute("SELECT key, value FROM texts").fetchall()) if has_texts else {}
    finally:
        db.close()
    values = {k: rows.get(k, 0) for k in KEYS}
    # A level's kept best play: its code, stars and passes (None where absent).
    for lv in range(1, 31):
        values[f"best{lv}"] = (texts.get(f"BestPlay_Lv{lv:02d}"), rows.get(f"BestPlayStars_Lv{lv:02d}"),
                               rows.get(f"BestPlayPasses_Lv{lv:02d}"))
    return values, ",".join(r[0] for r in check)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin")
    ap.add_argument("src")
    ap.add_argument("--trials", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--levels", type=int, default=6, help="how many of the levels' plays to draw from")
    args = ap.parse_args()
    rng = random.Random(args.seed)

    data = os.path.join(args.src, "tests", "e2e", "data", "events")
    plays = []
    for lv in range(2, 31):  # level 1 pays no gold
        script = os.path.join(data, f"level{lv:02d}.script")
        if not os.path.exists(script):
            continue
        first = open(script).readline()
        m = re.search(r"seed (\d+)\s*$", first)
        plays.append((lv, script, m.group(1) if m else "1"))
    if not plays:
        sys.exit("kill harness: no clearing scripts found under " + data)
    plays = rng.sample(plays, min(args.levels, len(plays)))

    work = tempfile.mkdtemp(prefix="orcpass-kill-")
    folder = os.path.join(work, "data")
    save = os.path.join(folder, "orcpass.sqlite")

    def command(play):
        lv, script, seed = play
        return [args.bin, "--headless", "--mute", "--level", str(lv), "--seed", seed, "--script", script,
                "--data-dir", folder]

    before, check = stored(save)
    spans = {}  # how long each play takes here, measured by its first (whole) run
    killed = finished = 0
    for trial in range(args.trials):
        play = rng.choice(plays)
        span = spans.get(play[0])
        # Half the kills anywhere in the play (a little past its end too), half around its end,
        # where the result is stored.
        if span is None:
            delay = None
        elif rng.random() < 0.5:
            delay = rng.uniform(0.0, span * 1.3)
        else:
            delay = rng.uniform(span * 0.7, span * 1.1)
        t0 = time.monotonic()
        p = subprocess.Popen(command(play), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if delay is not None:
            time.sleep(delay)
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
        _, err = p.communicate()
        if delay is None:
            spans[play[0]] = max(time.monotonic() - t0, 0.02)
        if p.returncode == 0:
            finished += 1
        elif p.returncode == -signal.SIGKILL:
            killed += 1
        else:
            sys.exit(f"kill harness: trial {trial} (level {play[0]}) exited {p.returncode}: {err.decode()[-400:]}")
        after, check = stored(save)
        where = f"trial {trial} (level {play[0]}, " + ("a whole play)" if delay is None else f"killed after {delay:.3f} s)")
        if check != "ok":
            sys.exit(f"kill harness: {where}: integrity_check says {check}")
        for k in KEYS:
            if after[k] < before[k]:
                sys.exit(f"kill harness: {where}: {k} went back from {before[k]} to {after[k]}")
        if b"damaged" in err:
            sys.exit(f"kill harness: {where}: the save was taken for damaged: {err.decode()[-400:]}")
        # Every play here clears its level and pays gold, so its stored result changes the gold, and
        # with it the level is cleared, the level has a star and the best score is at least the
        # level's base score; a play not stored changes none of them.
        lv = play[0]
        stars = f"Stars_Lv{lv:02d}"
        if after["GoldAmount"] != before["GoldAmount"]:
            part = [k for k, ok in (("maxClearedLv", after["maxClearedLv"] >= lv), (stars, after[stars] >= 1),
                                    ("Best_Score", after["Best_Score"] >= (lv - 1) * 1000)) if not ok]
        else:
            part = [k for k in ("maxClearedLv", "Best_Score", stars) if after[k] != before[k]]
        if part:
            shown = ("GoldAmount", "maxClearedLv", "Best_Score", stars)
            sys.exit(f"kill harness: {where}: only part of the play's result was stored ({part}): "
                     f"{ {k: before[k] for k in shown} } -> { {k: after[k] for k in shown} }")
        # A best play is kept whole (its code with what it earned) or not at all, only for a level
        # the save has stars for, and it never goes from kept to gone.
        code, best_stars, passes = after[f"best{lv}"]
        if (code is None) != (best_stars is None) or (code is None) != (passes is None):
            sys.exit(f"kill harness: {where}: only part of the best play was stored: {after[f'best{lv}']}")
        if code is not None and (not code.startswith("P1.") or not 1 <= best_stars <= after[stars]):
            sys.exit(f"kill harness: {where}: a best play that is not one: {after[f'best{lv}']}")
        if before[f"best{lv}"][0] is not None and code is None:
            sys.exit(f"kill harness: {where}: the kept best play is gone")
        before = after
    # Progress must actually have been made, or the checks above would prove nothing.
    if before["GoldAmount"] <= 0 or before["maxClearedLv"] <= 0:
        sys.exit(f"kill harness: no progress was stored at all: {before}")
    kept = sum(1 for lv in range(1, 31) if before[f"best{lv}"][0] is not None)
    if kept == 0:
        sys.exit("kill harness: no best play was kept at all")
    leftovers = sorted(f for f in os.listdir(folder) if ".corrupt-" in f or ".kept" in f)
    if leftovers:
        sys.exit(f"kill harness: files set aside or left over: {leftovers}")
    print(f"kill harness: {args.trials} trials, {killed} killed, {finished} finished; "
          f"stored gold {before['GoldAmount']}, cleared level {before['maxClearedLv']}, "
          f"best score {before['Best_Score']}, best plays of {kept} levels; integrity_check ok after every kill")
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
