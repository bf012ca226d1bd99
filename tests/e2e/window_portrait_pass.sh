#!/usr/bin/env bash
# Real mouse drags (X events through xdotool) in a portrait 720x1280 window on level 2, aimed at
# what the window draws: a pass to the left team-mate where he stands on screen, which he
# receives, then from him a shot into the goal mouth where it is drawn, which scores and shows
# the GOAL! banner. On a phone held upright the team-mates and the goal are on screen and can be
# aimed at. Every step waits for the game to get there (an event, a settled picture), not for a
# set time.
ORC_E2E_SCREEN=720x1280x24
source "$2/tests/e2e/window_common.bash" "$@"
command -v import >/dev/null || { echo "SKIP: import (ImageMagick) is not installed (scripts/setup)"; exit 0; }
png() { python3 "$SRC/tests/e2e/window_png.py" "$@"; }
# What the window shows now.
grab() { import -window "$WID" -depth 8 "ppm:$1" 2>/dev/null; }
# drag_to "X Y" "X Y": a drag from the first point to the second through four points between.
drag_to() {
  local points
  read -r -a points <<<"$(awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q);
    for (i = 0; i <= 5; i++) printf "%d %d ", p[1] + (q[1] - p[1]) * i / 5, p[2] + (q[2] - p[2]) * i / 5 }')"
  drag_through "${points[0]} ${points[1]}" "${points[2]} ${points[3]}" "${points[4]} ${points[5]}" \
    "${points[6]} ${points[7]}" "${points[8]} ${points[9]}" "${points[10]} ${points[11]}"
}
# settled NAME KIND: grabs until two pictures in a row put the units (mates) or the goal mouth
# (goal) within a few pixels of each other, the camera having come to rest; prints the last find.
settled() {
  local last="" now i
  for ((i = 0; i < 40; i++)); do
    grab "$WORK/$1.ppm" || fail "could not grab the window"
    now=$(png "$2" "$WORK/$1.ppm") || now=""
    if [[ -n $now && -n $last ]] && awk -v a="$last" -v b="$now" 'BEGIN { n = split(a, p); m = split(b, q);
        if (n != m) exit 1; for (i = 1; i <= n; i++) if (p[i] ~ /^[0-9]+$/ && (p[i] - q[i] > 3 || q[i] - p[i] > 3)) exit 1 }'; then
      echo "$now"
      return 0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}

start_game --level 2 --size 720x1280
wait_for_event ball_owned 10 || fail "nobody holds the ball"
mates=$(settled start mates) || fail "the team-mates were not found where the window draws them"
# The camera shows the pitch ahead up to the far stand: the sky is a sliver at the top.
report=$(png sky "$WORK/start.ppm") || fail "too much sky: $report"
holder=$(awk '$3 == "holder" { print $1, $2 }' <<<"$mates")
# The left team-mate: the leftmost unit well ahead of (above) the holder.
hy=${holder#* }
left=$(awk -v hy="$hy" '$3 != "holder" && $2 < hy - 100 { print $1, $2; exit }' <<<"$mates")
[[ -n $holder && -n $left ]] || fail "no holder and left team-mate among: $mates"
drag_to "$holder" "$left"
wait_for_event kick 5 || fail "no kick after the drag to the team-mate at $left"
wait_for_event pass_received 15 || fail "the pass to the team-mate at $left was not received"
grep -q '"event":"pass_received","unit":1' "$WORK/events.jsonl" || fail "the left team-mate did not receive it"

# From him, at the goal mouth where the window now draws it.
mouth=$(settled receiver goal) || fail "no goal mouth found once the camera came to rest"
now=$(png mates "$WORK/receiver.ppm") || fail "the receiver was not found"
from=$(awk '$3 == "holder" { print $1, $2 }' <<<"$now")
[[ -n $from ]] || from="360 900"
drag_to "$from" "$mouth"
wait_for_event goal 10 || fail "the shot at the goal mouth drawn at $mouth did not score"
# The banner pops at the goal and stays until the result dialog opens: pictures grabbed in
# between (as many as the machine manages, looked at afterwards) show it in gold over the pitch.
grabs=0
while ((grabs < 100)) && ! grep -q '"event":"result"' "$WORK/events.jsonl"; do
  grab "$WORK/goal-$grabs.ppm" || fail "could not grab the window"
  grabs=$((grabs + 1))
done
shown=""
for ((i = 0; i < grabs; i++)); do
  if png banner "$WORK/goal-$i.ppm" >/dev/null; then
    shown=yes
    break
  fi
done
((grabs > 0)) || fail "the result came before any picture after the goal"
[[ -n $shown ]] || fail "no GOAL! banner in $grabs pictures between the goal and the result: $(png banner "$WORK/goal-$((grabs - 1)).ppm")"
stop_game
echo "PASS"
