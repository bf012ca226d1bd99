#!/usr/bin/env bash
# The tree is formatted with the root .clang-format (scripts/format): a change that is not fails
# here, so the next person's format run does not rewrite other people's files.
# Usage: format_clean.sh <orcpass> <source dir>
set -euo pipefail
cd "$2"
[[ -d .git || -f .git ]] || { echo "not a git checkout: nothing to check"; exit 0; }
bash scripts/format --check
echo "ok"
