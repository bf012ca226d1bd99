#!/usr/bin/env python3
"""The difficulty curve of the shipped levels, measured with levelcheck --human.

  curve.py check [--write-table]
      Measures every shipped level (levelcheck --human --all) and checks the curve: the hand
      score never rises from one level to the next and never falls below 0.6 times the level
      before; the last three levels are the hardest; each orc kind's first level holds that one
      orc and no other. Prints the table of content/levels/README.md; --write-table puts it there.
  curve.py alone KIND OUT
      Writes levels holding one orc of KIND on a grid of places and speeds into OUT and measures
      them, easiest first: the candidates for the level that meets the kind first.
  curve.py variants LEVEL OUT
      Writes easier and harder variants of a level into OUT (each orc but the goalkeeper taken
      out in turn; the goalkeeper faster) and measures them, easiest first.
  curve.py place LEVEL...
      Writes the given level files, in order, as content/levels/level01.json ... with their level
      numbers and the shipped files' layout (star thresholds are made again with
      levelcheck --write-stars afterwards).

Options: --levelcheck PATH (default build/release/tools/levelcheck/levelcheck), --jitters N
(default levelcheck's own), --jobs N (default the cores).
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS = os.path.join(ROOT, "content", "levels")
LINE = re.compile(r"(\S+): hand score ([0-9.]+) \((\d+) of (\d+) jittered plays\), survey share ([0-9.]+)$")
SHORT = {"OppUnit1CS": "field", "LineKeepOppCS": "line keeper", "RoundKeepOppCS": "round keeper",
         "GoalKeeperCS": "goalkeeper"}
SPEED = {"OppUnit1CS": "unitLeapSpeed", "LineKeepOppCS": "itsLeapSpeed", "RoundKeepOppCS": "unitLeapSpeed",
         "GoalKeeperCS": "itsMoveSpeed"}


def measure(args, paths):
    cmd = [args.levelcheck, "--human", "--jobs", str(args.jobs)]
    if args.jitters:
        cmd += ["--jitters", str(args.jitters)]
    out = subprocess.run(cmd + paths, capture_output=True, text=True).stdout
    res = {}
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            res[m.group(1)] = {"hand": int(m.group(3)) / int(m.group(4)), "share": float(m.group(5)),
                               "n": int(m.group(3)), "m": int(m.group(4))}
        elif ": " in line:
            res[line.split(": ")[0]] = {"hand": 0.0, "share": 0.0, "n": 0, "m": 0, "why": line}
    return res


def text_of(level):
    """The shipped files' layout: top-level fields a line each, one opponent a line."""
    def compact(v):
        if isinstance(v, dict):
            return "{ " + ", ".join(json.dumps(k) + ": " + compact(x) for k, x in v.items()) + " }"
        if isinstance(v, list):
            return "[" + ", ".join(compact(x) for x in v) + "]"
        return json.dumps(v)
    lines = []
    for k, v in level.items():
        if k == "opponents":
            if not v:
                lines.append('  "opponents": []')
            else:
                lines.append('  "opponents": [\n' + ",\n".join("    " + compact(o) for o in v) + "\n  ]")
        else:
            lines.append("  " + json.dumps(k) + ": " + compact(v))
    return "{\n" + ",\n".join(lines) + "\n}\n"


def write(path, level):
    with open(path, "w") as f:
        f.write(text_of(level))


def ranked(args, out_dir):
    paths = sorted(os.path.join(out_dir, f) for f in os.listdir(out_dir) if f.endswith(".json"))
    res = measure(args, paths)
    for name, r in sorted(res.items(), key=lambda kv: -kv[1]["hand"]):
        print("%-28s hand %.3f (%d of %d), survey share %.2f" % (name, r["hand"], r["n"], r["m"], r["share"]))


def cmd_alone(args):
    os.makedirs(args.out, exist_ok=True)
    for i, (x, z) in enumerate([(-4, 26), (4, 28), (3, 20), (-3, 32), (2, 24), (-6, 36), (-8, 30), (-10, 42)]):
        for speed in (None, 1.5):
            opp = {"kind": args.kind, "position": [x, 0.05, z], "facingY": 180}
            if speed:
                default = {"OppUnit1CS": 12, "LineKeepOppCS": 12, "RoundKeepOppCS": 11, "GoalKeeperCS": 7}
                opp["fields"] = {SPEED[args.kind]: default[args.kind] * speed}
            level = {"lvNum": 9, "ball": {"position": [0, 0.1, 0]}, "leftUnitPos": None, "rightUnitPos": None,
                     "opponents": [opp]}
            write(os.path.join(args.out, "alone_%d%s.json" % (i, "_fast" if speed else "")), level)
    ranked(args, args.out)


def cmd_variants(args):
    os.makedirs(args.out, exist_ok=True)
    with open(args.level) as f:
        base = json.load(f)
    base["lvNum"] = 9  # the name check of levelcheck holds for levelNN.json only
    stem = os.path.splitext(os.path.basename(args.level))[0]
    write(os.path.join(args.out, stem + ".json"), base)
    for i, o in enumerate(base["opponents"]):
        if o["kind"] == "GoalKeeperCS":
            for speed in (8, 9, 10):
                v = json.loads(json.dumps(base))
                v["opponents"][i].setdefault("fields", {})["itsMoveSpeed"] = speed
                write(os.path.join(args.out, "%s_keeper%d.json" % (stem, speed)), v)
            continue
        v = json.loads(json.dumps(base))
        del v["opponents"][i]
        write(os.path.join(args.out, "%s_without%02d.json" % (stem, i)), v)
    ranked(args, args.out)


def cmd_place(args):
    for n, src in enumerate(args.levels, 1):
        with open(src) as f:
            level = json.load(f)
        level.pop("starPasses", None)
        ordered = {"lvNum": n}
        ordered.update({k: v for k, v in level.items() if k != "lvNum"})
        write(os.path.join(LEVELS, "level%02d.json" % n), ordered)
    print("placed %d levels; now: levelcheck --all --write-stars" % len(args.levels))


def cmd_check(args):
    files = sorted(f for f in os.listdir(LEVELS) if re.match(r"level\d\d\.json$", f))
    levels = []
    for f in files:
        with open(os.path.join(LEVELS, f)) as h:
            levels.append(json.load(h))
    res = measure(args, [os.path.join(LEVELS, f) for f in files])
    faults = []
    scores = [res.get(f, {"hand": 0.0})["hand"] for f in files]
    for i, f in enumerate(files):
        if f not in res or "why" in res[f] or scores[i] <= 0.0:
            faults.append("%s: no hand score (%s)" % (f, res.get(f, {}).get("why", "no line")))
        if i > 0 and scores[i] > scores[i - 1] + 1e-9:
            faults.append("%s: hand score %.3f above the level before (%.3f)" % (f, scores[i], scores[i - 1]))
        if i > 0 and scores[i] < 0.6 * scores[i - 1] - 1e-9:
            faults.append("%s: hand score %.3f below 0.6 x %.3f" % (f, scores[i], scores[i - 1]))
    if len(scores) > 3 and max(scores[-3:]) > min(scores[:-3]) + 1e-9:
        faults.append("the last three levels are not the hardest")
    seen = set()
    for f, level in zip(files, levels):
        kinds = [o["kind"] for o in level["opponents"]]
        new = set(kinds) - seen
        for k in new:
            if kinds != [k]:
                faults.append("%s: the %s meets the player here with other orcs (%s)" % (f, SHORT[k], ", ".join(kinds)))
        seen |= new
    rows = ["| level | orcs | survey share | hand score | stars for more than |",
            "|---|---|---|---|---|"]
    for i, (f, level) in enumerate(zip(files, levels)):
        counts = {}
        for o in level["opponents"]:
            counts[SHORT[o["kind"]]] = counts.get(SHORT[o["kind"]], 0) + 1
        kinds = ", ".join("%d %s" % (c, k) for k, c in counts.items()) or "none"
        r = res.get(f, {"hand": 0.0, "share": 0.0, "n": 0, "m": 0})
        stars = level.get("starPasses")
        rows.append("| %d | %s | %.2f | %.2f (%d of %d) | %s |" % (
            i + 1, kinds, r["share"], r["hand"], r["n"], r["m"],
            "%d and %d passes" % tuple(stars) if stars else "-"))
    table = "\n".join(rows) + "\n"
    print(table)
    for fault in faults:
        print("FAULT: " + fault)
    if args.write_table:
        readme = os.path.join(LEVELS, "README.md")
        text = open(readme).read() if os.path.exists(readme) else ""
        begin, end = "<!-- curve table -->\n", "<!-- end of curve table -->\n"
        if begin in text and end in text:
            text = text[:text.index(begin) + len(begin)] + table + text[text.index(end):]
        else:
            text += "\n" + begin + table + end
        with open(readme, "w") as f:
            f.write(text)
    return 1 if faults else 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--levelcheck", default=os.path.join(ROOT, "build", "release", "tools", "levelcheck", "levelcheck"))
    p.add_argument("--jitters", type=int, default=0)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    sub = p.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("check")
    c.add_argument("--write-table", action="store_true")
    a = sub.add_parser("alone")
    a.add_argument("kind", choices=sorted(SPEED))
    a.add_argument("out")
    v = sub.add_parser("variants")
    v.add_argument("level")
    v.add_argument("out")
    pl = sub.add_parser("place")
    pl.add_argument("levels", nargs="+")
    args = p.parse_args()
    return {"check": cmd_check, "alone": cmd_alone, "variants": cmd_variants, "place": cmd_place}[args.cmd](args) or 0


if __name__ == "__main__":
    sys.exit(main())
