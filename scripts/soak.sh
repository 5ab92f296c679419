#!/usr/bin/env bash
# Soak: the bot plays LEVELS levels headless in the sanitizer build (address and undefined
# behaviour), and the game is killed (SIGKILL) at random moments and started again on the
# same data folder. After every kill the stored progress is read back and checked:
#   - it only moves forward: the coins never go down, and never fall behind the 100 a won
#     level pays for each win the game had reported before it was killed;
#   - the level and the progress bar moved together (the bar is 0.12 + 0.024 x level);
#   - nothing was set aside as damaged;
#   - no run ended with a sanitizer report (any exit other than the kill's).
#
#   scripts/soak.sh [LEVELS] [SEED]      (default 200 levels; SEED picks the kill moments)
#
# Prints one line per run and the totals; exit status 1 on the first failed check.
set -euo pipefail
cd "$(dirname "$0")/.."

LEVELS=${1:-200}
SEED=${2:-1}
JOBS=${JOBS:-4}
make build-asan JOBS="$JOBS" > /dev/null
GAME=build-asan/bin/tovarin
SIM=build-asan/bin/tovarin-sim
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy

DATA=$(mktemp -d "${TMPDIR:-/tmp}/tovarin-soak-XXXXXX")
trap 'rm -rf "$DATA"' EXIT
RANDOM=$SEED

# Stored values as "coins level bar" (absent keys read 0).
read_progress() {
  printf '{"op":"prefs"}\n{"op":"quit"}\n' | "$SIM" --data-dir "$DATA" | head -1 | python3 -c '
import json, sys
p = json.loads(sys.stdin.read())["prefs"]
get = lambda k, t: p.get(k, {}).get(t, 0)
print(get("Coins", "int"), get("Level", "int"), get("PercentageLevel", "float"))'
}

fail() {
  echo "soak: FAILED: $*" >&2
  exit 1
}

wins=0 kills=0 runs=0 coins_before=0
start=$(date +%s)
while [ "$wins" -lt "$LEVELS" ]; do
  runs=$((runs + 1))
  # Anywhere from the start-up to a few levels in.
  wait_ms=$(( (RANDOM % 6000) + 200 ))
  "$GAME" --headless --autoplay --levels 100000 --seed "$runs" --data-dir "$DATA" > "$DATA/run.out" 2> "$DATA/run.err" &
  pid=$!
  sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  if kill -KILL "$pid" 2> /dev/null; then kills=$((kills + 1)); fi
  status=0
  wait "$pid" 2> /dev/null || status=$?
  # 137: our kill. Anything else is the game ending by itself, which it must not here.
  [ "$status" -eq 137 ] || fail "run $runs ended with status $status: $(tail -5 "$DATA/run.err")"
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$DATA/run.err" && fail "run $runs: $(grep -m1 -A5 "ERROR\|runtime error" "$DATA/run.err")"

  run_wins=$(grep -c '"result":"win"' "$DATA/run.out" || true)
  wins=$((wins + run_wins))
  read -r coins level bar < <(read_progress)
  [ "$coins" -ge "$coins_before" ] || fail "run $runs: the coins went down from $coins_before to $coins"
  [ "$coins" -ge $((coins_before + 100 * run_wins)) ] ||
    fail "run $runs: $run_wins wins reported but the coins only went from $coins_before to $coins"
  python3 -c "
import sys
level, bar = $level, $bar
want = 0.12 + 0.024 * level
ok = abs(bar - want) < 1e-4 or (level == 0 and bar == 0)
sys.exit(0 if ok else 1)" || fail "run $runs: level $level with the bar at $bar (the two did not move together)"
  aside=$(find "$DATA" -name 'prefs.db.damaged-*' | head -1)
  [ -z "$aside" ] || fail "run $runs: the store set $aside aside"
  echo "run $runs: killed after ${wait_ms} ms, $run_wins levels won, stored coins $coins, level $level"
  coins_before=$coins
done
echo "soak: $wins levels won over $runs runs, $kills kills, in $(( $(date +%s) - start )) s; stored progress only moved forward"
