#!/usr/bin/python3
"""Cuts the fonts of the browser build's content down to the characters the game can show.

The full DejaVu Sans is four fifths of the page's data; the game draws only its own texts
(content files and the string literals of its code) and numbers. Kept: every character
found there, plus the Latin, punctuation, currency, arrow and symbol blocks, so a text
added later in those blocks still shows.

  web-fonts.py FONTS_DIR SOURCE_ROOT     subsets every .ttf in FONTS_DIR in place
"""
import json
import pathlib
import re
import sys

from fontTools import subset

BLOCKS = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x214F),
          (0x2190, 0x21FF), (0x2200, 0x22FF), (0x25A0, 0x25FF), (0x2600, 0x26FF)]
TEXT_FOLDERS = ['content', 'game', 'scenes', 'assets', 'tools', 'app', 'platform']
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def characters(root):
    chars = set()
    for folder in TEXT_FOLDERS:
        for path in (root / folder).rglob('*'):
            if path.suffix == '.json':
                try:
                    for s in json_strings(json.loads(path.read_text(encoding='utf-8'))):
                        chars.update(s)
                except (UnicodeDecodeError, json.JSONDecodeError) as e:
                    sys.exit(f'web-fonts: {path}: {e}')
            elif path.suffix in ('.cpp', '.h'):
                for literal in LITERAL.findall(path.read_text(encoding='utf-8', errors='replace')):
                    chars.update(literal)
    return {ord(c) for c in chars if c.isprintable()}


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: web-fonts.py FONTS_DIR SOURCE_ROOT')
    fonts, root = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    unicodes = characters(root)
    for first, last in BLOCKS:
        unicodes.update(range(first, last + 1))
    options = subset.Options()
    options.layout_features = ['*']
    options.notdef_outline = True
    for font_file in sorted(fonts.glob('*.ttf')):
        before = font_file.stat().st_size
        font = subset.load_font(str(font_file), options, lazy=False)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=unicodes)
        cutter.subset(font)
        subset.save_font(font, str(font_file), options)
        print(f'web-fonts: {font_file.name} {before} -> {font_file.stat().st_size} bytes')


if __name__ == '__main__':
    main()
