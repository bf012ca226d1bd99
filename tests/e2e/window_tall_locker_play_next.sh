#!/usr/bin/env bash
# A tall phone-shaped window (720x1280) driven by real mouse clicks through the X server: from the
# home screen into the locker, where the first visit's advert pays 1000 gold and a pair of shorts
# is bought and worn; back home, a tap on level 1 on the map and PLAY; a kick ends the play, and the result
# dialog's Next (level 1 was cleared before) goes on to level 2. The save keeps the purchase.
ORC_E2E_SCREEN=720x1280x24
source "$2/tests/e2e/window_common.bash" "$@"

# Level 1 cleared beforehand (its known clearing play), so the result offers Next.
"$ORCPASS" --headless --mute --level 1 --seed 1 --data-dir "$WORK/data" \
  --script "$SRC/tests/e2e/data/events/level01.script" --events "$WORK/clear.jsonl" >"$WORK/clear.log" 2>&1 ||
  fail "the headless clearing play failed"
grep -q '"end":"Goalin"' "$WORK/clear.jsonl" || fail "level 1 was not cleared beforehand"

export ORCPASS_AD_SHOW_SECONDS=1.5
start_game --size 720x1280
grep -q '"event":"scene_loaded","scene":0' "$WORK/events.jsonl" || fail "the game did not open on the home screen"

# Window pixels of the controls in the tall layout.
click_at 225 1077  # Locker
sleep 1.2          # the advert asked for on opening loads meanwhile
click_at 360 1183  # AD +1000
sleep 2.5          # shown, paid, closed
click_at 491 639   # the Shorts tab
sleep 0.4
click_at 651 753   # > : the next pair of shorts (200 gold)
sleep 0.4
click_at 448 1062  # Buy
sleep 0.4
click_at 128 1062  # Back
sleep 0.5
click_at 360 816   # level 1 on the map (level 2, the next, is chosen; the map starts at level 1)
sleep 0.3
click_at 360 956   # PLAY
for ((i = 0; i < 60; i++)); do
  grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" && break
  sleep 0.1
done
grep -q '"event":"scene_loaded","scene":2,"level":1' "$WORK/events.jsonl" || fail "PLAY did not start level 1"
sleep 0.5

# Kicks past the far corners of the pitch until the play ends (over a line, or taken by an orc).
for target in "8 118" "712 118" "40 450" "680 450"; do
  # shellcheck disable=SC2086
  click_at $target
  wait_for_event result 8 && break
done
grep -q '"event":"result"' "$WORK/events.jsonl" || fail "the play did not end"
sleep 0.8          # the dialog pops in
click_at 360 838   # Next, in the middle of three
for ((i = 0; i < 60; i++)); do
  grep -q '"event":"scene_loaded","scene":3,"level":2' "$WORK/events.jsonl" && break
  sleep 0.1
done
grep -q '"event":"scene_loaded","scene":3,"level":2' "$WORK/events.jsonl" || fail "Next did not go on to level 2"
stop_game

saved=$(python3 - "$WORK/data/orcpass.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
kv = dict(db.execute("SELECT key, value FROM kv"))
print(kv.get("u_101"), kv.get("SELECTED_BOTTUMUKEY"), kv.get("GoldAmount"))
PY
)
[[ $saved == "1 101 800" ]] || fail "the save holds u_101, worn bottom, gold = $saved (want 1 101 800)"
echo "PASS"
