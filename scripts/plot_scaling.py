#!/usr/bin/python3
"""Cost per frame against the number of pairs, from the level benchmark, as a PNG.

    plot_scaling.py run BENCH OUT.jsonl   runs BENCH (build/bin/tovarin-bench) on generated
                                          levels of 6 to 120 pairs and writes its JSON lines
    plot_scaling.py plot IN.jsonl OUT.png draws them and prints the table and the exponent

Each point is `tovarin-bench level --objects N --idle --awake --compare`: the whole game on
the heap with every body kept awake (the heaviest case), and Bullet alone on the same heap
beside it, medians of repeats taken in turn. The exponent is the slope of a least-squares
line through log(cost) against log(pairs). Needs python3-matplotlib
(scripts/install-deps.sh --plots).
"""

import json
import math
import subprocess
import sys

PAIRS = [6, 12, 24, 48, 120]


def run(bench, out_path):
    with open(out_path, "w") as out:
        for pairs in PAIRS:
            cmd = [bench, "level", "--objects", str(2 * pairs), "--idle", "--awake", "--compare",
                   "--repeat", "5", "--frames", "600"]
            line = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.strip()
            row = json.loads(line)
            row["pairs"] = pairs
            out.write(json.dumps(row) + "\n")
            print(f"{pairs:4d} pairs: game {row['game_us']:8.1f} us, Bullet alone {row['bullet_us']:8.1f} us", flush=True)


def slope(xs, ys):
    lx = [math.log(x) for x in xs]
    ly = [math.log(y) for y in ys]
    mx, my = sum(lx) / len(lx), sum(ly) / len(ly)
    return sum((a - mx) * (b - my) for a, b in zip(lx, ly)) / sum((a - mx) ** 2 for a in lx)


def plot(in_path, png_path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rows = sorted((json.loads(l) for l in open(in_path) if l.strip()), key=lambda r: r["pairs"])
    if len(rows) < 2:
        sys.exit("plot_scaling: fewer than two points in " + in_path)
    pairs = [r["pairs"] for r in rows]
    game = [r["game_us"] for r in rows]
    bullet = [r["bullet_us"] for r in rows]
    kg, kb = slope(pairs, game), slope(pairs, bullet)

    fig, ax = plt.subplots(figsize=(7, 4.5), dpi=100)
    ax.loglog(pairs, game, "o-", color="#d0562c", label=f"the game (exponent {kg:.2f})")
    ax.loglog(pairs, bullet, "s--", color="#3a6fb0", label=f"Bullet alone (exponent {kb:.2f})")
    ax.axhline(16667, color="#888888", linewidth=0.8)
    ax.text(pairs[0], 16667 * 1.08, "a 60 Hz frame", color="#666666", fontsize=8)
    ax.set_xticks(pairs)
    ax.set_xticklabels([str(p) for p in pairs])
    ax.set_xlabel("pairs in the box (every body awake)")
    ax.set_ylabel("mean frame cost, microseconds")
    ax.set_title("Headless frame cost against pairs")
    ax.grid(True, which="both", alpha=0.25)
    ax.legend(loc="lower right")
    fig.tight_layout()
    fig.savefig(png_path)

    print("| pairs | game µs/frame | Bullet alone µs/frame | ratio |")
    print("|---|---|---|---|")
    for r in rows:
        print(f"| {r['pairs']} | {r['game_us']:.1f} | {r['bullet_us']:.1f} | {r['ratio']:.2f} |")
    print(f"exponent: game {kg:.2f}, Bullet alone {kb:.2f}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "run":
        run(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "plot":
        plot(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
