#!/usr/bin/env bash
# Soak: the bot plays LEVELS levels headless in the sanitizer build (address and undefined
# behaviour), and the game is killed (SIGKILL) at random moments and started again on the
# same data folder. After every kill the stored progress is read back and checked:
#   - it only moves forward: the coins never go down, and never fall behind the 100 a won
#     level pays for each win the game had reported before it was killed;
#   - the level and the progress bar moved together (the bar is 0.12 + 0.024 x level);
#   - nothing was set aside as damaged;
#   - the week of reminders is whole: each start re-arms it (the kill may land there), and
#     the schedule holds all eight of them or, before the first start got that far, none;
#   - no push message is lost: messages are dropped into the inbox before and while the game
#     runs (the kill may land while it takes them); each must have been logged as received
#     by some run or still wait in the inbox (one received twice, when the kill came between
#     its handler and its removal, is counted, not failed);
#   - no run ended with a sanitizer report (any exit other than the kill's).
#
#   scripts/soak.sh [LEVELS] [SEED] [RUNS]   (default 200 levels, at most 400 runs; SEED picks
#                                             the kill moments)
#
# Prints one line per run and the totals; exit status 1 on the first failed check.
set -euo pipefail
cd "$(dirname "$0")/.."

LEVELS=${1:-200}
SEED=${2:-1}
# The later levels take the bot longer than the kills allow: the runs end the soak too.
MAX_RUNS=${3:-400}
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

# The week of reminders armed: the number the schedule holds.
armed_reminders() {
  "$GAME" --reminders --data-dir "$DATA" | python3 -c '
import re, sys
first = sys.stdin.readline()
m = re.match(r"(\d+) reminders? armed", first)
print(m.group(1) if m else 0)'
}

# Drops messages "soak-N" into the inbox (hidden name, then renamed, as a sender must), N
# counting on from the last; $1 of them, $2 seconds apart.
drop_messages() {
  python3 - "$DATA" "$1" "$2" <<'PY'
import json, os, sys, time
data, count, gap = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
inbox = os.path.join(data, "push-inbox")
os.makedirs(inbox, mode=0o700, exist_ok=True)
counter = os.path.join(data, "soak-dropped")
for _ in range(count):
    n = int(open(counter).read()) if os.path.exists(counter) else 0
    temp = os.path.join(inbox, f".soak-{n}")
    with open(temp, "w") as f:
        json.dump({"from": f"soak-{n}", "data": {"n": str(n)}}, f)
    os.rename(temp, os.path.join(inbox, f"{time.time_ns():020d}-soak-{n}.json"))
    with open(counter + ".new", "w") as f:
        f.write(str(n + 1))
    os.replace(counter + ".new", counter)
    time.sleep(gap)
PY
}

# "lost duplicated": the dropped messages neither received by any run nor waiting in the
# inbox, and those received more than once.
message_tally() {
  python3 - "$DATA" <<'PY'
import collections, json, os, re, sys
data = sys.argv[1]
dropped = int(open(os.path.join(data, "soak-dropped")).read()) if os.path.exists(os.path.join(data, "soak-dropped")) else 0
seen = collections.Counter(re.findall(r"Received a new message from: soak-(\d+)", open(os.path.join(data, "received.log")).read()))
inbox = os.path.join(data, "push-inbox")
waiting = set()
for name in os.listdir(inbox) if os.path.isdir(inbox) else []:
    if name.endswith(".json") and not name.startswith("."):
        waiting.add(json.load(open(os.path.join(inbox, name)))["from"].split("-")[1])
lost = [n for n in range(dropped) if str(n) not in seen and str(n) not in waiting]
print(len(lost), sum(1 for c in seen.values() if c > 1), dropped, " ".join(map(str, lost[:10])))
PY
}

fail() {
  echo "soak: FAILED: $*" >&2
  exit 1
}

wins=0 kills=0 runs=0 coins_before=0 armed_once=0
: > "$DATA/received.log"
start=$(date +%s)
while [ "$wins" -lt "$LEVELS" ] && [ "$runs" -lt "$MAX_RUNS" ]; do
  runs=$((runs + 1))
  # Anywhere from the start-up to a few levels in.
  wait_ms=$(( (RANDOM % 6000) + 200 ))
  # Some messages wait for the start, more come while the game runs.
  drop_messages $((RANDOM % 30)) 0
  "$GAME" --headless --autoplay --levels 100000 --seed "$runs" --data-dir "$DATA" > "$DATA/run.out" 2> "$DATA/run.err" &
  pid=$!
  drop_messages $((RANDOM % 20)) 0.1 &
  dropper=$!
  sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  if kill -KILL "$pid" 2> /dev/null; then kills=$((kills + 1)); fi
  status=0
  wait "$pid" 2> /dev/null || status=$?
  wait "$dropper"
  grep "Received a new message from: soak-" "$DATA/run.err" >> "$DATA/received.log" || true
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
  aside=$(find "$DATA" -name '*.damaged-*' | head -1)
  [ -z "$aside" ] || fail "run $runs: the store set $aside aside"
  armed=$(armed_reminders)
  if [ "$armed" -eq 8 ]; then armed_once=1; fi
  [ "$armed" -eq 8 ] || { [ "$armed" -eq 0 ] && [ "$armed_once" -eq 0 ]; } ||
    fail "run $runs: $armed reminders armed (the week is eight)"
  read -r lost duplicated dropped lost_list < <(message_tally)
  [ "$lost" -eq 0 ] || fail "run $runs: $lost of $dropped push messages lost (soak-$lost_list)"
  rejected=$(find "$DATA/push-inbox/rejected" -type f 2> /dev/null | head -1 || true)
  [ -z "$rejected" ] || fail "run $runs: a well-formed message was rejected: $rejected"
  echo "run $runs: killed after ${wait_ms} ms, $run_wins levels won, stored coins $coins, level $level, $armed reminders, $dropped messages ($duplicated twice)"
  coins_before=$coins
done
read -r lost duplicated dropped lost_list < <(message_tally)
echo "soak: $wins levels won over $runs runs, $kills kills, in $(( $(date +%s) - start )) s; stored progress only moved forward," \
  "the week of reminders stayed whole, $dropped push messages with $lost lost ($duplicated received twice)"
