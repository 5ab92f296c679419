#!/usr/bin/env python3
"""A reward granted for a watched video is on disk the moment it is granted: the runner is
killed (SIGKILL, no chance to flush anything) on the frame a grant reached the stored values,
and a new runner on the same data folder finds them. Checked for a booster from the shop and
for the coin multiplier. (The lose pop-up's video continue stores nothing: the day of its
offer is stored when the pop-up opens.)

    kill_after_reward.py --sim PATH
"""

import argparse
import os
import signal
import sys
import tempfile

from sim_process import ask, start


def run_until_stored(proc, key, value, max_frames):
    """Runs one frame at a time until prefs[key] holds value; the kill follows at once."""
    for _ in range(max_frames):
        ask(proc, {"op": "run", "frames": 1})
        if ask(proc, {"op": "prefs"})["prefs"].get(key) == {"int": value}:
            return
    raise SystemExit(f"{key} never reached {value}")


def kill(proc):
    os.kill(proc.pid, signal.SIGKILL)
    proc.wait()


def stored(sim, data):
    second = start(sim, data)
    prefs = ask(second, {"op": "prefs"})["prefs"]
    ask(second, {"op": "quit"})
    second.wait()
    return prefs


def shop_grant(sim, data):
    first = start(sim, data)
    ask(first, {"op": "load", "scene": "GamePlay"})
    ask(first, {"op": "call", "component": "ShopHandler", "method": "OpenShopFor", "args": [3]})
    ask(first, {"op": "run", "seconds": 0.2})
    ask(first, {"op": "click", "object": "Canvas/ShopPanel/ShopBG/ShopPage/Content/WatchButton"})
    run_until_stored(first, "FreezTime", 1, 200)
    kill(first)
    return stored(sim, data).get("FreezTime") == {"int": 1}


def multiplier_grant(sim, data):
    first = start(sim, data)
    ask(first, {"op": "load", "scene": "GamePlay"})
    for _ in range(3):
        if ask(first, {"op": "autoplay"})["result"] != "win":
            raise SystemExit("the bot did not win")
        ask(first, {"op": "run", "seconds": 1.8})
        if ask(first, {"op": "inspect", "object": "Canvas/RewardVideoPopup"})["localScale"] == [1, 1, 1]:
            break
        ask(first, {"op": "click", "object": "Canvas/LevelCompletePage/Panel/NextButton"})
        ask(first, {"op": "run", "frames": 1})
    # 300 coins for three wins, then the multiplier under the pointer wherever it stops.
    ask(first, {"op": "click", "object": "Canvas/RewardVideoPopup/Panel/MultiplierButton"})
    factor = ask(first, {"op": "inspect", "component": "GameManager"})["fields"]["coinsDoubleInto"]
    want = 200 + 100 * factor
    run_until_stored(first, "Coins", want, 400)
    kill(first)
    return stored(sim, data).get("Coins") == {"int": want}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    args = parser.parse_args()
    failed = []
    for name, check in (("shop", shop_grant), ("multiplier", multiplier_grant)):
        with tempfile.TemporaryDirectory() as data:
            if not check(args.sim, data):
                failed.append(name)
    if failed:
        print(f"FAILED: after the kill the {', '.join(failed)} grant was not stored")
        return 1
    print("ok     the shop's and the multiplier's rewards survived the kill")
    return 0


if __name__ == "__main__":
    sys.exit(main())
