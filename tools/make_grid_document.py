#!/usr/bin/env python3
"""Writes a large .tavrik document for measuring: a grid of squares glued
edge to edge (each row hanging from the first column), its tiles in the
breadth-first order a saved document has, each with a shade of its own.

    tools/make_grid_document.py COUNT OUT.tavrik [--pattern-mode N]

COUNT tiles in rows of ceil(sqrt(COUNT)); pattern mode as the file writes it
(1 strapwork over the tiles, 5 tiles only, the default)."""

import argparse
import math
from collections import deque

SQUARE = 12  # the square's raw value


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("count", type=int)
    parser.add_argument("out")
    parser.add_argument("--pattern-mode", type=int, default=5)
    args = parser.parse_args()
    count, side = args.count, max(1, math.ceil(math.sqrt(args.count)))

    def children(i):
        x, y = i % side, i // side
        out = []
        if x + 1 < side and i + 1 < count:
            out.append((1, i + 1, 3))  # the right edge holds the next square by its left edge
        if x == 0 and i + side < count:
            out.append((2, i + side, 0))  # the top edge holds the next row by its bottom edge
        return out

    def colours(i):
        shade = 0x80 + (i * 37) % 0x80
        return f"00AAAAFF,{shade:02X}{0xFF - shade // 2:02X}E0E5,00AAAA00"

    lines = ["Tavrik 0.4", f"{SQUARE},{colours(0)}"]
    line_of = {0: 0}
    queue = deque([0])
    while queue:
        i = queue.popleft()
        for edge, child, own in children(i):
            line_of[child] = len(line_of)
            lines.append(f"{line_of[i]},{edge},{SQUARE},{own},{colours(child)}")
            queue.append(child)
    lines += [f"patternMode: {args.pattern_mode}", "patternAngle: 90.0", "shapeMode: 1"]
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
