#!/usr/bin/env bash
# Bad flags and bad files: exit code 2 and one line that names the file, the place and the fault.
# Usage: headless_bad_input.sh <orcpass> <source dir>
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/expect_common.bash"

printf '{"lvNum": 1, "ball": {"position": [0, 0.1, 0]},\n "opponents": [{"kind": "OppUnit1CS", "position": [0, 0, 20]},\n {"kind": "GoalKeeperCS", "position": [0, 0, 79]},\n {"kind": "Foo", "position": [0, 0, 30]}]}\n' >"$work/level01.json"
printf '{"lvNum": 1,\n "ball": }\n' >"$work/broken.json"
printf '{"lvNum": 31, "ball": {"position": [0, 0.1, 0]}}\n' >"$work/lv31.json"
printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}, "opponents": [{"kind": "OppUnit1CS", "position": [0, 0, 20], "fields": {"wingspan": 2}}]}\n' >"$work/override.json"
printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}, "opponents": [{"kind": "OppUnit1CS", "position": [0, 0, 20], "fields": {"unitLeapSpeeed": 12}}]}\n' >"$work/misspelt.json"
printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}, "opponents": [{"kind": "OppUnit1CS", "position": [0, 0, 20], "fields": {"unitRadius": 0.5, "unitRadius": 0.6}}]}\n' >"$work/twice.json"
printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}}\0{"lvNum": 3}\n' >"$work/nul.json"
printf '\xef\xbb\xbf{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}}\n' >"$work/bom.json"
{
  printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}, "opponents": ['
  for ((i = 0; i < 501; i++)); do printf '%s{"kind": "OppUnit1CS", "position": [0, 0, %d]}' "$([[ $i -gt 0 ]] && echo ,)" $((i % 80)); done
  printf ']}\n'
} >"$work/crowd.json"
{
  printf '{"lvNum": 2, "ball": {"position": [0, 0.1, 0]}}'
  head -c 1048576 /dev/zero | tr '\0' ' '
} >"$work/huge.json"
mkdir -p "$work/adir"
printf '0.5 mouse down pitch 0 20\n0.6 mouse up pitch 0 20\n0.7 mouse wiggle pitch 0 20\n' >"$work/script.txt"

expect 2 'level01.json: field "opponents[2].kind": unknown kind "Foo"' -- --headless --level-file "$work/level01.json"
expect 2 'broken.json: line 2, column 10: not valid JSON' -- --headless --level-file "$work/broken.json"
expect 2 'lv31.json: field "lvNum": expected a whole number from 1 to 30, got 31' -- --headless --level-file "$work/lv31.json"
expect 2 'override.json: field "opponents[0].fields.wingspan": unknown field' -- --headless --level-file "$work/override.json" --data-dir "$work/d"
expect 2 "$work/missing.json: cannot open the level file" -- --headless --level-file "$work/missing.json"
expect 2 'misspelt.json: field "opponents[0].fields.unitLeapSpeeed": unknown field of OppUnit1CS' -- --headless --level-file "$work/misspelt.json"
expect 2 'twice.json: field "opponents[0].fields.unitRadius": the key appears twice' -- --headless --level-file "$work/twice.json"
expect 2 'nul.json: line 1, column 48: a NUL byte' -- --headless --level-file "$work/nul.json"
expect 2 'crowd.json: field "opponents": 501 opponents; a level holds at most 500' -- --headless --level-file "$work/crowd.json"
expect 2 'huge.json: the level file is larger than 1 MiB' -- --headless --level-file "$work/huge.json"
expect 2 "$work/adir: is a directory" -- --headless --level-file "$work/adir"
expect 2 '/dev/zero: is not a regular file' -- --headless --level-file /dev/zero
expect 2 'script.txt: line 3: unknown mouse action' -- --headless --level 1 --script "$work/script.txt"
expect 2 "$work/nope.txt: cannot open the script file" -- --headless --script "$work/nope.txt"
# Scripts: only a regular file of at most 4 MiB, and no more than 10 fingers down at once.
mkdir "$work/scriptdir"
expect 2 "$work/scriptdir: is a directory, not a script file" -- --headless --level 1 --script "$work/scriptdir"
expect 2 '/dev/zero: is not a regular file' -- --headless --level 1 --script /dev/zero
head -c $((4 * 1024 * 1024 + 1)) /dev/zero | tr '\0' '#' >"$work/huge.txt"
expect 2 'huge.txt: the script file is larger than 4 MiB' -- --headless --level 1 --script "$work/huge.txt"
for i in $(seq 0 10); do echo "1.0 touch $i began px 100 100"; done >"$work/fingers.txt"
expect 2 'fingers.txt: line 11: finger 10 goes down while 10 others are down' -- --headless --level 1 --touch --script "$work/fingers.txt"
expect 2 'unknown flag "--levle"' -- --headless --levle 3
expect 2 'flag "--level": expected a level from 1 to 30, got "0"' -- --headless --level 0
expect 2 'flag "--size": expected WIDTHxHEIGHT' -- --headless --size big
expect 2 'flag "--screenshot" needs a window' -- --headless --screenshot "$work/x.png"
expect 2 "$work/nodir/events.jsonl: cannot write the events file" -- --headless --events "$work/nodir/events.jsonl"

# A byte order mark before a level is what some editors write: the level plays.
if ! "$bin" --headless --frames 5 --level-file "$work/bom.json" --data-dir "$work/d" >/dev/null; then
  echo "FAIL: a level file that starts with a byte order mark was refused"
  fails=$((fails + 1))
fi

# A script that starts with a UTF-8 byte order mark plays.
printf '\xEF\xBB\xBF0.5 mouse down pitch 0 20\n0.6 mouse up pitch 0 20\n' >"$work/bom.txt"
if ! out=$("$bin" --headless --mute --level 1 --frames 60 --data-dir "$work/bom-data" --script "$work/bom.txt" 2>&1); then
  echo "FAIL: a script with a byte order mark: $out"
  fails=$((fails + 1))
fi

# --help is not an error
if ! "$bin" --help | grep -q -- '--level-file FILE'; then
  echo "FAIL: --help"
  fails=$((fails + 1))
fi

((fails == 0)) || exit 1
echo "all bad inputs refused"
