#!/usr/bin/env bash
# The game's play, event for event: each shipped level's known clearing play (the scripts
# levelcheck wrote, kept in tests/e2e/data/events/) and an idle run of the last level give
# byte-identical events files to the ones recorded. Refactors of the engine or the game must
# not change a play; a change that does so on purpose records the files again:
#   bash tests/e2e/events_unchanged.sh build/debug/orcpass . --update
# Usage: events_unchanged.sh <orcpass> <source dir> [--update]
set -euo pipefail
bin=$1
src=$2
update=${3:-}
data="$src/tests/e2e/data/events"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, then orcpass arguments
  local name=$1
  shift
  "$bin" --headless --mute --data-dir "$work/data-$name" --events "$work/$name.jsonl" "$@"
  if [[ $update == --update ]]; then
    cp "$work/$name.jsonl" "$data/$name.jsonl"
  elif ! cmp -s "$work/$name.jsonl" "$data/$name.jsonl"; then
    echo "FAIL: $name: the events differ from the recorded ones" >&2
    diff "$data/$name.jsonl" "$work/$name.jsonl" | head -20 >&2 || true
    status=1
  fi
}

status=0
for script in "$data"/level[0-9][0-9].script; do
  name=$(basename "$script" .script)
  level=$((10#${name#level}))
  seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$script")
  run "$name" --level "$level" --seed "$seed" --script "$script"
done
run lost30 --level 30 --seed 3 --frames 900 --script "$data/lost30.script"
exit $status
