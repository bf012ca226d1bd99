#!/usr/bin/env bash
# Draws the page's icon at SIZE pixels: a ball on a striped pitch. Usage: make_icon.sh SIZE OUT.png
set -euo pipefail
s=$1
out=$2
r=$((s * 30 / 100))
c=$((s / 2))
stripe=$((s / 6))
draw=()
for ((y = 0; y < s; y += 2 * stripe)); do
  draw+=(-draw "rectangle 0,$y $s,$((y + stripe - 1))")
done
convert -size "${s}x${s}" xc:'#2f8f3a' -fill '#287a32' "${draw[@]}" \
  -fill none -stroke white -strokewidth $((s / 40 + 1)) -draw "circle $c,$c $c,$((c - s * 42 / 100))" \
  -fill white -stroke '#202020' -strokewidth $((s / 60 + 1)) -draw "circle $c,$c $c,$((c - r))" \
  -fill '#202020' -stroke none -draw "circle $c,$c $c,$((c - r * 35 / 100))" \
  -strip "PNG32:$out"
