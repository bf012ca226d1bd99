#!/usr/bin/env bash
# With no level given the game opens on the home screen; PLAY leads to level 1, and a pitch point
# of the script lands where it lands in a run started on level 1 (the script follows the ground
# of the level it reaches): the same kick, to the same spot.
# Usage: headless_home_start.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '0.50 mouse down px 640 480\n0.60 mouse up px 640 480\n2.50 mouse down pitch 6 30\n2.60 mouse up pitch 6 30\n' \
  >"$work/home.txt"
printf '1.00 mouse down pitch 6 30\n1.10 mouse up pitch 6 30\n' >"$work/level.txt"
"$bin" --headless --script "$work/home.txt" --events "$work/home.jsonl" --data-dir "$work/a" --frames 240 --mute
"$bin" --headless --level 1 --script "$work/level.txt" --events "$work/level.jsonl" --data-dir "$work/b" --frames 120 --mute
python3 - "$work/home.jsonl" "$work/level.jsonl" <<'PY'
import json, sys
home = [json.loads(l) for l in open(sys.argv[1])]
level = [json.loads(l) for l in open(sys.argv[2])]
scenes = [(e["scene"], e["level"]) for e in home if e["event"] == "scene_loaded"]
assert scenes[:3] == [(0, 0), (1, 0), (2, 1)], f"home, loading, level 1 expected: {scenes}"
kh = [e for e in home if e["event"] == "kick"]
kl = [e for e in level if e["event"] == "kick"]
assert kh and kl, f"no kick: {kh} {kl}"
assert kh[0]["dist"] == kl[0]["dist"] and kh[0]["dest"] == kl[0]["dest"], f"kicks differ: {kh[0]} vs {kl[0]}"
PY
echo ok
