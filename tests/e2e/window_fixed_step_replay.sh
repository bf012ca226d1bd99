#!/usr/bin/env bash
# With --frame-time the window advances the game by that step each frame instead of by the
# clock, so a scripted play in the window gives the very same events as the headless run: here a
# clearing play of level 12 scores in both, frame for frame.
source "$2/tests/e2e/window_common.bash" "$@"

script="$SRC/tests/e2e/data/level14_goal.script"
common=(--level 14 --seed 1 --script "$script" --frame-time 0.0166667 --frames 420 --mute)
"$ORCPASS" --headless "${common[@]}" --data-dir "$WORK/h" --events "$WORK/headless.jsonl" >"$WORK/game.log" 2>&1 ||
  fail "the headless run failed"
"$ORCPASS" "${common[@]}" --data-dir "$WORK/w" --events "$WORK/events.jsonl" >>"$WORK/game.log" 2>&1 ||
  fail "the windowed run failed"
grep -q '"event":"result".*"end":"Goalin"' "$WORK/headless.jsonl" || fail "the play does not score headless"
diff "$WORK/headless.jsonl" <(grep -v "\"event\":\"window_ready\"" "$WORK/events.jsonl") || fail "the windowed run's events differ from the headless run's"
echo "PASS"
