#!/usr/bin/env python3
"""Draws the level curve from the level tool's report into an SVG picture.

    plot_level_curve.py REPORT OUT.svg

REPORT is what `tovarin-levels --report FILE` (or `--check --report FILE`) writes, one JSON
line per level. Three bands over the level number: the pairs (breathers lighter, the
shipped levels in grey), the time per pair, and the share of its time the human-pace bot
used to win (with the 40% floor and the 85% ceiling the tool holds every level to).
"""

import json
import sys

W, H = 960, 720
LEFT, RIGHT, TOP = 70, 20, 40
BAND_H, GAP = 180, 50


def band(out, y0, title, lo, hi, ticks):
    x0, x1 = LEFT, W - RIGHT
    out.append(f'<text x="{x0}" y="{y0 - 10}" class="title">{title}</text>')
    out.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{BAND_H}" class="frame"/>')
    for t in ticks:
        y = y0 + BAND_H - (t - lo) / (hi - lo) * BAND_H
        out.append(f'<line x1="{x0}" x2="{x1}" y1="{y:.1f}" y2="{y:.1f}" class="grid"/>')
        out.append(f'<text x="{x0 - 8}" y="{y + 4:.1f}" class="tick" text-anchor="end">{t:g}</text>')
    return lambda v: y0 + BAND_H - (min(max(v, lo), hi) - lo) / (hi - lo) * BAND_H


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
    if not rows:
        sys.exit("plot_level_curve: no levels in " + sys.argv[1])
    n = max(r["level"] for r in rows)
    x0, x1 = LEFT, W - RIGHT
    step = (x1 - x0) / n
    xs = lambda level: x0 + (level - 0.5) * step

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
           '<style>text{font-family:DejaVu Sans,sans-serif;fill:#333}.title{font-size:15px;font-weight:bold}'
           '.tick{font-size:11px}.frame{fill:#fafafa;stroke:#bbb}.grid{stroke:#e3e3e3}'
           '.rule{stroke:#d04040;stroke-dasharray:5 4}</style>',
           f'<rect width="{W}" height="{H}" fill="white"/>']

    y = band(out, TOP, "Pairs per level (lighter: every fifth level, a breather; grey: the first levels as shipped)",
             0, 50, [0, 10, 20, 30, 40, 50])
    for r in rows:
        colour = "#b0b0b0" if r["shipped"] else ("#9fd0a0" if r["breather"] else "#3b8f4a")
        top = y(r["pairs"])
        out.append(f'<rect x="{xs(r["level"]) - step * 0.4:.1f}" y="{top:.1f}" width="{step * 0.8:.1f}" '
                   f'height="{y(0) - top:.1f}" fill="{colour}"/>')

    y = band(out, TOP + BAND_H + GAP, "Seconds per pair", 4, 11, [4, 5, 6, 7, 8, 9, 10, 11])
    points = " ".join(f'{xs(r["level"]):.1f},{y(r["secondsPerPair"]):.1f}' for r in rows)
    out.append(f'<polyline points="{points}" fill="none" stroke="#2f6db3" stroke-width="1.5"/>')

    y = band(out, TOP + 2 * (BAND_H + GAP), "Share of the time the human-pace bot used to win (must lie between the red lines)",
             0, 1, [0, 0.2, 0.4, 0.6, 0.8, 1])
    for rule in (0.40, 0.85):
        out.append(f'<line x1="{x0}" x2="{x1}" y1="{y(rule):.1f}" y2="{y(rule):.1f}" class="rule"/>')
    for r in rows:
        if "used" not in r:
            continue
        colour = "#c07020" if r["won"] else "#d00000"
        out.append(f'<circle cx="{xs(r["level"]):.1f}" cy="{y(r["used"]):.1f}" r="2.6" fill="{colour}"/>')

    base = TOP + 3 * BAND_H + 2 * GAP
    for level in [1] + list(range(20, n + 1, 20)):
        out.append(f'<text x="{xs(level):.1f}" y="{base + 18}" class="tick" text-anchor="middle">{level}</text>')
    out.append(f'<text x="{(x0 + x1) / 2}" y="{base + 36}" class="tick" text-anchor="middle">level</text>')
    out.append("</svg>")
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
