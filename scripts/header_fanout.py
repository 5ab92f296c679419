#!/usr/bin/env python3
"""How many compiled units each of the project's headers reaches: the units a touch of that
header rebuilds. Read from the dependencies Ninja recorded in a built build dir.

    scripts/header_fanout.py [BUILD_DIR] [--top N] [--match TEXT]

BUILD_DIR defaults to build. Headers outside the source tree are left out, except the JSON
library (<nlohmann/json.hpp>), which is counted because it is the costliest to parse.
"""

import argparse
import collections
import os
import subprocess
import sys

JSON_HEADER = "nlohmann/json.hpp"


def fanout(build, source):
    try:
        out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"header_fanout: cannot read the dependencies of {build} ({e}); build it with Ninja first")
    counts = collections.Counter()
    units = 0
    current = None
    for line in out.splitlines():
        if line and not line.startswith(" "):
            current = set() if line.split(":")[0].endswith(".o") else None
            units += current is not None
            continue
        dep = line.strip()
        if current is None or not dep:
            continue
        path = os.path.realpath(os.path.join(build, dep))
        if dep.endswith(JSON_HEADER):
            name = f"<{JSON_HEADER}>"
        elif path.startswith(source + os.sep) and not path.startswith(build + os.sep) and not path.endswith(".cpp"):
            name = os.path.relpath(path, source)
        else:
            continue
        if name not in current:
            current.add(name)
            counts[name] += 1
    return units, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--top", type=int, default=25, help="how many headers to list (default 25)")
    parser.add_argument("--match", default="", help="only headers whose path contains this")
    args = parser.parse_args()
    source = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    units, counts = fanout(os.path.realpath(args.build), source)
    if units == 0:
        sys.exit(f"header_fanout: no compiled units recorded in {args.build}")
    print(f"{units} units")
    shown = [(h, n) for h, n in counts.most_common() if args.match in h][: args.top]
    for header, n in shown:
        print(f"{n:5d} {100 * n / units:5.1f}%  {header}")


if __name__ == "__main__":
    main()
