#!/usr/bin/env bash
# Each layer's folders form one order, and an #include may only run down it or stay level.
#
# engine/:
#   math  ->  core  ->  physics, input, audio, storage, render  ->  ui  ->  platform  ->  backend
#     ->  app
# game/:
#   services  ->  match, units  ->  playscreen, meta  ->  look  ->  levels  ->  scenes  ->  proof
#     ->  editor  ->  menus  ->  app  ->  game/main.cpp
#
# SDL's headers are included under engine/backend/ only: every SDL call sits behind that folder.
#
# Folders of one rank stand side by side and include nothing of each other, except the pairs
# named below (match and units: the ball drives the units). engine/ includes nothing of game/.
# Project includes are written from the root ("game/match/ball.h"), so a relative one is refused
# too: it would slip past this check.
# Usage: include_order.sh <orcpass, unused> <source dir>
set -euo pipefail
src=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
cd "$src"

python3 - <<'PY'
import pathlib, re, sys

game_rank = {"services": 0, "match": 1, "units": 1, "playscreen": 2, "meta": 2, "look": 3, "levels": 4,
        "scenes": 5, "proof": 6, "editor": 7, "menus": 8, "app": 9}
engine_rank = {"math": 0, "core": 1, "physics": 2, "input": 2, "audio": 2, "storage": 2, "render": 2,
               "ui": 3, "platform": 4, "backend": 5, "app": 6}
layers = {
    "engine": (engine_rank, set()),
    "game": (game_rank, {frozenset(("match", "units"))}),
}
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
sdl_header = re.compile(r'^\s*#\s*include\s*[<"](SDL[^>"]*)[>"]')

def folder_of(path):
    # <layer>/<folder>/...: that folder; a file right under the layer (main.cpp) sits above them all.
    parts = pathlib.PurePosixPath(path).parts
    return parts[1] if len(parts) > 2 else None

faults = []
for layer, (rank, mutual) in layers.items():
    for f in sorted(pathlib.Path(layer).rglob("*")):
        if f.suffix not in (".h", ".hpp", ".cpp", ".inl"):
            continue
        me = f.as_posix()
        for n, line in enumerate(f.read_text(encoding="utf-8").splitlines(), 1):
            if (s := sdl_header.match(line)) and not me.startswith("engine/backend/"):
                faults.append(f"{me}:{n}: includes {s.group(1)}: SDL is reached through engine/backend/ only")
                continue
            m = include.match(line)
            if not m:
                continue
            target = m.group(1)
            where = f"{me}:{n}: includes {target}"
            if not target.startswith(("engine/", "game/")):
                faults.append(f"{where}: write project includes from the root (engine/... or game/...)")
                continue
            if layer == "engine" and target.startswith("game/"):
                faults.append(f"{where}: engine/ includes nothing of game/")
                continue
            if not target.startswith(layer + "/"):
                continue  # game/ may include any of engine/
            a, b = folder_of(me), folder_of(target)
            if b is None:
                faults.append(f"{where}: nothing includes the files right under {layer}/")
                continue
            if a is None or a == b:
                continue
            if a not in rank or b not in rank:
                unknown = a if a not in rank else b
                faults.append(f"{where}: {layer}/{unknown}/ has no place in the folder order; add it here")
            elif rank[b] > rank[a]:
                faults.append(f"{where}: {a}/ may not include {b}/, which is above it")
            elif rank[b] == rank[a] and frozenset((a, b)) not in mutual:
                faults.append(f"{where}: {a}/ and {b}/ stand side by side and include nothing of each other")

for line in faults:
    print(line)
if faults:
    print(f"{len(faults)} include(s) against the folder order", file=sys.stderr)
    sys.exit(1)
PY
