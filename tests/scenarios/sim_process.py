"""A tovarin-sim process to talk to: the scripts that kill a runner mid-game share it."""

import json
import subprocess


def start(sim, data):
    """A runner on the data folder `data`."""
    return subprocess.Popen([sim, "--data-dir", data], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def ask(proc, command):
    """Sends one command and returns its answer; a failed one ends the script."""
    proc.stdin.write(json.dumps(command) + "\n")
    proc.stdin.flush()
    answer = json.loads(proc.stdout.readline())
    if not answer.get("ok"):
        raise SystemExit(f"{command}: {answer}")
    return answer
