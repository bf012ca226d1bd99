#!/usr/bin/env bash
# Keyboard only, then game controller only: from the home screen (the first key shows the focus
# on Play, the next presses it) into level 1, the aim point moved to the left team-mate and
# passed there, then moved to the goal and shot, and on the result dialog Next pressed to
# level 2. The events must show the pass, the goal, the cleared result and level 2's scene.
# Usage: headless_keys_and_pad.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same timings for both devices; each action is given as the device's words, @ standing
# for down or up; the first line is a device's own start (a pad is plugged in).
write_script() {
  local accept=$1 left=$2 right=$3 up=$4 pass=$5 prefix=$6
  cat <<SCRIPT
0.00 ${prefix}
0.50 ${accept/@/down}
0.55 ${accept/@/up}
0.70 ${accept/@/down}
0.75 ${accept/@/up}
# level 1 is up at about 1.6 s: the aim point starts 12 ahead of the ball
2.20 ${left/@/down}
3.14 ${left/@/up}
3.20 ${up/@/down}
3.39 ${up/@/up}
3.70 ${pass/@/down}
3.80 ${pass/@/up}
# the left team-mate has it: over to the middle and up to the goal
4.70 ${right/@/down}
5.64 ${right/@/up}
5.70 ${up/@/down}
10.00 ${up/@/up}
10.10 ${pass/@/down}
10.20 ${pass/@/up}
# the result dialog: the first press shows the focus on Next, the second presses it
13.50 ${accept/@/down}
13.55 ${accept/@/up}
13.80 ${accept/@/down}
13.85 ${accept/@/up}
SCRIPT
}

write_script "key @ enter" "key @ left" "key @ right" "key @ up" "key @ space" "key up tab" >"$work/keys.txt"
write_script "pad @ a" "pad @ left" "pad @ right" "pad @ up" "pad @ a" "pad added" >"$work/pad.txt"

for device in keys pad; do
  "$bin" --headless --script "$work/$device.txt" --events "$work/$device.jsonl" \
    --data-dir "$work/data-$device" --seed 3 --frames 960
  python3 - "$work/$device.jsonl" "$device" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
names = [e["event"] for e in events]
print(sys.argv[2], "events:", " ".join(names))
scenes = [e["scene"] for e in events if e["event"] == "scene_loaded"]
assert scenes[:3] == [0, 1, 2], f"home, loading, level 1 first: {scenes}"
def first(name):
    assert name in names, f"no {name} event"
    return names.index(name)
p, g, r = first("pass_received"), first("goal"), first("result")
assert p < g < r, f"order: pass_received {p}, goal {g}, result {r}"
assert events[p]["unit"] == 1 and events[p]["from"] == 0, events[p]
res = events[r]
assert res["end"] == "Goalin" and res["level"] == 1, res
assert "out_line" not in names and "ball_lost" not in names
assert scenes[-1] == 3, f"Next on the result dialog loads level 2: {scenes}"
PY
done
echo "ok"
