#!/usr/bin/env bash
# Takes every picture of the look book: each screen and state of the game at 1280x720, 720x1280
# and 480x320, by driving the real game (tools/lookbook: a fresh save, scripted input and clicks
# on named controls, a fixed frame time), and writes the PNGs and an index page.
#   bash tools/lookbook/lookbook.sh [BUILD_DIR [OUT_DIR]]     (defaults: build/debug docs/lookbook)
# Runs inside its own Xvfb when there is no display.
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$src/build/debug}
out=${2:-$src/docs/lookbook}
tool="$build/tools/lookbook/lookbook"
[[ -x $tool ]] || { echo "lookbook: no $tool (build the tree first)" >&2; exit 2; }
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1280x24" bash "$0" "$build" "$out"
fi
export SDL_AUDIODRIVER=dummy
mkdir -p "$out"
data="$src/tests/e2e/data/events"
here="$src/tools/lookbook"

# name | what it shows | the tool's flags (shots.txt, shared with the layout check)
shots=()
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  line=${line//@HERE@/$here}
  line=${line//@EVENTS@/$data}
  shots+=("$line")
done <"$here/shots.txt"
sizes=(1280x720 720x1280 480x320)
[[ -n "${LOOKBOOK_SIZES:-}" ]] && read -r -a sizes <<<"$LOOKBOOK_SIZES"

# Each shot is its own run of the game; a few run side by side (LOOKBOOK_JOBS, default 2).
jobs=${LOOKBOOK_JOBS:-2}
logs=$(mktemp -d)
shoot() {
  local name=$1 size=$2 flags=$3
  # shellcheck disable=SC2086  # the flags are words
  if ! "$tool" --size "$size" --out "$out/$name-$size.png" $flags >"$logs/$name-$size.log" 2>&1; then
    {
      echo "lookbook: $name at $size failed:"
      cat "$logs/$name-$size.log"
    } >&2
    return 1
  fi
}
# The daily entry's proven level, as a former run of the game would have kept it.
dailyCache=$(mktemp -d)
"$build/tools/levelcheck/levelcheck" --daily 2026-12-28 2026-12-28 --write-daily "$dailyCache" >/dev/null
status=0
running=0
for entry in "${shots[@]}"; do
  IFS='|' read -r name _ flags <<<"$entry"
  flags=${flags//@DAILY_CACHE@/$dailyCache}
  for size in "${sizes[@]}"; do
    shoot "$name" "$size" "$flags" &
    if ((++running >= jobs)); then
      wait -n || status=1
      ((running--))
    fi
  done
done
while ((running > 0)); do
  wait -n || status=1
  ((running--))
done
rm -rf "$logs" "$dailyCache"

# The effects showcase, each animation a third of the way through.
showcase="$build/tools/effects_showcase/effects_showcase"
effects=(jump explosion coin powerup gameover laser)
for k in 1 2 3 4 5 6; do
  if ! "$showcase" --size 1280x720 --play "$k@0.1" --frames 30 --screenshot "$out/fx-${effects[$((k - 1))]}-1280x720.png" >/dev/null 2>&1; then
    echo "lookbook: the effects showcase failed for key $k" >&2
    status=1
  fi
done

{
  echo "# Look book"
  echo
  echo "Every screen and state of the game at three screen shapes, taken from the real game by"
  echo "\`tools/lookbook/lookbook.sh\` (scripted input and clicks, a fixed frame time). Run it again"
  echo "after changing a menu, a dialog or the play screen, and look at what changed."
  echo
  printf '| State |'
  printf ' %s |' "${sizes[@]}"
  echo
  printf '|---|'
  for _ in "${sizes[@]}"; do printf -- '---|'; done
  echo
  for entry in "${shots[@]}"; do
    IFS='|' read -r name what _ <<<"$entry"
    printf '| %s |' "$what"
    for size in "${sizes[@]}"; do printf ' ![%s %s](%s-%s.png) |' "$name" "$size" "$name" "$size"; done
    echo
  done
  echo
  echo "## Effects showcase"
  echo
  echo "\`tools/effects_showcase\`: the number keys 1 to 6 play these, each with its sound."
  echo
  echo "| Key | 1280x720 |"
  echo "|---|---|"
  for k in 1 2 3 4 5 6; do
    name=${effects[$((k - 1))]}
    echo "| $k $name | ![fx $name](fx-$name-1280x720.png) |"
  done
} >"$out/README.md"
exit $status
