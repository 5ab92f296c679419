#!/usr/bin/env python3
"""The command lines of `tovarin` and `tovarin-sim`: bad arguments are usage errors naming
what is wrong, a data folder whose preferences SQLite could not open is refused up front,
and a store that cannot save says so once on stderr.

    check_cli.py --game PATH --sim PATH [--levels-tool PATH]

Exit status 1 with one line per failed case.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

failures = []


def run(cmd, stdin=""):
    return subprocess.run(cmd, input=stdin, capture_output=True, text=True, timeout=300)


def expect(name, result, code, stderr_has=None, times=1):
    problems = []
    if result.returncode != code:
        problems.append(f"exit {result.returncode}, expected {code}")
    if stderr_has is not None and result.stderr.count(stderr_has) != times:
        problems.append(f"stderr holds {stderr_has!r} {result.stderr.count(stderr_has)} times, expected {times}")
    if problems:
        failures.append(f"{name}: {'; '.join(problems)}\n  stderr: {result.stderr.strip()[:400]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--levels-tool")
    args = parser.parse_args()
    game, sim = args.game, args.sim

    with tempfile.TemporaryDirectory(prefix="tovarin-cli-") as temp:
        headless = [game, "--headless", "--autoplay", "--levels", "1"]
        expect("huge --seed", run(headless + ["--seed", "9223372036854775808", "--data-dir", temp]), 2,
               "--seed wants a whole number from 0 to 9223372036854775807")
        expect("--seed at the top", run(headless + ["--seed", "9223372036854775807", "--data-dir", temp]), 0)
        expect("--pace other than human", run(headless + ["--pace", "fast", "--data-dir", temp]), 2, "--pace wants human")
        expect("--pace in the window", run([game, "--autoplay", "--pace", "human", "--data-dir", temp]), 2,
               "--pace is for the bot headless")
        # --relaxed turns the switch on and stores it: the bot then plays with no clock.
        relaxed_dir = os.path.join(temp, "relaxed")
        played = run(headless + ["--relaxed", "--data-dir", relaxed_dir])
        expect("tovarin --relaxed", played, 0)
        line = json.loads(played.stdout.splitlines()[0]) if played.stdout.strip() else {}
        if line.get("result") != "win" or line.get("relaxed") is not True or "time_left" in line:
            failures.append(f"tovarin --relaxed: expected a relaxed win, got {played.stdout.strip()[:300]}")
        with open(os.path.join(relaxed_dir, "analytics.jsonl")) as f:
            marks = [p for e in map(json.loads, f) for p in e["params"] if p["name"] == "relaxed_mode"]
        if marks != [{"name": "relaxed_mode", "type": "int64", "value": 1}]:
            failures.append(f"tovarin --relaxed: the win's event should carry relaxed_mode 1, got {marks}")
        expect("tovarin --data-dir without a folder", run(headless + ["--data-dir"]), 2, "--data-dir wants a value")
        expect("tovarin-sim --data-dir without a folder", run([sim, "--data-dir"]), 2, "--data-dir wants a folder")
        for bad in ([sim, "--threads"], [sim, "--threads", "some"]):
            expect(" ".join(["tovarin-sim"] + bad[1:]), run(bad), 2, "--threads wants none")

        deep = temp
        while len(deep) < 520:
            deep = os.path.join(deep, "d" * 100)
        for name, cmd in (("tovarin", headless + ["--data-dir", deep]), ("tovarin-sim", [sim, "--data-dir", deep])):
            expect(f"{name} with a data folder too deep for SQLite", run(cmd, '{"op":"quit"}\n'), 1,
                   "SQLite opens database paths of at most 504 bytes")

        # A folder where the database should be: nothing can be saved, and the run says so once.
        broken = os.path.join(temp, "broken")
        os.makedirs(os.path.join(broken, "prefs.db"))
        notice = "progress cannot be saved: " + os.path.join(broken, "prefs.db") + ": Is a directory"
        played = run(headless + ["--data-dir", broken])
        expect("tovarin that cannot save", played, 0, "tovarin: " + notice)
        commands = '{"op":"prefs","set":{"Coins":{"int":5}}}\n{"op":"prefs"}\n{"op":"load","scene":"GamePlay"}\n'
        served = run([sim, "--data-dir", broken], commands)
        expect("tovarin-sim that cannot save", served, 0, "tovarin-sim: " + notice)
        answers = [json.loads(line) for line in served.stdout.splitlines()]
        if len(answers) != 3 or answers[0].get("ok") is not False or "could not store" not in answers[0].get("error", ""):
            failures.append(f"tovarin-sim that cannot save: the write should be refused, got {served.stdout[:300]}")
        elif answers[1]["prefs"] != {"Coins": {"int": 5}}:
            failures.append(f"tovarin-sim that cannot save: the refused value should read back, got {answers[1]}")

        # --push reads no more than a message may hold: a device that never ends is refused at
        # once, under a memory limit far below what reading it whole would take.
        inbox = os.path.join(temp, "inbox-data")
        os.makedirs(inbox)
        big = os.path.join(temp, "big.json")
        with open(big, "w") as f:
            f.write('{"from":"x","data":{"k":"' + "a" * 70000 + '"}}')
        for name, source in (("/dev/zero", "/dev/zero"), ("a 70 KB file", big)):
            try:
                cmd = [game, "--push", source, "--data-dir", inbox]
                pushed = subprocess.run(["prlimit", "--as=1000000000"] + cmd, capture_output=True, text=True, timeout=60)
                if "ReserveShadowMemoryRange failed" in pushed.stderr:
                    # The sanitizer build maps more than that up front: bound its allocator instead.
                    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":malloc_limit_mb=1000")
                    pushed = subprocess.run(cmd, capture_output=True, text=True, timeout=60, env=env)
                expect(f"--push {name}", pushed, 1, source + " holds more than 65536 bytes (a push message is at most 65536 bytes)")
            except subprocess.TimeoutExpired:
                failures.append(f"--push {name}: still reading after 60 s")
        if os.listdir(os.path.join(inbox, "push-inbox")) if os.path.isdir(os.path.join(inbox, "push-inbox")) else []:
            failures.append("--push: a refused message left a file in the inbox")

    if args.levels_tool:
        tool = args.levels_tool
        expect("tovarin-levels --levels backwards", run([tool, "--check", "--levels", "5-3"]), 2, "--levels wants A-B")
        expect("tovarin-levels --levels without --check", run([tool, "--levels", "1-3"]), 2, "--levels is for --check")
        expect("tovarin-levels --check --out", run([tool, "--check", "--out", "/tmp"]), 2, "--check writes nothing")
        with tempfile.TemporaryDirectory(prefix="tovarin-levels-") as empty:
            expect("tovarin-levels on a folder with no content", run([tool, "--check", "--content", empty]), 2,
                   "objects.json")

    for f in failures:
        print("check_cli: " + f, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
