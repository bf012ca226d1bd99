# Shared set-up of the windowed end-to-end tests (sourced; not a test itself).
# Usage in a test: source "$2/tests/e2e/window_common.bash" "$@"
# Re-runs the calling test inside a fresh Xvfb (1280x720, Mesa llvmpipe) unless it already is.
set -euo pipefail

ORCPASS=${1:?orcpass binary}
SRC=${2:?source dir}

if [[ -z "${ORC_E2E_IN_XVFB:-}" ]]; then
  for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup)"; exit 0; }
  done
  # A test of a tall window sets ORC_E2E_SCREEN (say 720x1280x24) first.
  source "$SRC/tests/e2e/own_xvfb.bash"
  status=0
  ORC_E2E_IN_XVFB=1 in_own_xvfb "${ORC_E2E_SCREEN:-1280x720x24}" bash "$0" "$@" || status=$?
  if ((status == 125)); then
    echo "FAIL: Xvfb did not start"
    exit 1
  fi
  exit "$status"
fi

export SDL_AUDIODRIVER=dummy
# Sanitizer builds only: SDL 2.26 never shuts libdbus down, and the blocks it keeps are reported
# with stacks that cannot be unwound through the system libraries, so no suppression matches
# them. Leaks of our own code are caught by the unit and headless tests.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# No session bus here, and SDL's X11 video asks D-Bus at start: libdbus would fork dbus-launch.
# Under ASan that child could spin for ever on an allocator lock that the daily proof's thread held
# at the fork (GCC 12's sanitizer runtime does not make its locks safe across fork). A bus address
# that answers nothing keeps D-Bus from starting one.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$(mktemp -u)"
WORK=$(mktemp -d)
GAME_PID=
cleanup() {
  if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [[ -f "$WORK/events.jsonl" ]]; then echo "--- events"; cat "$WORK/events.jsonl"; fi
  if [[ -f "$WORK/game.log" ]]; then echo "--- game output"; tail -n 30 "$WORK/game.log"; fi
  exit 1
}

# Starts the game in the background (extra flags as arguments) and waits for its window.
start_game() {
  "$ORCPASS" --data-dir "$WORK/data" --events "$WORK/events.jsonl" --frames 1000000 "$@" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^orcpass$' | head -n 1) || fail "no game window"
  [[ -n "$WID" ]] || fail "no game window"
  # The game says when its loop takes input (its shaders built, the scene laid out): a loaded
  # machine's start can take longer than any fixed wait.
  wait_for_event window_ready 60 || fail "the game's window never became ready"
  sleep 0.2
}

# wait_for_event NAME SECONDS: true once the events file holds that event.
wait_for_event() {
  local name=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    if [[ -f "$WORK/events.jsonl" ]] && grep -q "\"event\":\"$name\"" "$WORK/events.jsonl"; then return 0; fi
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Ends the game the way a closed window would (SDL turns SIGTERM into a quit) and checks it
# left cleanly.
stop_game() {
  kill -TERM "$GAME_PID" 2>/dev/null || true
  local rc=0
  wait "$GAME_PID" || rc=$?
  GAME_PID=
  [[ $rc -eq 0 ]] || fail "the game exited with $rc"
}

# Window-relative pointer actions through the real X server.
mouse_to() { xdotool mousemove --window "$WID" "$1" "$2"; }
mouse_down() { xdotool mousedown 1; }
mouse_up() { xdotool mouseup 1; }
# drag_through "X Y" "X Y" ...: presses at the first point, moves through the others a step every
# 0.05 s, holds 0.2 s and lets go, as a finger or mouse aiming a pass does.
drag_through() {
  local p
  # shellcheck disable=SC2086  # each point is two words
  mouse_to $1
  shift
  mouse_down
  for p in "$@"; do
    sleep 0.05
    # shellcheck disable=SC2086
    mouse_to $p
  done
  sleep 0.2
  mouse_up
}
click_at() {
  mouse_to "$1" "$2"
  sleep 0.1
  mouse_down
  sleep 0.15
  mouse_up
}
