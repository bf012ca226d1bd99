#!/usr/bin/env bash
# The layout check catches a fault planted in a real screen: the settings screen passes as it
# is, and fails, naming the control, once a label is made too long for its button or two
# controls are moved onto each other, at each shape and text size asked for.
# Usage: layout_check_plants.sh <orcpass> <source dir>
set -uo pipefail
bin=$1
src=$2
tool="$(dirname "$bin")/tools/lookbook/lookbook"
export SDL_AUDIODRIVER=dummy
fails=0

check() {
  "$tool" --check-layout "$src/tools/lookbook/shots.txt" --only settings --size 1280x720 --size 844x390 \
    --text both "$@" 2>/dev/null
}

if ! out=$(check); then
  echo "FAIL: the settings screen does not pass unplanted:"
  echo "$out"
  exit 1
fi

# plant | a fault line (extended regex; @R is a rectangle) | how many lines (shapes x text sizes)
cases=(
  '--plant-text SettingsBackBtn=Back_to_the_main_menu_and_then_some|SettingsBackBtn/Label @R text wider than its box @R|4'
  '--plant-move ColourSafeToggle=SoundToggle|SoundToggle/Switch @R overlaps ColourSafeToggle/Switch @R$|4'
  '--plant-move LargeTextToggle=SettingsBackBtn|LargeTextToggle/Switch @R overlaps SettingsBackBtn @R$|4'
)
for c in "${cases[@]}"; do
  IFS='|' read -r plant want count <<<"$c"
  # shellcheck disable=SC2086  # the plant is two words
  out=$(check $plant)
  rc=$?
  got=$(grep -cE "${want//@R/\\[[^]]*\\]}" <<<"$out")
  if [[ $rc -ne 1 || $got -ne $count ]]; then
    echo "FAIL: $plant: exit $rc, $got of $count lines with \"$want\":"
    echo "$out"
    fails=$((fails + 1))
  else
    echo "ok: $plant"
  fi
done
# Each fault line names the screen, the shape and the text size.
out=$(check --plant-move ColourSafeToggle=SoundToggle)
for want in 'settings at 1280x720, normal text:' 'settings at 844x390, larger text:'; do
  [[ $out == *"$want"* ]] || {
    echo "FAIL: no line with \"$want\":"
    echo "$out"
    fails=$((fails + 1))
  }
done
((fails == 0)) && echo PASS
exit $((fails > 0))
