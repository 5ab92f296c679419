#!/usr/bin/env python3
"""Checks that includes point one way: app -> tools -> scenes -> {game, assets} -> platform.

    check_layers.py ROOT

Reads every .h and .cpp under the layer folders of ROOT and reports each quoted include of
a layer the file's own layer may not use, as "file:line: <layer> includes <header>". Also
keeps SDL, GL, Bullet and SQLite out of game/, and the hosts and the runner out of game/ as
well (the bot in tools/ is what drives the game through them), and SQLite's C interface
inside platform/storage, whose statement helper the stores use. Inside a layer, rooms keep
an order too (INNER): the scenes' rooms build on scenes/shared and never on each other;
platform/storage sits under the stores that use it; platform/inspect (objects, paths and
stored values as JSON) sits under the hosts and the runner, and the runner drives a host,
never the other way round. The rooms in TOP drive the engine: no other room of the engine
includes them. Exit status 1 when anything is reported.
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
    "platform/inspect": set(),
    "platform/host": {"platform/inspect", "platform/storage"},
    "platform/runner": {"platform/host", "platform/inspect", "platform/storage"},
}
# Rooms that drive the engine from above; the engine's other rooms never include them.
TOP = {"platform/host", "platform/runner"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# Libraries the game's components reach only through the engine.
GAME_FORBIDDEN = re.compile(r"^(SDL|GL|GLES|EGL|bullet|Bullet|btBullet|LinearMath|sqlite3)")


def room_of(relative):
    parts = relative.parts
    return "/".join(parts[:2]) if len(parts) > 2 else None


def inner_room(relative):
    room = room_of(relative)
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
                target = "/".join(header.split("/")[:2])
                own = room_of(path.relative_to(root))
                if quote == '"' and layer == "platform" and target in TOP and own not in TOP and own not in INNER:
                    yield f"{where}: {own} includes {header}"
                if header == "sqlite3.h" and not str(path.relative_to(root)).startswith("platform/storage/"):
                    yield f"{where}: {header} outside platform/storage"
                if layer == "game" and (GAME_FORBIDDEN.match(header) or header.startswith(("platform/host/", "platform/runner/"))):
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
