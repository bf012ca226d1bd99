#!/usr/bin/env bash
# A window taken away from outside ends the run cleanly with the save intact: once with the window
# destroyed by another client (xdotool windowclose), once with our connection to the X server
# killed (xdotool windowkill, as xkill does). Before, Xlib printed an X error and exited with 1
# from inside the next call. Each run first earns gold on level 2 (its known clearing play).
# Usage: window_lost.sh <orcpass> <source dir>
source "$2/tests/e2e/window_common.bash" "$@"

# Mesa's software GL must find the game's own XGetGeometry (lost_window.cpp), which only a
# symbol in the dynamic table can give it.
[[ $(nm -D "$ORCPASS") == *" T XGetGeometry"* ]] || fail "orcpass does not export XGetGeometry"

script="$SRC/tests/e2e/data/events/level02.script"
seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$script")
for how in windowclose windowkill; do
  rm -rf "$WORK/data" "$WORK/events.jsonl"
  start_game --level 2 --seed "$seed" --script "$script" --frame-time 0.016667 --mute
  wait_for_event result 30 || fail "$how: the play did not reach its result"
  sleep 0.3
  xdotool "$how" "$WID" || fail "xdotool $how failed"
  rc=0
  timeout 20 tail --pid="$GAME_PID" -f /dev/null || fail "$how: the game did not end"
  wait "$GAME_PID" || rc=$?
  GAME_PID=
  [[ $rc -eq 0 ]] || fail "$how: the game exited with $rc"
  grep -q 'X Error\|connection to :.* broken' "$WORK/game.log" && fail "$how: Xlib's own error ended the run"
  python3 - "$WORK/data/orcpass.sqlite" "$how" <<'PY' || fail "$how: the save is not intact"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
gold = dict(db.execute("SELECT key, value FROM kv").fetchall()).get("GoldAmount", 0)
assert int(gold) > 0, f"{sys.argv[2]}: no gold stored ({gold})"
PY
  echo "ok: $how"
done
