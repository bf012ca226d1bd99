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

# name | what it shows | the tool's flags
shots=(
  "home|Home screen, a fresh save|--seconds 0.5"
  "settings|Settings: the sound and music switches|--click SettingsBtn@0.3 --seconds 0.8"
  "locker-worn|Locker, shirts: the shirt worn now|--gold 450 --own 1 --wear 1 --click LockerBtn@0.3 --seconds 1.3"
  "locker-owned|Locker, shirts: an owned shirt, not worn|--gold 450 --own 1 --wear 1 --click LockerBtn@0.3 --click Uniform_0@0.9 --seconds 1.7"
  "locker-too-dear|Locker, shirts: one the gold does not reach|--gold 450 --own 1 --wear 1 --click LockerBtn@0.3 --click RightArrow@0.9 --seconds 1.7"
  "locker-shorts|Locker, shorts: one to buy|--gold 450 --click LockerBtn@0.3 --click SelectBottom@0.9 --click RightArrow@1.2 --seconds 2.0"
  "locker-bought|Locker, shorts: just bought and worn|--gold 450 --click LockerBtn@0.3 --click SelectBottom@0.9 --click RightArrow@1.2 --click UnlockBtn@1.8 --seconds 2.5"
  "advert|The rewarded advert on screen|--click LockerBtn@0.3 --click RewardAdBtn@1.2 --seconds 2.2"
  "leaderboard|The leaderboard|--scores --click RankBtn@0.4 --seconds 0.9"
  "no-opener|Rate on a desktop with no link opener|--no-opener --click RateBtn@0.4 --seconds 0.9"
  "loading|The loading screen|--click PlayBtn@0.3 --seconds 0.95"
  "play-start|Level 2 before the first touch|--level 2 --seconds 0.6"
  "first-meeting|First meeting: the field orc's card over level 4, a fresh save|--level 4 --seconds 0.6"
  "first-meeting-large|First meeting, Larger text: the round keeper's card (level 6)|--level 6 --setting LargeText=1 --seconds 0.6"
  "aim|Aiming: a finger held on the pitch|--level 2 --script $here/aim.script --seconds 0.9"
  "pass|A pass received (level 1)|--level 1 --script $data/level01.script --seconds 1.2"
  "goal|A goal (level 2)|--level 2 --script $data/level02.script --seconds 3.1"
  "result-goal|Result after a goal|--level 2 --script $data/level02.script --seconds 4.6"
  "out|The ball over the line (level 1)|--level 1 --script $here/out.script --seconds 1.6"
  "result-out|Result after the ball went out|--level 1 --script $here/out.script --seconds 3.1"
  "lost|The ball taken by an orc (level 30)|--level 30 --seed 3 --script $data/lost30.script --seconds 1.0"
  "result-lost|Result after the ball was lost|--level 30 --seed 3 --script $data/lost30.script --seconds 2.5"
  "pause|Paused in the middle of a play|--level 2 --script $data/level02.script --click PauseBtn@1.0 --seconds 1.5"
  "editor|The level editor: a field orc dragged in and chosen|--click MyLevelsBtn@0.3 --click NewLevelBtn@0.7 --click AddOppUnit1CS@1.1 --seconds 1.6"
  "editor-check|The editor's Check: its verdict|--hold-for-check --click MyLevelsBtn@0.3 --click NewLevelBtn@0.7 --click CheckBtn@1.1 --seconds 1.6"
  "my-levels|My levels: a level saved after its check|--hold-for-check --click MyLevelsBtn@0.3 --click NewLevelBtn@0.7 --click CheckBtn@1.1 --click CloseCheckBtn@1.5 --click SaveBtn@1.8 --click EditHomeBtn@2.1 --seconds 3.4"
  "share-level|My levels: Share, the level's code, link and QR code|--hold-for-check --click MyLevelsBtn@0.3 --click NewLevelBtn@0.7 --click AddOppUnit1CS@1.1 --click SaveBtn@1.4 --click EditHomeBtn@1.7 --click MyLevelShare0@2.9 --seconds 3.3"
  "editor-share|The editor's Share|--click MyLevelsBtn@0.3 --click NewLevelBtn@0.7 --click AddOppUnit1CS@1.1 --click EditShareBtn@1.4 --seconds 1.8"
  "focus-home|Keys: the first key shows the focus on Play|--script $here/keys-home.script --seconds 0.6"
  "focus-level|Keys: five levels cleared, the focus on the level's down arrow|--cleared 5 --script $here/keys-level.script --seconds 0.9"
  "focus-settings|Keys: settings, both accessibility switches on, the focus on Colour-safe|--setting ColourSafe=1 --setting LargeText=1 --click SettingsBtn@0.3 --script $here/keys-settings.script --seconds 1.2"
  "focus-locker|Keys: the locker, the focus on its first control|--click LockerBtn@0.3 --script $here/keys-locker.script --seconds 1.5"
  "focus-pause|Keys: Escape paused the play, the focus on Resume|--level 2 --script $here/keys-pause.script --seconds 1.5"
  "focus-result|Keys: the result dialog, the focus on Next|--level 2 --script $here/keys-result.script --seconds 5.0"
  "keys-aim|Keys: the aim point moved by the arrow keys (level 2)|--level 2 --script $here/keys-aim.script --seconds 1.2"
  "colour-safe|Colour-safe: team discs, orc diamonds (level 12)|--level 12 --setting ColourSafe=1 --script $here/keys-aim.script --seconds 1.2"
  "large-text|Larger text on the home screen|--setting LargeText=1 --seconds 0.5"
  "daily-checking|The daily entry while its level is being proven (a Sunday, the hardest day)|--today 2026-12-27 --seconds 0.5"
  "daily-ready|The daily entry once its level is proven|--today 2026-12-28 --daily-cache DAILY_CACHE --script $here/keys-daily.script --seconds 0.9"
)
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
  flags=${flags//DAILY_CACHE/$dailyCache}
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
