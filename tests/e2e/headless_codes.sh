#!/usr/bin/env bash
# Level and play codes through the real binary: every known play, turned into a play code and
# replayed from it alone, gives byte-identical events to the recorded play; every shipped level's
# code plays; bad codes and clashing flags stop with one line and exit 2, and nothing is stored.
# Usage: headless_codes.sh <orcpass> <source dir>
set -uo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/expect_common.bash"
data=$src/tests/e2e/data/events

for script in "$data"/level[0-9][0-9].script; do
  name=$(basename "$script" .script)
  level=$((10#${name#level}))
  seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$script")
  code=$("$bin" --print-play-code --level "$level" --seed "$seed" --script "$script") || {
    echo "FAIL: $name: no play code"
    fails=$((fails + 1))
    continue
  }
  "$bin" --headless --mute --data-dir "$work/d-$name" --events "$work/$name.jsonl" --play-code "$code" ||
    { echo "FAIL: $name: the play code does not run"; fails=$((fails + 1)); continue; }
  if cmp -s "$work/$name.jsonl" "$data/$name.jsonl"; then
    echo "ok: $name replays from its ${#code}-character play code"
  else
    echo "FAIL: $name: the play code's events differ from the recorded play's"
    diff "$data/$name.jsonl" "$work/$name.jsonl" | head -5
    fails=$((fails + 1))
  fi
done

for file in "$src"/content/levels/level[0-9][0-9].json; do
  name=$(basename "$file" .json)
  code=$("$bin" --print-level-code "$file") || { echo "FAIL: $name: no level code"; fails=$((fails + 1)); continue; }
  if ! "$bin" --headless --mute --frames 30 --data-dir "$work/l-$name" --level-code "$code" --events "$work/l.jsonl" ||
    ! grep -q "\"scene_loaded\".*\"level\":$((10#${name#level}))" "$work/l.jsonl"; then
    echo "FAIL: $name: its level code does not play its level"
    fails=$((fails + 1))
  fi
done
echo "ok: every shipped level plays from its code"

good=$("$bin" --print-level-code "$src/content/levels/level08.json")
changed=${good:0:40}$([[ ${good:40:1} == A ]] && echo B || echo A)${good:41}
expect 2 'flag "--level-code" needs a non-empty value' -- --headless --level-code=
expect 2 '--level-code: cut short' -- --headless --level-code "${good:0:12}"
expect 2 '--level-code: damaged' -- --headless --level-code "$changed"
expect 2 '--level-code: made by another version' -- --headless --level-code "L7.${good:3}"
expect 2 '--play-code: not this kind of code' -- --headless --play-code "$good"
expect 2 'cannot be used with "--level"' -- --headless --level 3 --level-code "$good"
expect 2 'cannot be used with "--script"' -- --headless --play-code P1.x --script "$data/level03.script"
expect 2 'needs --script' -- --print-play-code --level 3
printf '{"lvNum": 1,\n "ball": }\n' >"$work/broken.json"
expect 2 'broken.json: line 2' -- --print-level-code "$work/broken.json"
mkdir -p "$work/refused"
"$bin" --headless --data-dir "$work/refused" --level-code "$changed" 2>/dev/null
if [[ -n $(ls -A "$work/refused") ]]; then
  echo "FAIL: a refused code left files in the save folder: $(ls -A "$work/refused")"
  fails=$((fails + 1))
fi

((fails == 0)) || { echo "$fails failure(s)"; exit 1; }
echo PASS
