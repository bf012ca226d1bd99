#!/usr/bin/env bash
# The include-order check catches a bad include: each case plants one #include line in a copy of
# engine/ and game/ and expects the check to fail with a line naming the planted file and the
# fault (or, for an include the order allows, to pass). The real tree is never touched.
# Usage: include_order_plants.sh <orcpass, unused> <source dir>
set -uo pipefail
src=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/engine" "$src/game" "$work/"
check="$src/tests/e2e/include_order.sh"
fails=0

# The first source file of a folder: the cases stay true however the folder's files change.
first_in() { find "$work/$1" -maxdepth 1 -name '*.cpp' | sort | head -n 1; }

if ! out=$(bash "$check" - "$work" 2>&1); then
  echo "FAIL: the unplanted copy does not pass:"
  echo "$out"
  exit 1
fi

# folder to plant in | line planted | what the check must say ("" = must pass)
cases=(
  'engine/core|#include "engine/render/camera.h"|core/ may not include render/, which is above it'
  'engine/render|#include "engine/ui/ui.h"|render/ may not include ui/, which is above it'
  'engine/storage|#include "engine/platform/platform.h"|storage/ may not include platform/, which is above it'
  'engine/platform|#include "engine/backend/sdl_library.h"|platform/ may not include backend/, which is above it'
  'engine/physics|#include "engine/audio/audio.h"|physics/ and audio/ stand side by side'
  'engine/input|#include "game/services/data_mr.h"|engine/ includes nothing of game/'
  'engine/ui|#include "../core/log.h"|write project includes from the root'
  'engine/ui|#include "engine/gadgets/gadget.h"|engine/gadgets/ has no place in the folder order'
  'engine/app|#include "engine/core/log.h"|'
  'engine/app|#include <SDL.h>|SDL is reached through engine/backend/ only'
  'engine/render|#include <SDL_opengl.h>|SDL is reached through engine/backend/ only'
  'game/app|#include "SDL_mixer.h"|SDL is reached through engine/backend/ only'
  'engine/backend|#include <SDL.h>|'
  'game/services|#include "game/match/ball.h"|services/ may not include match/, which is above it'
  'game/playscreen|#include "game/meta/home_menu.h"|playscreen/ and meta/ stand side by side'
  'game/match|#include "game/units/unit_a.h"|'
  'game/units|#include "game/main.cpp"|nothing includes the files right under game/'
)

for c in "${cases[@]}"; do
  IFS='|' read -r folder line want <<<"$c"
  file=$(first_in "$folder")
  if [[ -z $file ]]; then
    echo "FAIL: no source file in $folder to plant in"
    fails=$((fails + 1))
    continue
  fi
  cp "$file" "$work/saved"
  printf '%s\n' "$line" >>"$file"
  out=$(bash "$check" - "$work" 2>&1)
  rc=$?
  planted=${file#"$work"/}
  if [[ -z $want ]]; then
    if [[ $rc -ne 0 ]]; then
      echo "FAIL: $line in $planted is allowed, but the check refused it:"
      echo "$out"
      fails=$((fails + 1))
    fi
  elif [[ $rc -eq 0 ]]; then
    echo "FAIL: $line in $planted passed the check"
    fails=$((fails + 1))
  elif ! grep -qF "$planted:" <<<"$out" || ! grep -qF "$want" <<<"$out"; then
    echo "FAIL: $line in $planted: expected a line naming $planted and \"$want\", got:"
    echo "$out"
    fails=$((fails + 1))
  fi
  cp "$work/saved" "$file"
done

[[ $fails -eq 0 ]] || { echo "$fails case(s) failed"; exit 1; }
echo "all ${#cases[@]} planted includes judged as expected"
