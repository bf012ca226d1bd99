#!/usr/bin/env bash
# The level editor end to end with real mouse events through the X server (1280x720): from the
# home screen to "My levels" and a new level; a field orc dragged from its button onto the pitch
# and moved; a test play and back to the editor with the level as it was; "Check" on the worker
# (a child copy of the game) says the level is clearable; Save. The game is closed and started
# again: "My levels" lists the level as clearable, and it is played from there. Playing a custom
# level stores nothing in the save (no level opened, no gold).
source "$2/tests/e2e/window_common.bash" "$@"

# wait_for LINE-PATTERN SECONDS: true once the events file holds a line that matches.
wait_for() {
  local pattern=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -q -- "$pattern" "$WORK/events.jsonl" 2>/dev/null && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
drag() {  # drag X1 Y1 X2 Y2, in steps, as a hand does
  mouse_to "$1" "$2"
  sleep 0.15
  mouse_down
  sleep 0.15
  local i
  for i in 1 2 3 4 5 6; do
    mouse_to $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6))
    sleep 0.05
  done
  sleep 0.15
  mouse_up
  sleep 0.2
}

start_game
click_at 1120 64   # My levels, top right
wait_for '"event":"my_levels","levels":0' 5 || fail "My levels did not open empty"
click_at 524 638   # New level
wait_for '"event":"scene_loaded","scene":33' 5 || fail "New level did not open the editor"
sleep 0.5

# The pitch as the editor frames it here: x = 640 + 3.375 * X, y = 240 - 3.375 * (Z - 34).
drag 136 128 613 220  # "+ Field orc" dragged onto the pitch at about (-8, 40)
drag 613 220 674 203  # and moved to about (10, 45)

click_at 1144 209  # Test play
wait_for '"event":"custom_level","scene":32,"test_play":true' 5 || fail "Test play did not start the level"
sleep 1.0
click_at 60 220    # a kick far out to the left, clear of the pause button: the play ends
wait_for '"event":"result"' 10 || fail "the test play did not end"
sleep 1.0
# The result's Home (beside Replay: a custom level has no Next) goes back to the editor.
click_at 740 548
for ((i = 0; i < 50; i++)); do
  (($(grep -c '"event":"scene_loaded","scene":33' "$WORK/events.jsonl") == 2)) && break
  sleep 0.1
done
(($(grep -c '"event":"scene_loaded","scene":33' "$WORK/events.jsonl") == 2)) || fail "Home from the test play did not return"
sleep 0.5

click_at 1144 290  # Check
wait_for '"event":"editor_check"' 60 || fail "the check gave no verdict"
grep -q '"event":"editor_check","outcome":"Clearable","plays":[1-9]' "$WORK/events.jsonl" ||
  fail "the level was not found clearable: $(grep editor_check "$WORK/events.jsonl")"
click_at 820 510   # OK closes the check's panel
sleep 0.3
click_at 1144 370  # Save
wait_for '"event":"editor_saved","name":"My level","opponents":2' 5 || fail "Save did not save the level"
stop_game

level="$WORK/data/levels/My level.json"
[[ -f $level ]] || fail "no level file in the data folder: $(ls -R "$WORK/data")"
python3 - "$level" <<'PY' || fail "the saved level is not the one built"
import json, sys
lv = json.load(open(sys.argv[1]))
kinds = sorted(o["kind"] for o in lv["opponents"])
assert kinds == ["GoalKeeperCS", "OppUnit1CS"], kinds
orc = next(o for o in lv["opponents"] if o["kind"] == "OppUnit1CS")
x, _, z = orc["position"]
assert abs(x - 10) < 3 and abs(z - 45) < 3, orc
PY
# The game's own strict loader takes the file as a level.
"$ORCPASS" --headless --mute --level-file "$level" --frames 5 --data-dir "$WORK/other" >/dev/null ||
  fail "orcpass does not load the saved level"

rm -f "$WORK/events.jsonl"
start_game
click_at 1120 64
wait_for '"event":"my_levels","levels":1,"clearable":1' 5 || fail "My levels does not list the level as clearable"
click_at 852 144   # Play on its row
wait_for '"event":"custom_level","scene":32,"test_play":false' 10 || fail "Play did not start the saved level"
sleep 1.0
for target in "640 300" "200 250" "1080 250" "640 200"; do
  # shellcheck disable=SC2086
  click_at $target
  wait_for '"event":"result"' 8 && break
done
wait_for '"event":"result"' 1 || fail "the play of the saved level did not end"
stop_game

saved=$(python3 - "$WORK/data/orcpass.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
kv = dict(db.execute("SELECT key, value FROM kv"))
print(kv.get("maxClearedLv", 0), kv.get("GoldAmount", 0))
PY
)
[[ $saved == "0 0" ]] || fail "a custom level's play changed the save: maxClearedLv, gold = $saved"
echo "PASS"
