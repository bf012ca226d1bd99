#!/usr/bin/env bash
# One game per save folder: while one copy runs, a second copy on the same folder refuses to start
# with one line (exit 4) and writes nothing; a copy on another folder starts; once the first is
# killed (SIGKILL: no clean-up at all) the folder is free again at once. A lock file that cannot be
# opened (a folder of that name) stops the game with one line naming it, not a run unguarded.
# Usage: headless_one_game_per_folder.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
work=$(mktemp -d)
first=
cleanup() {
  [[ -n $first ]] && kill -9 "$first" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
data="$work/data"

# The home screen idles for as long as it is given frames.
"$bin" --headless --mute --data-dir "$data" --frames 5000000 &
first=$!
for _ in $(seq 200); do
  [[ -e "$data/orcpass.lock" ]] && ! flock -n "$data/orcpass.lock" true && break
  sleep 0.05
done
if flock -n "$data/orcpass.lock" true; then
  echo "FAIL: the first copy does not hold the save folder" >&2
  exit 1
fi

set +e
"$bin" --headless --mute --level 5 --seed 1 --script "$2/tests/e2e/data/events/level05.script" \
  --data-dir "$data" 2>"$work/second.err" >/dev/null
code=$?
set -e
if [[ $code != 4 ]]; then
  echo "FAIL: a second copy on the same folder exited $code, not 4" >&2
  cat "$work/second.err" >&2
  exit 1
fi
lines=$(wc -l <"$work/second.err")
if [[ $lines != 1 ]] || ! grep -q "another copy of the game is using this save folder" "$work/second.err"; then
  echo "FAIL: the refusal is not one clear line:" >&2
  cat "$work/second.err" >&2
  exit 1
fi
# The first copy may still be opening its store: a missing file or table holds no values.
gold=$(python3 - "$data/orcpass.sqlite" <<'PY'
import sqlite3, sys
try:
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    print(db.execute("SELECT count(*) FROM kv WHERE key <> ''").fetchone()[0])
except sqlite3.Error:
    print(0)
PY
)
if [[ $gold != 0 ]]; then
  echo "FAIL: the refused copy wrote $gold value(s)" >&2
  exit 1
fi

"$bin" --headless --mute --data-dir "$work/other" --frames 10

kill -9 "$first"
wait "$first" 2>/dev/null || true
first=
"$bin" --headless --mute --level 5 --seed 1 --script "$2/tests/e2e/data/events/level05.script" --data-dir "$data"
gold=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"SELECT value FROM kv WHERE key='GoldAmount'\").fetchone()[0])" "$data/orcpass.sqlite")
if [[ $gold != 4 ]]; then
  echo "FAIL: after the kill a copy stored gold $gold, not 4" >&2
  exit 1
fi

mkdir -p "$work/blocked/orcpass.lock"
set +e
"$bin" --headless --mute --level 1 --frames 5 --data-dir "$work/blocked" 2>"$work/blocked.err" >/dev/null
code=$?
set -e
if [[ $code != 2 ]] || [[ $(wc -l <"$work/blocked.err") != 1 ]] ||
  ! grep -qF "$work/blocked/orcpass.lock: cannot open the lock file" "$work/blocked.err"; then
  echo "FAIL: with orcpass.lock a folder the game exited $code; stderr:" >&2
  cat "$work/blocked.err" >&2
  exit 1
fi
[[ ! -e $work/blocked/orcpass.sqlite ]] || { echo "FAIL: the refused copy made a save" >&2; exit 1; }
echo ok
