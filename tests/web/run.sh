#!/usr/bin/env bash
# The browser version's tests (ctest label "web"): installs the pinned puppeteer-core once, then
# drives headless Debian chromium against the page that scripts/web built.
# Usage: run.sh <source dir> <page dir> <screenshot dir>
set -euo pipefail
src=$1
page=$2
shots=$3
if [[ ! -f $page/game.wasm ]]; then
  echo "FAIL: $page has no built page; run scripts/web --build first (scripts/test does)" >&2
  exit 1
fi
here=$src/tests/web
# Reinstalled only when the lock file changes.
if [[ ! -f $here/node_modules/.orc-lock ]] || ! cmp -s "$here/package-lock.json" "$here/node_modules/.orc-lock"; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$here/node_modules/.orc-lock"
fi
cd "$here"
exec node browser.test.js "$page" "$src" "$shots"
