#!/usr/bin/env bash
# Focus moving to another window pauses a running play (the game's focus-lost hook), the way
# a phone pauses when the app goes to the background. Before the play starts nothing pauses.
source "$2/tests/e2e/window_common.bash" "$@"
command -v xmessage >/dev/null || { echo "SKIP: xmessage (x11-utils) is not installed"; exit 0; }

start_game --level 1
xdotool windowfocus --sync "$WID"

# Another window takes the focus before the first touch: no play runs, so no pause.
xmessage -geometry 200x60+1000+600 "elsewhere" &
OTHER_PID=$!
OTHER=$(timeout 10 xdotool search --sync --onlyvisible --class Xmessage | head -n 1) || fail "no second window"
xdotool windowfocus --sync "$OTHER"
sleep 0.5
if grep -q '"event":"paused"' "$WORK/events.jsonl"; then fail "paused before the play started"; fi

# Back to the game, start the play, then lose the focus again.
xdotool windowfocus --sync "$WID"
click_at 640 330
wait_for_event play_started 5 || fail "the tap did not start the play"
sleep 0.5
xdotool windowfocus --sync "$OTHER"
wait_for_event paused 5 || fail "losing the focus did not pause the play"
kill "$OTHER_PID" 2>/dev/null || true
stop_game
[[ $(grep -c '"event":"paused"' "$WORK/events.jsonl") -eq 1 ]] || fail "expected exactly one pause"
echo "PASS"
