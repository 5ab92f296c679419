#!/usr/bin/env python3
"""Runs the bot over the shipped levels headless and checks every level was won in time.

    check_autoplay.py --game PATH [--levels N] [--content DIR]

Starts `tovarin --headless --autoplay --levels N --data-dir <new temporary folder>` and
checks its output: one JSON line per level, levels 0, 1, ... in order, each a "win" with
all of the level's pairs matched within its time limit (content/time_table.json); then
that the data folder's analytics.jsonl holds one "level_success" event per level, named
"Tovarin <index>", and that the debug log (stderr) shows no match removal called off
because a slot lost its toy. Exit status 1 on the first problem, with a message naming it.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

TIMEOUT_S = 900


def fail(message):
    print("check_autoplay: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--levels", type=int, default=30)
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    args = parser.parse_args()

    with open(os.path.join(args.content, "levels.json")) as f:
        pairs = [level["pairs"] for level in json.load(f)["levels"]]
    with open(os.path.join(args.content, "time_table.json")) as f:
        limits = json.load(f)["LevelFinishTime"]

    with tempfile.TemporaryDirectory(prefix="tovarin-autoplay-") as data:
        cmd = [args.game, "--headless", "--autoplay", "--levels", str(args.levels), "--data-dir", data]
        run = subprocess.run(cmd, capture_output=True, text=True, timeout=TIMEOUT_S)
        lines = [l for l in run.stdout.splitlines() if l.strip()]
        if len(lines) != args.levels:
            fail(f"expected {args.levels} lines, got {len(lines)} (exit {run.returncode}): {run.stderr.strip()}")
        for i, line in enumerate(lines):
            row = json.loads(line)
            level = i % len(pairs)
            where = f"line {i + 1} {line}"
            if row["level"] != level:
                fail(f"{where}: expected level {level}")
            if row["result"] != "win":
                fail(f"{where}: the bot did not win")
            if row["matches"] != pairs[level]:
                fail(f"{where}: expected {pairs[level]} matches")
            if not 0 < row["seconds"] <= limits[level]:
                fail(f"{where}: took longer than the level's {limits[level]} s")
            if row["frames"] <= 0 or row["mean_us"] <= 0 or row["p99_us"] <= 0:
                fail(f"{where}: frame figures missing")
        if run.returncode != 0:
            fail(f"all levels won but the exit status is {run.returncode}")
        called_off = [l for l in run.stderr.splitlines() if "pair left the slots before removal" in l]
        if called_off:
            fail(f"{len(called_off)} match removals called off: {called_off[0]}")

        with open(os.path.join(data, "analytics.jsonl")) as f:
            events = [json.loads(l) for l in f if l.strip()]
        names = [e["params"][0]["value"] for e in events if e["event"] == "level_success"]
        want = [f"Tovarin {i % len(pairs)}" for i in range(args.levels)]
        if names != want:
            fail(f"analytics.jsonl: expected level_success for {want}, got {names}")
    print(f"check_autoplay: {args.levels} levels won")


if __name__ == "__main__":
    main()
