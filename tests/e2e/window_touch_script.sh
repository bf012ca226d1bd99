#!/usr/bin/env bash
# The touch path in a real window: `--touch --script` feeds a finger that drags ahead and lifts;
# the kick is received. A mouse click meanwhile must not count (mouse -> touch stays off).
source "$2/tests/e2e/window_common.bash" "$@"

cat >"$WORK/touch.txt" <<'SCRIPT'
# time  finger phase  pitch x z
1.00 touch 11 began pitch 0 6
1.10 touch 11 moved pitch -2 12
1.20 touch 11 moved pitch -4 18
1.30 touch 11 moved pitch -5 22
1.60 touch 11 ended pitch -5 22
SCRIPT
start_game --level 1 --touch --script "$WORK/touch.txt"
wait_for_event kick 10 || fail "no kick from the scripted touch"
kicks_before=$(grep -c '"event":"kick"' "$WORK/events.jsonl")
wait_for_event pass_received 15 || fail "the touch pass was not received"
# On the touch path the real mouse is not a finger: a click on the pitch makes no kick.
sleep 1
click_at 700 330
sleep 2
stop_game
kicks_after=$(grep -c '"event":"kick"' "$WORK/events.jsonl")
[[ $kicks_after -eq $kicks_before ]] || fail "a mouse click kicked on the touch path ($kicks_before -> $kicks_after kicks)"
echo "PASS"
