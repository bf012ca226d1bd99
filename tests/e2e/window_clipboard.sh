#!/usr/bin/env bash
# Copy and Paste code go through the desktop's own clipboard (SDL's, on the X server): a level's
# "Copy code" in My levels can be read by another program (xclip), and a code another program
# put there is imported by "Paste code" as a level of its own. Real mouse events throughout.
source "$2/tests/e2e/window_common.bash" "$@"
command -v xclip >/dev/null || { echo "SKIP: xclip is not installed (scripts/setup)"; exit 0; }

wait_for() {  # wait_for LINE-PATTERN SECONDS
  local pattern=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -q -- "$pattern" "$WORK/events.jsonl" 2>/dev/null && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

mkdir -p "$WORK/data/levels"
cp "$SRC/content/levels/level03.json" "$WORK/data/levels/Mine.json"
mine=$("$ORCPASS" --print-level-code "$WORK/data/levels/Mine.json")
other=$("$ORCPASS" --print-level-code "$SRC/content/levels/level07.json")
[[ $mine == L1.* && $other == L1.* && $mine != "$other" ]] || fail "no level codes to work with"

start_game
# My levels, top right; pressed again if a loaded machine had not yet drawn home when it came.
for try in 1 2 3; do
  click_at 1120 64
  wait_for '"event":"my_levels","levels":1' 5 && break
done
wait_for '"event":"my_levels","levels":1' 1 || fail "My levels did not list the level"
click_at 738 144  # Share on its row
wait_for '"event":"share","kind":"level"' 10 || fail "Share did not open"
click_at 414 641  # Copy code
wait_for '"event":"clipboard","action":"copy","ok":true' 10 || fail "Copy code did not copy"
got=$(timeout 10 xclip -o -selection clipboard -t UTF8_STRING) || fail "nothing on the X clipboard"
[[ $got == "$mine" ]] || fail "the clipboard holds \"$got\", not the level's code"

# Another program's copy: xclip keeps serving it until the game takes the clipboard over.
printf "%s" "$other" | timeout 60 xclip -selection clipboard -t UTF8_STRING &
XCLIP_PID=$!
sleep 0.5
click_at 864 641  # Close
sleep 0.3
click_at 922 69   # Paste code
for ((i = 0; i < 100; i++)); do
  (($(find "$WORK/data/levels" -name '*.json' | wc -l) == 2)) && break
  sleep 0.1
done
(($(find "$WORK/data/levels" -name '*.json' | wc -l) == 2)) || fail "Paste code did not add the copied level"
stop_game
kill "$XCLIP_PID" 2>/dev/null || true
wait "$XCLIP_PID" 2>/dev/null || true
added=$(find "$WORK/data/levels" -name '*.json' ! -name Mine.json | head -n 1)
[[ $("$ORCPASS" --print-level-code "$added") == "$other" ]] || fail "the pasted level is not the copied one"
echo "PASS"
