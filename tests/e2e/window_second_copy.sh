#!/usr/bin/env bash
# A second copy started in a window on a save folder that a running copy holds: it says so on
# stderr and in a message box a player without a terminal sees, and exits 4 once the box is
# closed. The first copy runs on untouched.
# Usage: window_second_copy.sh <orcpass> <source dir>
source "$2/tests/e2e/window_common.bash" "$@"

FIRST=
trap 'cleanup; [[ -n $FIRST ]] && kill -KILL "$FIRST" 2>/dev/null || true' EXIT
"$ORCPASS" --headless --mute --data-dir "$WORK/data" --frames 5000000 &
FIRST=$!
# The first copy must hold the folder before the second starts (a loaded machine's start can
# take seconds): otherwise the second would simply open its window.
held=
for _ in $(seq 600); do
  if [[ -e "$WORK/data/orcpass.lock" ]] && ! flock -n "$WORK/data/orcpass.lock" true; then held=1; break; fi
  kill -0 "$FIRST" 2>/dev/null || fail "the first copy ended before it held the save folder"
  sleep 0.1
done
[[ -n $held ]] || fail "the first copy did not take the save folder within 60 s"

# SDL shows its X11 box from a forked child, and on a loaded machine that child now and then
# fails at once; the game then says so ("cannot show the message box") and exits. Such a start
# is tried again, up to three in all: a box that never shows still fails the test.
BOX=
for attempt in 1 2 3; do
  "$ORCPASS" --mute --size 640x360 --data-dir "$WORK/data" >"$WORK/game.log" 2>"$WORK/second.err" &
  GAME_PID=$!
  # The box is a plain X window (no class for xdotool to search by): found by its title.
  for _ in $(seq 200); do
    BOX=$(xwininfo -root -tree | awk '/"orcpass"/ {print $1; exit}')
    [[ -n $BOX ]] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $BOX ]] && break
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
  grep -q "cannot show the message box" "$WORK/second.err" || break
  echo "attempt $attempt: $(grep "cannot show the message box" "$WORK/second.err")"
done
[[ -n $BOX ]] || fail "no message box; stderr: $(cat "$WORK/second.err")"
kill -0 "$GAME_PID" 2>/dev/null || fail "the second copy did not wait for its message box to be read"
grep -q "another copy of the game is using this save folder" "$WORK/second.err" ||
  fail "no line on stderr: $(cat "$WORK/second.err")"
xdotool windowfocus "$BOX"
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
code=0
wait "$GAME_PID" || code=$?
GAME_PID=
[[ $code == 4 ]] || fail "the second copy exited $code, not 4"
kill -0 "$FIRST" 2>/dev/null || fail "the first copy stopped"
echo ok
