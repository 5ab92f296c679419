#!/usr/bin/env python3
"""Runs scenario files through tovarin-sim and checks every answer.

    run.py --sim PATH DIR_OR_FILE...

A scenario file (*.jsonl) holds one JSON object per line; blank lines and lines starting
with "#" are skipped. Each line is a command for tovarin-sim, optionally with:

    "expect": {...}   the answer must match it (rules below); without "expect" the answer
                      must be {"ok": true, ...}
    "raw": "text"     send this text instead of the command (to test bad input)

Matching: an expected object matches when each of its keys matches in the answer (extra
keys in the answer are fine, so {} matches any object); an expected list matches a list of the same length element
by element; numbers match within 1e-6 relative; everything else must be equal (true is not
1). Special objects:

    {"$contains": X}           a list with an element matching X, or a text containing X
    {"$approx": N, "tol": T}   a number within T of N (T defaults to 1e-4)
    {"$len": N}                a list, object or text of length N
    {"$absent": true}          (as a key's value) the key is not in the answer

Each file runs in a fresh tovarin-sim (its own temporary data folder). Failures print as
"file:line: ..." and make the exit status 1.
"""

import argparse
import json
import os
import subprocess
import sys

DEFAULT_TIMEOUT_S = 600


class Mismatch(Exception):
    pass


def describe(value):
    text = json.dumps(value, ensure_ascii=False)
    return text if len(text) <= 200 else text[:200] + "..."


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def match(expected, actual, where):
    if isinstance(expected, dict):
        special = [k for k in expected if k.startswith("$")]
        if special:
            match_special(expected, actual, where)
            return
        if not isinstance(actual, dict):
            raise Mismatch(f"{where or 'answer'}: expected an object, got {describe(actual)}")
        for key, want in expected.items():
            path = f"{where}.{key}"
            if isinstance(want, dict) and want.get("$absent") is True:
                if key in actual:
                    raise Mismatch(f"{path}: expected no such key, got {describe(actual[key])}")
                continue
            if key not in actual:
                raise Mismatch(f"{path}: missing (expected {describe(want)})")
            match(want, actual[key], path)
        return
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            raise Mismatch(f"{where}: expected {describe(expected)}, got {describe(actual)}")
        for i, (want, got) in enumerate(zip(expected, actual)):
            match(want, got, f"{where}[{i}]")
        return
    if is_number(expected) and is_number(actual):
        if isinstance(expected, int) and isinstance(actual, int):
            ok = expected == actual
        else:
            ok = abs(expected - actual) <= 1e-6 * max(1.0, abs(expected))
        if not ok:
            raise Mismatch(f"{where}: expected {describe(expected)}, got {describe(actual)}")
        return
    if type(expected) is not type(actual) or expected != actual:
        raise Mismatch(f"{where}: expected {describe(expected)}, got {describe(actual)}")


def match_special(expected, actual, where):
    if "$contains" in expected:
        want = expected["$contains"]
        if isinstance(actual, str) and isinstance(want, str):
            if want not in actual:
                raise Mismatch(f"{where}: expected a text containing {describe(want)}, got {describe(actual)}")
            return
        if not isinstance(actual, list):
            raise Mismatch(f"{where}: expected a list containing {describe(want)}, got {describe(actual)}")
        for item in actual:
            try:
                match(want, item, where)
                return
            except Mismatch:
                pass
        raise Mismatch(f"{where}: no element matches {describe(want)} in {describe(actual)}")
    if "$approx" in expected:
        want, tol = expected["$approx"], expected.get("tol", 1e-4)
        if not is_number(actual) or abs(actual - want) > tol:
            raise Mismatch(f"{where}: expected {want} within {tol}, got {describe(actual)}")
        return
    if "$len" in expected:
        if not isinstance(actual, (list, dict, str)) or len(actual) != expected["$len"]:
            raise Mismatch(f"{where}: expected length {expected['$len']}, got {describe(actual)}")
        return
    raise Mismatch(f"{where}: unknown rule {describe(expected)} in the scenario")


def read_scenario(path):
    """Returns [(line number, text to send, expectation)] or raises ValueError."""
    steps = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            try:
                entry = json.loads(text)
            except json.JSONDecodeError as e:
                raise ValueError(f"{path}:{number}: not a JSON line ({e.msg}); use \"raw\" to send bad JSON")
            if not isinstance(entry, dict):
                raise ValueError(f"{path}:{number}: a scenario line must be a JSON object")
            expect = entry.pop("expect", {"ok": True})
            if "raw" in entry:
                if len(entry) != 1 or not isinstance(entry["raw"], str):
                    raise ValueError(f"{path}:{number}: \"raw\" takes a text and goes alone (with \"expect\")")
                send = entry["raw"]
            else:
                send = json.dumps(entry, ensure_ascii=False)
            if "\n" in send:
                raise ValueError(f"{path}:{number}: a command must fit on one line")
            steps.append((number, send, expect))
            if entry.get("op") == "quit":
                break
    return steps


def run_file(sim, path, timeout):
    """Returns (number of commands, list of failure messages)."""
    try:
        steps = read_scenario(path)
    except (OSError, ValueError) as e:
        return 0, [str(e)]
    stdin = "".join(send + "\n" for _, send, _ in steps)
    try:
        proc = subprocess.run([sim], input=stdin, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return len(steps), [f"{path}: tovarin-sim did not finish within {timeout} s"]
    except OSError as e:
        return len(steps), [f"{path}: cannot start {sim}: {e}"]

    failures = []
    answers = proc.stdout.splitlines()
    for index, (number, send, expect) in enumerate(steps):
        where = f"{path}:{number}"
        if index >= len(answers):
            failures.append(f"{where}: no answer (tovarin-sim exited with status {proc.returncode} "
                            f"after {len(answers)} of {len(steps)} commands)")
            tail = proc.stderr.strip().splitlines()[-5:]
            failures.extend(f"    stderr: {l}" for l in tail)
            break
        try:
            answer = json.loads(answers[index])
        except json.JSONDecodeError:
            failures.append(f"{where}: the answer is not JSON: {answers[index][:200]}")
            continue
        try:
            match(expect, answer, "")
        except Mismatch as e:
            failures.append(f"{where}: {send[:120]}\n    {e}\n    answer: {describe(answer)}")
    if len(answers) > len(steps):
        failures.append(f"{path}: {len(answers) - len(steps)} answers more than commands")
    if proc.returncode != 0 and len(answers) >= len(steps):
        failures.append(f"{path}: tovarin-sim exited with status {proc.returncode}")
    return len(steps), failures


def collect(targets):
    files = []
    for target in targets:
        if os.path.isdir(target):
            files.extend(os.path.join(target, n) for n in sorted(os.listdir(target)) if n.endswith(".jsonl"))
        elif os.path.isfile(target):
            files.append(target)
        else:
            raise FileNotFoundError(target)
    return files


def main():
    parser = argparse.ArgumentParser(description="Run scenario files through tovarin-sim.")
    parser.add_argument("--sim", required=True, help="path of the tovarin-sim executable")
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT_S, help="seconds per file")
    parser.add_argument("targets", nargs="+", help="scenario folders or files")
    args = parser.parse_args()

    try:
        files = collect(args.targets)
    except FileNotFoundError as e:
        print(f"run.py: no such file or folder: {e}", file=sys.stderr)
        return 2
    if not files:
        print("run.py: no *.jsonl scenario files found", file=sys.stderr)
        return 2

    total_commands, total_failures = 0, 0
    for path in files:
        commands, failures = run_file(args.sim, path, args.timeout)
        total_commands += commands
        total_failures += len([f for f in failures if not f.startswith("    ")])
        status = "ok" if not failures else "FAILED"
        print(f"{status:6} {path} ({commands} commands)")
        for failure in failures:
            print(failure)
    print(f"scenarios: {len(files)} files, {total_commands} commands, {total_failures} failures")
    return 1 if total_failures else 0


if __name__ == "__main__":
    sys.exit(main())
