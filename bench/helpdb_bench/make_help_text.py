#!/usr/bin/env python3
"""Writes a large HELP.TXT for the compiler benchmarks: 999 topics in 8,940
lines (the most that fit the 4-digit record numbers with 999 topics: 53
page-list records + 999 topic entries + 8,940 lines + the end mark = 9,993),
every line at the full 150 columns as the text writer leaves them, a third
of the body lines coloured with a hue code and every twentieth marked as a
page break.

usage: make_help_text.py OUT [TOPICS] [LINES]
"""
import random
import sys

DEF_ATTR = 126


def hue_code(runs):
    code = b""
    for attr, n in runs:
        ch = {26: 17, 13: 119}.get(attr, attr)
        code += bytes([ch, n + 32])
    return code


def main():
    out = sys.argv[1]
    topics = int(sys.argv[2]) if len(sys.argv) > 2 else 999
    total = int(sys.argv[3]) if len(sys.argv) > 3 else 8940
    body = total - topics
    rng = random.Random(1)
    words = ("help topic screen field record press enter escape colour line "
             "window index menu option report print file table value key").split()
    lines = []
    n = 0
    for t in range(1, topics + 1):
        name = f"Topic {t} {rng.choice(words)}".encode()
        keys = f"t{t} {rng.choice(words)}".encode()
        lines.append((b"#$$" + name.ljust(35) + keys).ljust(72) + b" " * 6)
        for _ in range(body * t // topics - body * (t - 1) // topics):
            n += 1
            text = " ".join(rng.choice(words) for _ in range(rng.randint(3, 11)))
            text = text.encode()[:72].ljust(72)
            codes = (b"/" if n % 20 == 0 else b"").ljust(6)
            hue = b""
            if n % 3 == 0:
                cut = sorted(rng.sample(range(1, 72), 3))
                bounds = [0] + cut + [72]
                attrs = [DEF_ATTR, 31, 26, 79]
                hue = hue_code([(attrs[i], bounds[i + 1] - bounds[i]) for i in range(4)])
            lines.append(text + codes + hue)
    with open(out, "wb") as f:
        for line in lines:
            f.write(line.ljust(150) + b"\r\n")
    print(f"{out}: {topics} topics, {len(lines)} lines")


if __name__ == "__main__":
    main()
