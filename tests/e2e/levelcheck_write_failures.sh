#!/usr/bin/env bash
# The level checker's writes: a file it cannot write (no such folder, a full disk) is named on
# stderr and the run exits 3, never 0; a level file whose thresholds cannot be written keeps its
# old bytes. A day's level written where it can be is the file the game keeps, the day in it.
# Usage: levelcheck_write_failures.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
check=$(dirname "$bin")/tools/levelcheck/levelcheck
[[ -x $check ]] || { echo "FAIL: no level checker at $check" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
day=2026-12-28

# expect_write_failure NAME FILE-NAMED -- COMMAND...: exits 3, names the file on stderr.
expect_write_failure() {
  local name=$1 file=$2
  shift 3
  local status
  # Through a pipe: under a file size limit, stderr written to a file would fail as well.
  set +e
  "$@" 2>&1 >/dev/null | cat >"$work/err.txt"
  status=${PIPESTATUS[0]}
  set -e
  if [[ $status -ne 3 ]]; then
    echo "FAIL: $name: exit $status, expected 3; stderr:" >&2
    cat "$work/err.txt" >&2
    exit 1
  fi
  if ! grep -qF "levelcheck: cannot write $file" "$work/err.txt"; then
    echo "FAIL: $name: stderr does not name $file:" >&2
    cat "$work/err.txt" >&2
    exit 1
  fi
}

expect_write_failure "--write-daily into no folder" "/proc/nonexistent/daily-$day.json" -- \
  "$check" --daily "$day" "$day" --write-daily /proc/nonexistent
expect_write_failure "--write-scripts into no folder" /proc/nonexistent/level01.script -- \
  "$check" --known "$src/tools/levelcheck/known_plays.txt" --write-scripts /proc/nonexistent \
  "$src/content/levels/level01.json"
# Also with the level a process of its own.
expect_write_failure "--write-scripts from a child process" /proc/nonexistent/level01.script -- \
  "$check" --jobs 2 --known "$src/tools/levelcheck/known_plays.txt" --write-scripts /proc/nonexistent \
  "$src/content/levels/level01.json" "$src/content/levels/level02.json"

# A full disk (no file may grow) while the thresholds are written into the level.
cp "$src/content/levels/level01.json" "$work/level01.json"
expect_write_failure "--write-stars on a full disk" "$work/level01.json" -- \
  bash -c "trap '' XFSZ; ulimit -f 0; exec \"\$0\" --seeds 1 --max-moves 2 --write-stars \"\$1\"" \
  "$check" "$work/level01.json"
cmp "$src/content/levels/level01.json" "$work/level01.json" || {
  echo "FAIL: a failed threshold write changed the level file" >&2
  exit 1
}
[[ ! -e $work/level01.json.part ]] || { echo "FAIL: a half-written file was left" >&2; exit 1; }

# Written where it can be: exit 0, the file the game would keep for the day.
"$check" --daily "$day" "$day" --write-daily "$work/daily" >/dev/null
python3 - "$work/daily/daily-$day.json" "$day" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
assert level.get("daily") == sys.argv[2], f"the written level names {level.get('daily')!r}"
PY
echo "PASS"
