#!/usr/bin/env bash
# Proves every level of the content at a human pace (tovarin-levels --check), in JOBS
# processes side by side, and sums up: levels won, and the share of its time the bot used
# per range of levels. Exit status 1 when a level is refused.
#   scripts/check_levels.sh [BUILD_DIR]     (JOBS, default 4)
set -euo pipefail
build=${1:-build}
jobs=${JOBS:-4}
here=$(cd "$(dirname "$0")/.." && pwd)
count=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["levels"]))' "$here/content/levels.json")
out="$build/levels-check"
rm -rf "$out" && mkdir -p "$out"
per=$(( (count + jobs - 1) / jobs ))
status=0
for ((first = 1; first <= count; first += per)); do
  last=$(( first + per - 1 < count ? first + per - 1 : count ))
  "$build/bin/tovarin-levels" --check --levels "$first-$last" --report "$out/$(printf %04d "$first").jsonl" \
    2> "$out/$(printf %04d "$first").log" &
done
for job in $(jobs -p); do wait "$job" || status=1; done
cat "$out"/*.log >&2
cat "$out"/*.jsonl > "$out/report.jsonl"
python3 - "$out/report.jsonl" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
won = [r for r in rows if r["won"] and 0.40 <= r["used"] <= 0.85]
print(f"check_levels: {len(won)} of {len(rows)} levels won at a human pace within the rules")
for first in range(1, len(rows) + 1, 40):
    part = [r["used"] for r in rows if first <= r["level"] < first + 40]
    print(f"  levels {first}-{first + len(part) - 1}: time used {min(part):.0%} to {max(part):.0%}, mean {sum(part) / len(part):.0%}")
PY
exit $status
