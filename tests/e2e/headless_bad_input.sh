#!/usr/bin/env bash
# Bad flags and bad files: exit code 2 and one line that names the file, the place and the fault.
# Usage: headless_bad_input.sh <orcpass> <source dir>
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

# expect <exit code> <text the first stderr line must contain> -- <args...>
expect() {
  local code=$1 text=$2
  shift 3
  local out rc
  out=$("$bin" "$@" 2>&1 >/dev/null)
  rc=$?
  local lines
  lines=$(printf '%s\n' "$out" | grep -c .)
  if [[ $rc -ne $code || $out != *"$text"* || $lines -ne 1 ]]; then
    echo "FAIL: orcpass $* -> exit $rc, stderr: $out (expected exit $code and one line with: $text)"
    fails=$((fails + 1))
  else
    echo "ok: $*"
  fi
}

printf '{"lvNum": 1, "ball": {"position": [0, 0.1, 0]},\n "opponents": [{"kind": "OppUnit1CS", "position": [0, 0, 20]},\n {"kind": "GoalKeeperCS", "position": [0, 0, 79]},\n {"kind": "Foo", "position": [0, 0, 30]}]}\n' >"$work/level01.json"
printf '{"lvNum": 1,\n "ball": }\n' >"$work/broken.json"
printf '{"lvNum": 31, "ball": {"position": [0, 0.1, 0]}}\n' >"$work/lv31.json"
printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}, "opponents": [{"kind": "OppUnit1CS", "position": [0, 0, 20], "fields": {"wingspan": 2}}]}\n' >"$work/override.json"
printf '0.5 mouse down pitch 0 20\n0.6 mouse up pitch 0 20\n0.7 mouse wiggle pitch 0 20\n' >"$work/script.txt"

expect 2 'level01.json: field "opponents[2].kind": unknown kind "Foo"' -- --headless --level-file "$work/level01.json"
expect 2 'broken.json: line 2, column 10: not valid JSON' -- --headless --level-file "$work/broken.json"
expect 2 'lv31.json: field "lvNum": expected a whole number from 1 to 30, got 31' -- --headless --level-file "$work/lv31.json"
expect 2 'override.json: field "opponents[0].fields.wingspan": unknown field' -- --headless --level-file "$work/override.json" --data-dir "$work/d"
expect 2 "$work/missing.json: cannot open the level file" -- --headless --level-file "$work/missing.json"
expect 2 'script.txt:3: unknown mouse action' -- --headless --level 1 --script "$work/script.txt"
expect 2 "$work/nope.txt: cannot open the input script" -- --headless --script "$work/nope.txt"
expect 2 'unknown flag "--levle"' -- --headless --levle 3
expect 2 'flag "--level": expected a level from 1 to 30, got "0"' -- --headless --level 0
expect 2 'flag "--size": expected WIDTHxHEIGHT' -- --headless --size big
expect 2 'flag "--screenshot" needs a window' -- --headless --screenshot "$work/x.png"
expect 2 "$work/nodir/events.jsonl: cannot write the events file" -- --headless --events "$work/nodir/events.jsonl"

# --help is not an error
if ! "$bin" --help | grep -q -- '--level-file FILE'; then
  echo "FAIL: --help"
  fails=$((fails + 1))
fi

((fails == 0)) || exit 1
echo "all bad inputs refused"
