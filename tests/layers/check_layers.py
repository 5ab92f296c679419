#!/usr/bin/env python3
"""Checks that includes point one way: app -> tools -> scenes -> {game, assets} -> platform.

    check_layers.py ROOT

Reads every .h and .cpp under the layer folders of ROOT and reports each quoted include of
a layer the file's own layer may not use, as "file:line: <layer> includes <header>". Also
keeps SDL, GL, Bullet and SQLite out of game/, and the runner's host out of game/ as well
(the bot in tools/ is what drives the game through it), and SQLite's C interface inside
platform/storage, whose statement helper the stores use. Inside a layer, rooms keep an
order too (INNER): the scenes' rooms build on scenes/shared and never on each other, and
platform/storage sits under the stores that use it. Exit status 1 when anything is
reported.
"""

import pathlib
import re
import sys

# What each layer may include besides itself.
ALLOWED = {
    "platform": set(),
    "game": {"platform"},
    "assets": {"platform"},
    "scenes": {"game", "assets", "platform"},
    "tools": {"scenes", "game", "assets", "platform"},
    "app": {"tools", "scenes", "game", "assets", "platform"},
}
# Rooms inside a layer and the rooms of that layer each may include besides itself; a room
# not listed may include any room that does not list it as above it.
INNER = {
    "scenes/shared": set(),
    "scenes/loading": {"scenes/shared"},
    "scenes/home_page": {"scenes/shared"},
    "scenes/game_play": {"scenes/shared"},
    "platform/storage": {"platform/core"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Libraries the game's components reach only through the engine.
GAME_FORBIDDEN = re.compile(r"^(SDL|GL|GLES|EGL|bullet|Bullet|btBullet|LinearMath|sqlite3)")


def inner_room(relative):
    parts = relative.parts
    room = "/".join(parts[:2]) if len(parts) > 2 else None
    return room if room in INNER else None


def problems(root):
    for layer, allowed in ALLOWED.items():
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, header = m.groups()
                where = f"{path.relative_to(root)}:{number}"
                top = header.split("/", 1)[0]
                if quote == '"' and top in ALLOWED and top != layer and top not in allowed:
                    yield f"{where}: {layer} includes {header}"
                room = inner_room(path.relative_to(root))
                if quote == '"' and room and header.count("/") >= 2:
                    target = "/".join(header.split("/")[:2])
                    if target != room and target not in INNER[room] and (target in INNER or room == "platform/storage"):
                        yield f"{where}: {room} includes {header}"
                if header == "sqlite3.h" and not str(path.relative_to(root)).startswith("platform/storage/"):
                    yield f"{where}: {header} outside platform/storage"
                if layer == "game" and (GAME_FORBIDDEN.match(header) or header.startswith("platform/host/")):
                    yield f"{where}: game includes {header}"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    found = list(problems(pathlib.Path(sys.argv[1])))
    for p in found:
        print("check_layers: " + p, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
