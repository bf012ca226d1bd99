#!/usr/bin/env bash
# A headless run does not load the sound libraries: SDL_mixer (and the ~50 codec libraries it
# links) is loaded only when a windowed run opens sound, which keeps every headless start, tool
# and test run short. SDL itself stays closed too: a level's start reads the system language
# without it.
# Usage: headless_no_mixer.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ldd "$bin" | grep -q 'libSDL2_mixer'; then
  echo "FAIL: orcpass links SDL_mixer at start"
  exit 1
fi
LD_DEBUG=files "$bin" --headless --level 8 --frames 30 --data-dir "$work/d" >/dev/null 2>"$work/ld.txt"
if grep -q 'file=libSDL2_mixer' "$work/ld.txt"; then
  echo "FAIL: a headless run loaded SDL_mixer"
  exit 1
fi
grep -q 'file=libstdc++' "$work/ld.txt" || { echo "FAIL: the loader trace shows no libraries at all"; exit 1; }
if grep -q 'file=libSDL2-2.0' "$work/ld.txt"; then
  echo "FAIL: a headless run opened SDL"
  exit 1
fi
echo "ok"
