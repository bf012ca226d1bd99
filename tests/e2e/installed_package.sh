#!/usr/bin/env bash
# The .deb, as a player would get it: CPack builds it from this build tree, it is unpacked into a
# scratch root without root rights (dpkg -x), its desktop entry and icons are checked, and the
# installed binary plays level 1's known clearing play from its own share/orcpass, giving the
# recorded events byte for byte. An installed copy must never read the source tree: with a level
# taken out of the installed content, the level does not load, although the source tree has it.
# Usage: installed_package.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
src=$2
build=$(cd "$(dirname "$bin")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset ORCPASS_CONTENT_DIR

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.out" 2>&1 || {
  cat "$work/cpack.out" >&2
  exit 1
}
deb=$(ls "$work"/pkg/orcpass_*.deb)

# The libraries Debian 12 must bring along: the linked ones and what is loaded or read at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet3.24 libsqlite3-0 libgl1 fonts-dejavu-core \
  fonts-nanum; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || { echo "FAIL: Depends lacks $p" >&2; exit 1; }
done

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
desktop-file-validate "$usr/share/applications/orcpass.desktop"
grep -qx 'Exec=orcpass' "$usr/share/applications/orcpass.desktop"
python3 - "$usr/share/icons/hicolor" <<'PY'
import struct, sys
for size in (48, 128, 256):
    path = f"{sys.argv[1]}/{size}x{size}/apps/orcpass.png"
    head = open(path, "rb").read(33)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    w, h = struct.unpack(">II", head[16:24])
    assert (w, h) == (size, size), f"{path}: {w}x{h}"
PY
for f in levels/level01.json levels/level30.json uniforms.json config/platform.json SOUND/LvMusic1.ogg \
  "SOUND/Choose your Team.ogg"; do
  [[ -f $usr/share/orcpass/$f ]] || { echo "FAIL: $f is not installed" >&2; exit 1; }
done

# Level 1's known play, from the installed binary.
data=$src/tests/e2e/data/events
seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$data/level01.script")
"$usr/bin/orcpass" --headless --level 1 --seed "$seed" --script "$data/level01.script" \
  --events "$work/level01.jsonl" --data-dir "$work/save" 2>"$work/err.txt"
if [[ -s $work/err.txt ]]; then
  echo "FAIL: the installed game wrote warnings:" >&2
  cat "$work/err.txt" >&2
  exit 1
fi
cmp "$work/level01.jsonl" "$data/level01.jsonl"

# The same tree moved elsewhere, without level 1: the source tree must not stand in for it.
cp -a "$usr" "$work/moved"
rm "$work/moved/share/orcpass/levels/level01.json"
status=0
"$work/moved/bin/orcpass" --headless --level 1 --frames 5 --data-dir "$work/save2" 2>"$work/err2.txt" || status=$?
if ((status != 2)) || ! grep -q 'levels/level01.json' "$work/err2.txt"; then
  echo "FAIL: without its level 1 the installed copy ran (exit $status): $(cat "$work/err2.txt")" >&2
  exit 1
fi
echo "ok"
