#!/usr/bin/env python3
"""A reward granted for a watched video is on disk the moment it is granted: the runner is
killed (SIGKILL, no chance to flush anything) on the frame a grant reached the stored values,
and a new runner on the same data folder finds them. Checked for a booster from the shop, for
the coin multiplier, for a won level (its coins and the next level together: a kill on the
complete page cannot replay it) and for the lose pop-up's video continue (the day's offer is
spent when its video is watched).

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


def won_level(sim, data):
    first = start(sim, data)
    ask(first, {"op": "load", "scene": "GamePlay"})
    if ask(first, {"op": "autoplay"})["result"] != "win":  # stops on the frame of the win
        raise SystemExit("the bot did not win")
    kill(first)
    prefs = stored(sim, data)
    return prefs.get("Coins") == {"int": 100} and prefs.get("Level") == {"int": 1}


def video_continue(sim, data):
    first = start(sim, data)
    ask(first, {"op": "load", "scene": "GamePlay"})
    ask(first, {"op": "run", "seconds": 61.2})
    ask(first, {"op": "click", "object": "Canvas/LevelLoosePop/VideoButton"})
    for _ in range(400):
        ask(first, {"op": "run", "frames": 1})
        if ask(first, {"op": "prefs"})["prefs"].get("Date2") is not None:
            break
    kill(first)
    return stored(sim, data).get("Date2") is not None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    args = parser.parse_args()
    failed = []
    for name, check in (("shop", shop_grant), ("multiplier", multiplier_grant), ("won level", won_level),
                        ("video continue", video_continue)):
        with tempfile.TemporaryDirectory() as data:
            if not check(args.sim, data):
                failed.append(name)
    if failed:
        print(f"FAILED: after the kill the {', '.join(failed)} grant was not stored")
        return 1
    print("ok     the shop's and the multiplier's rewards, a won level and a video continue survived the kill")
    return 0


if __name__ == "__main__":
    sys.exit(main())
