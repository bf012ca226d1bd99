#!/usr/bin/env bash
# The daily level: every day of a week is made and proven clearable by the level checker (the
# same code the game runs before it offers a day's level), two runs make the same level file
# bytes, and `orcpass --daily` plays the day's level: its proving play scores there, its score
# goes to the day's board and no level progress is stored. A bad date is refused.
# Usage: daily_level.sh <orcpass> <source dir>
set -euo pipefail
bin=$1
check=$(dirname "$bin")/tools/levelcheck/levelcheck
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 4)) && jobs=4

# A week, Monday to Sunday: each day proven (exit 0) with no fallback.
"$check" --daily 2026-12-21 2026-12-27 --jobs "$jobs" --write-daily "$work/a" | tee "$work/week.txt"
grep -q '^daily: 7 days checked, [0-9]* levels made again, 0 fallbacks' "$work/week.txt"
# Another process, the easiest and the hardest day: the same bytes.
"$check" --daily 2026-12-21 2026-12-21 --write-daily "$work/b" >/dev/null
"$check" --daily 2026-12-27 2026-12-27 --write-daily "$work/b" >/dev/null
for day in 2026-12-21 2026-12-27; do
  cmp "$work/a/daily-$day.json" "$work/b/daily-$day.json"
  cmp "$work/a/daily-$day.script" "$work/b/daily-$day.script"
done

# The game plays Wednesday's level with its proving play.
day=2026-12-23
seed=$(sed -n '1s/.*, seed \([0-9]*\)$/\1/p' "$work/a/daily-$day.script")
"$bin" --headless --mute --daily "$day" --seed "$seed" --script "$work/a/daily-$day.script" \
  --events "$work/daily.jsonl" --data-dir "$work/save"
python3 - "$work" "$day" <<'PY'
import json, sqlite3, sys
work, day = sys.argv[1], sys.argv[2]
level = json.load(open(f"{work}/a/daily-{day}.json"))
events = [json.loads(l) for l in open(f"{work}/daily.jsonl")]
assert events[0]["event"] == "scene_loaded" and events[0]["level"] == level["lvNum"], events[0]
result = [e for e in events if e["event"] == "result"]
assert result and result[0]["end"] == "Goalin", result
db = sqlite3.connect(f"{work}/save/orcpass.sqlite")
kv = {k: v for k, _, v in db.execute("select * from kv")}
boards = {b: s for b, s, _ in db.execute("select * from scores")}
print("save:", kv, "boards:", boards)
assert "maxClearedLv" not in kv and "Best_Score" not in kv, "a daily play stores no level progress"
assert kv.get("GoldAmount") == result[0]["gained_gold"], kv
daily = [b for b in boards if b.endswith(f"/daily/{day}")]
assert daily and boards[daily[0]] == result[0]["score"], boards
PY

# Bad dates and a daily with a level are refused, naming the flag.
for bad in "--daily 2026-02-30" "--daily 26-12-24" "--daily 2026-12-24 --level 3"; do
  status=0
  # shellcheck disable=SC2086
  "$bin" --headless $bad --data-dir "$work/bad" 2>"$work/err.txt" || status=$?
  if ((status != 2)) || ! grep -q -- '--daily' "$work/err.txt"; then
    echo "FAIL: orcpass $bad: exit $status, $(cat "$work/err.txt")" >&2
    exit 1
  fi
done
echo "ok"
