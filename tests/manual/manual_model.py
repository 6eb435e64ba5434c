#!/usr/bin/env python3
"""An independent model of the printed application manual.

Reads a help text (HELP.TXT) as written by hand -- CR LF lines, no hue codes,
every heading written "#$$" -- and produces the bytes a print of its compiled
help database must give: the topic pages, then the cover page, then the
contents page, laid out on a positioned printer stream.

    manual_model.py HELP.TXT [--title=T] [--short-title=T] [--business=T]
                    [--short-business=T] [--address=T] [--phone=T] > expected.prn

Values are taken as Latin-1 bytes (code page 437 in the result), trimmed of
trailing blanks; omitted ones are blank (the hints of the cover questions
are never printed).
"""
import sys

DEFAULTS = {
    "title": "",
    "short-title": "",
    "business": "",
    "short-business": "",
    "address": "",
    "phone": "",
}

# Code page 437 frame characters.
TL, TR, BL, BR = b"\xda", b"\xbf", b"\xc0", b"\xd9"
H, V, DH = b"\xc4", b"\xb3", b"\xcd"
JOIN_L, JOIN_R = b"\xb5", b"\xc6"

SUBSTITUTES = {17: b"<", 16: b">", 24: b"^", 25: b"v", 26: b">", 27: b"<", 30: b"^", 31: b"v"}


class Printer:
    """Rows and columns from 0; down: CR LF per row, column 0; right: blanks;
    left within a row: CR then blanks; up: eject first; eject: FF CR."""

    def __init__(self):
        self.out = bytearray()
        self.row = 0
        self.col = 0

    def eject(self):
        self.out += b"\x0c\r"
        self.row = self.col = 0

    def at(self, row, col, text):
        if row < self.row:
            self.eject()
        if row > self.row:
            self.out += b"\r\n" * (row - self.row)
            self.row, self.col = row, 0
        col = max(col, 0)
        if col < self.col:
            self.out += b"\r"
            self.col = 0
        self.out += b" " * (col - self.col)
        self.col = col
        self.out += text
        self.col += len(text)


ENTRIES_PER_PAGE = 52  # contents entries on rows 10 to 61


def str_n(n, width):
    """The number right-aligned in `width`, in full when it is wider."""
    return str(n).encode().rjust(width)


def read_topics(data):
    """[(title, [(text, page_break)])] from the lines of the help text."""
    data = data.split(b"\x1a")[0].replace(b"\x00", b"").replace(b"\n", b"")
    lines = data.split(b"\r")
    if lines and lines[-1] == b"":
        lines.pop()
    topics = []
    for line in lines:
        text = line[:72].ljust(72)
        codes = line[72:78]
        if text.startswith(b"#$$"):
            topics.append((text[3:38], []))
        elif topics:
            topics[-1][1].append((text, b"/" in codes))
    return topics


def body_text(text):
    return bytes(b for c in text for b in SUBSTITUTES.get(c, bytes([c]))).rstrip(b" ")


def manual(data, details):
    p = Printer()
    d = {k: v.rstrip(b" ") for k, v in details.items()}

    def footer(page):
        p.at(62, 4, H * 72)
        p.at(63, 4, d["short-title"])
        p.at(63, 40 - len(d["short-business"]) // 2, d["short-business"])
        p.at(63, 69, b"Page " + str_n(page, 2))

    def header(title, continued):
        shown = title.upper() + (b" (Continued)" if continued else b"")
        width = len(title) + (14 if continued else 2)
        start = 41 - width // 2
        p.at(3, start - 2, TL + H * width + TR)
        row = DH * (start - 6) + JOIN_L + b" " + shown + b" " + JOIN_R
        p.at(4, 4, row + DH * (76 - 4 - len(row)))
        p.at(5, start - 2, BL + H * width + BR)

    topics = read_topics(data)
    contents_pages = max(1, -(-len(topics) // ENTRIES_PER_PAGE))
    page = contents_pages
    first_pages = []
    for title, lines in topics:
        first_pages.append(page + 1)
        i = 0  # next line to print
        continued = False
        while i < len(lines):
            page += 1
            header(title, continued)
            row = 7
            while row <= 56 and i < len(lines):
                text, page_break = lines[i]
                # A page-break line opens a page: on the first row of one it
                # is simply printed.
                if page_break and row > 7:
                    break
                if body_text(text):
                    p.at(row, 4, body_text(text))
                row += 1
                i += 1
            footer(page)
            p.eject()
            continued = True

    p.at(21, 34, b"User Manual")
    p.at(22, 38, b"for")
    width = len(d["title"]) + 2
    start = 40 - width // 2
    p.at(23, start - 2, TL + H * width + TR)
    p.at(24, start - 2, V + b" " + d["title"] + b" " + V)
    p.at(25, start - 2, BL + H * width + BR)
    for row, key in ((57, "business"), (58, "address"), (59, "phone")):
        p.at(row, 40 - len(d[key]) // 2, d[key])
    p.eject()

    for number in range(1, contents_pages + 1):
        p.at(3, 19, TL + H * 39 + TR)
        p.at(4, 19, V + b"  T A B L E    O F    C O N T E N T S  " + V)
        p.at(5, 19, BL + H * 39 + BR)
        start = (number - 1) * ENTRIES_PER_PAGE
        entries = list(zip(topics, first_pages))[start:start + ENTRIES_PER_PAGE]
        for n, ((title, _), first) in enumerate(entries, start=1):
            name = title.rstrip(b" ")
            p.at(9 + n, 17, name + b"." * (40 - len(name)) + str_n(first, 4))
        footer(number)
        p.eject()
    return bytes(p.out)


def main(argv):
    details = {k: v.encode("latin-1") for k, v in DEFAULTS.items()}
    path = None
    for arg in argv:
        if arg.startswith("--") and "=" in arg:
            key, value = arg[2:].split("=", 1)
            if key not in details:
                sys.exit(f"unknown option {arg}")
            details[key] = value.encode("latin-1")
        else:
            path = arg
    with open(path, "rb") as f:
        sys.stdout.buffer.write(manual(f.read(), details))


if __name__ == "__main__":
    main(sys.argv[1:])
