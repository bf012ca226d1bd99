#!/usr/bin/env bash
# The effects showcase in a real window: the number keys 1 to 6, pressed through the X server,
# each start their sprite animation and their sound (the tool says so on its output).
source "$2/tests/e2e/window_common.bash" "$@"

TOOL="$(dirname "$ORCPASS")/tools/effects_showcase/effects_showcase"
[[ -x "$TOOL" ]] || fail "no effects_showcase next to the game ($TOOL)"
"$TOOL" --frames 100000 >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^orcpass effects showcase$' | head -n 1) ||
  fail "no showcase window"
xdotool windowfocus --sync "$WID" 2>/dev/null || true
# The showcase says when its loop takes keys: a loaded machine's start outlasts any fixed wait.
for ((i = 0; i < 600; i++)); do
  grep -q '^showcase: ready$' "$WORK/game.log" && break
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
grep -q '^showcase: ready$' "$WORK/game.log" || fail "the showcase never became ready"
sleep 0.2
names=(jump explosion coin powerup gameover laser)
for k in 1 2 3 4 5 6; do
  xdotool keydown "$k"
  sleep 0.15
  xdotool keyup "$k"
  name=${names[$((k - 1))]}
  for ((i = 0; i < 30; i++)); do
    grep -q "^effect $k $name: started, sound playing$" "$WORK/game.log" && break
    sleep 0.1
  done
  grep -q "^effect $k $name: started, sound playing$" "$WORK/game.log" || fail "key $k did not start $name with its sound"
  sleep 0.3
done
[[ $(grep -c '^effect ' "$WORK/game.log") -eq 6 ]] || fail "a key started more than one effect"
stop_game
echo "PASS"
