#!/usr/bin/env python3
"""The monkey over many seeds: each seed is a fresh install played from the loading scene
for the given minutes of play by tovarin-sim's "monkey" op (tools/monkey). Odd seeds start
with a few coins and boosters, every third seed's videos are closed halfway, and on every
fifth seed the ad networks never tell how a video ended (the game calls it off).
Prints one line per seed and a summary; exits 1 when any seed found a break.

  scripts/monkey.py --sim build/bin/tovarin-sim --seeds 8 --minutes 10 [--first 1] [--jobs 4]
  scripts/monkey.py --sim build/bin/tovarin-sim --list 2,5,8 --minutes 2
"""
import argparse
import json
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

GIFT = {"Coins": {"int": 350}, "Hind": {"int": 2}, "FreezTime": {"int": 2}, "magnets": {"int": 1}, "ExtraTime": {"int": 1}}


def commands(seed, seconds):
    cmds = [{"op": "reset"}, {"op": "seed", "value": seed}]
    if seed % 2 == 1:
        cmds.append({"op": "prefs", "set": GIFT})
    if seed % 3 == 0:
        cmds.append({"op": "ads", "primary": {"show": "close"}, "secondary": {"result": 1}})
    if seed % 5 == 4:
        cmds.append({"op": "ads", "silent": True})
    cmds += [{"op": "load", "scene": "Loading"}, {"op": "monkey", "seed": seed, "seconds": seconds}, {"op": "quit"}]
    return cmds


def run_seed(sim, seed, seconds, timeout):
    text = "".join(json.dumps(c) + "\n" for c in commands(seed, seconds))
    try:
        p = subprocess.run([sim], input=text, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return seed, None, "timed out after %d s" % timeout
    answers = [json.loads(line) for line in p.stdout.splitlines() if line.strip()]
    if p.returncode != 0:
        return seed, None, "tovarin-sim ended with status %d: %s" % (p.returncode, p.stderr.strip()[-400:])
    bad = [a for a in answers if not a.get("ok")]
    if bad or not answers:
        return seed, None, "an answer was not ok: %s" % (bad[0] if bad else "no answer")
    report = next((a for a in answers if "steps" in a), None)
    return seed, report, None if report else "the monkey did not answer"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--seeds", type=int, default=8, help="how many seeds")
    ap.add_argument("--first", type=int, default=1, help="the first seed")
    ap.add_argument("--list", help="these seeds instead, comma-separated")
    ap.add_argument("--minutes", type=float, default=10.0, help="minutes of play per seed")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--timeout", type=int, default=3600, help="seconds one seed may take")
    args = ap.parse_args()

    seeds = [int(s) for s in args.list.split(",")] if args.list else list(range(args.first, args.first + args.seeds))
    failed, played, breaks = 0, 0.0, 0
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = pool.map(lambda s: run_seed(args.sim, s, args.minutes * 60.0, args.timeout), seeds)
        for seed, report, error in results:
            if error:
                failed += 1
                print("seed %d: %s" % (seed, error))
                continue
            played += report["seconds"]
            found = report["breaks"]
            breaks += len(found)
            failed += 1 if found else 0
            print("seed %d: %.0f s of play, %d steps, %d rescues, %d videos, %d levels, %d ledger lines, %d breaks" %
                  (seed, report["seconds"], report["steps"], report["rescues"], report["videos"], report["levelsStarted"],
                   report["ledgerLines"], len(found)))
            for b in found:
                print("  at %.1f s (step %d): %s" % (b["at"], b["step"], b["what"]))
                print("    after: %s" % b["where"])
            sys.stdout.flush()
    print("monkey: %d seeds, %.2f hours of play, %d breaks, %d seeds not clean" % (len(seeds), played / 3600.0, breaks, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
