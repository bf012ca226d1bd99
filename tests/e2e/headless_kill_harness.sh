#!/usr/bin/env bash
# SIGKILL at random moments of gold-earning plays never sets stored progress back and never
# leaves a save that fails integrity_check (tests/e2e/kill_harness.py). CI runs 50 trials; for a
# long run: python3 tests/e2e/kill_harness.py build/debug/orcpass . --trials 1000 --levels 29
# Usage: headless_kill_harness.sh <orcpass> <source dir>
set -euo pipefail
exec python3 "$2/tests/e2e/kill_harness.py" "$1" "$2" --trials 50
