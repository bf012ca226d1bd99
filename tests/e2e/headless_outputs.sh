#!/usr/bin/env bash
# What the run writes and the flags and content it starts from: a failed write of the events file
# is an exit code with a message, outputs never land on inputs or in the save folder, a flag given
# twice or a frame time too short to move the clock is refused, and a broken content file stops
# the game at the start with exit code 2.
# Usage: headless_outputs.sh <orcpass> <source dir>
set -uo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$src/tests/e2e/expect_common.bash"

source "$src/tests/e2e/own_xvfb.bash"

mkdir -p "$work/data"
printf '0.30 mouse down pitch 0.0 10.0\n0.40 mouse up pitch 0.0 10.0\n' >"$work/script.txt"
cp "$src/content/levels/level02.json" "$work/level02.json"
ln -s "$work/script.txt" "$work/link-to-script"

# A full disk under the events file: exit code 3 and the file named, not a silent short file.
if [[ -w /dev/full ]]; then
  expect 3 '/dev/full: the events file could not be written (No space left on device)' -- \
    --headless --level 1 --frames 10 --events /dev/full --data-dir "$work/data"
fi
# An output that is a FIFO nothing reads is refused at once; a plain open would wait for good.
mkfifo "$work/fifo"
rc=0
out=$(timeout 20 "$bin" --headless --level 1 --frames 10 --events "$work/fifo" --data-dir "$work/data" 2>&1 >/dev/null) || rc=$?
if [[ $rc -ne 2 || $out != "orcpass: $work/fifo: cannot write the events file (a FIFO that nothing reads)" && $out != "$work/fifo: cannot write the events file (a FIFO that nothing reads)" ]]; then
  echo "FAIL: --events FIFO -> exit $rc, stderr: $out"
  fails=$((fails + 1))
else
  echo "ok: --events FIFO"
fi
# Outputs never write over the run's inputs (also through a link) or into the save folder.
expect 2 'flag "--events": "'"$work"'/script.txt" is the file given to --script' -- \
  --headless --level 1 --script "$work/script.txt" --events "$work/script.txt" --data-dir "$work/data"
expect 2 'is the file given to --script' -- \
  --headless --level 1 --script "$work/script.txt" --events "$work/link-to-script" --data-dir "$work/data"
expect 2 'is the file given to --level-file' -- \
  --headless --level-file "$work/level02.json" --events "$work/level02.json" --data-dir "$work/data"
expect 2 'is inside the save folder' -- \
  --headless --level 1 --events "$work/data/orcpass.sqlite" --data-dir "$work/data"
expect 2 'is inside the save folder' -- \
  --headless --level 1 --events "$work/data/../data/new.jsonl" --data-dir "$work/data"
cmp -s "$work/script.txt" <(printf '0.30 mouse down pitch 0.0 10.0\n0.40 mouse up pitch 0.0 10.0\n') ||
  { echo "FAIL: the script was written over"; fails=$((fails + 1)); }
# A flag twice is a slip, not "the last one wins".
expect 2 'flag "--level" is given twice' -- --headless --level 1 --level 2
expect 2 'flag "--mute" is given twice' -- --headless --mute --mute
expect 2 'flag "--frame-time": expected seconds from 0.0001 to 0.1, got "1e-40"' -- --headless --frame-time 1e-40
# Control characters from the command line are escaped, and the message stays one line.
expect 2 'unknown flag "--x\nrm"' -- --headless $'--x\nrm'

# Broken content files stop the game at the start (a content folder searched first).
mkdir -p "$work/content/config"
printf '{ "tops": [], "tops": [] }\n' >"$work/content/uniforms.json"
ORCPASS_CONTENT_DIR="$work/content" expect 2 'uniforms.json: field "tops": the key appears twice' -- \
  --headless --level 1 --frames 5 --data-dir "$work/data"
sed 's/"itsCapacity": 1,/"itsCapacity": 2147483647,/' "$src/content/uniforms.json" >"$work/content/uniforms.json"
ORCPASS_CONTENT_DIR="$work/content" expect 2 'uniforms.json: field "tops[1].itsCapacity": must be from 0 to 20' -- \
  --headless --frames 5 --data-dir "$work/data"
rm "$work/content/uniforms.json"
printf '{ "bundleId": 1 ' >"$work/content/config/platform.json"
ORCPASS_CONTENT_DIR="$work/content" expect 2 'config/platform.json: line 1, column 17: not valid JSON' -- \
  --headless --frames 5 --data-dir "$work/data"

# A screenshot that cannot be written is exit code 3 with the file named (it was exit 0).
if [[ -w /dev/full ]] && command -v Xvfb >/dev/null; then
  rc=0
  # Sanitizer builds: SDL's D-Bus blocks are never freed (see window_common.bash).
  out=$(ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" in_own_xvfb 640x360x24 "$bin" --level 1 --frames 3 --size 640x360 --mute \
    --screenshot /dev/full --data-dir "$work/data" 2>&1 >/dev/null) || rc=$?
  if [[ $rc -ne 3 || $out != *"/dev/full: cannot write the screenshot (No space left on device)"* ]]; then
    echo "FAIL: --screenshot /dev/full -> exit $rc, stderr: $out"
    fails=$((fails + 1))
  else
    echo "ok: --screenshot /dev/full"
  fi
fi

# The screenshot is written at the end: a FIFO nothing reads must not hold the run there.
if command -v Xvfb >/dev/null; then
  rc=0
  out=$(ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" in_own_xvfb 640x360x24 timeout 60 "$bin" --level 1 --frames 3 --size 640x360 --mute \
    --screenshot "$work/fifo" --data-dir "$work/data" 2>&1 >/dev/null) || rc=$?
  if [[ $rc -ne 3 || $out != *"$work/fifo: cannot write the screenshot (a FIFO that nothing reads)"* ]]; then
    echo "FAIL: --screenshot FIFO -> exit $rc, stderr: $out"
    fails=$((fails + 1))
  else
    echo "ok: --screenshot FIFO"
  fi
  # A copy still waiting in open() is let go (it then dies writing to a FIFO closed on it).
  { exec 3<>"$work/fifo" && exec 3>&-; } 2>/dev/null || true
fi

# The good run still works and writes its events.
"$bin" --headless --level 1 --frames 30 --events "$work/events.jsonl" --data-dir "$work/data" ||
  { echo "FAIL: a plain run failed"; fails=$((fails + 1)); }
grep -q '"event":"scene_loaded"' "$work/events.jsonl" || { echo "FAIL: no events written"; fails=$((fails + 1)); }

[[ $fails -eq 0 ]] && echo "ok" || { echo "$fails failed"; exit 1; }
