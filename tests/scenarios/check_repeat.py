#!/usr/bin/env python3
"""Runs each command file several times, each in a fresh `tovarin-sim`, and checks that every
run gives the same answers, byte for byte ("same commands and seed, same answers"). The last
run is the browser page's way, `--threads none`: the services' work on the main thread must
answer as it does from their threads.

    check_repeat.py --sim PATH [--runs N] FILE...

Lines are sent as they are, blank lines and `#` lines left out; `expect` keys are not
checked here (run.py does that for the scenario files). Exit status 1 naming the first line
whose answer differed between runs.
"""

import argparse
import subprocess
import sys


def commands(path):
    with open(path) as f:
        return "".join(l for l in f if l.strip() and not l.lstrip().startswith("#"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    failed = False
    for path in args.files:
        text = commands(path)
        first = None
        for run in range(args.runs):
            no_threads = run == args.runs - 1 and run > 0
            cmd = [args.sim] + (["--threads", "none"] if no_threads else [])
            name = f"run {run + 1}" + (" (--threads none)" if no_threads else "")
            out = subprocess.run(cmd, input=text, capture_output=True, text=True, timeout=600)
            if out.returncode != 0:
                print(f"check_repeat: {path}: {name} exited {out.returncode}: {out.stderr.strip()}", file=sys.stderr)
                failed = True
                break
            answers = out.stdout.splitlines()
            if first is None:
                first = answers
                continue
            if answers != first:
                sent = text.splitlines()
                n = next((i for i, (a, b) in enumerate(zip(first, answers)) if a != b), min(len(first), len(answers)))
                print(f"check_repeat: {path}: {name} differs from run 1 at command {n + 1}: "
                      f"{sent[n] if n < len(sent) else '(end)'}\n  run 1: {first[n][:300] if n < len(first) else '(none)'}\n"
                      f"  {name}: {answers[n][:300] if n < len(answers) else '(none)'}", file=sys.stderr)
                failed = True
                break
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
