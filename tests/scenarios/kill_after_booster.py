#!/usr/bin/env python3
"""A stock spent by a booster is on disk the moment the booster's step returns: the runner is
killed (SIGKILL, no chance to flush anything) right after a hint and a freeze answered, and
a new runner on the same data folder finds both stocks spent.

    kill_after_booster.py --sim PATH
"""

import argparse
import os
import signal
import sys
import tempfile

from sim_process import ask, start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as data:
        first = start(args.sim, data)
        ask(first, {"op": "prefs", "set": {"Hind": {"int": 3}, "FreezTime": {"int": 2}}})
        ask(first, {"op": "load", "scene": "GamePlay"})
        ask(first, {"op": "run", "seconds": 1})
        ask(first, {"op": "call", "component": "GameManager", "method": "OnClickHind"})
        ask(first, {"op": "call", "component": "GameManager", "method": "FreezeTime"})
        os.kill(first.pid, signal.SIGKILL)
        first.wait()

        second = start(args.sim, data)
        prefs = ask(second, {"op": "prefs"})["prefs"]
        ask(second, {"op": "quit"})
        second.wait()
    want = {"Hind": {"int": 2}, "FreezTime": {"int": 1}}
    got = {key: prefs.get(key) for key in want}
    if got != want:
        print(f"FAILED: after the kill the stocks read {got}, expected {want}")
        return 1
    print("ok     the spent hint and freeze survived the kill")
    return 0


if __name__ == "__main__":
    sys.exit(main())
