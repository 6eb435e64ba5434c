#!/usr/bin/env python3
"""`tipsmith print` against the independent model in manual_model.py.

Each help text of the table is compiled with `tipsmith compile`, printed with
`tipsmith print`, and the print file compared byte for byte with what the
model lays out from the help text itself.

usage: print_model_test.py /path/to/tipsmith
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manual_model  # noqa: E402

TIPSMITH = None


def heading(name):
    return "#$$" + name


def line(text, codes=""):
    """A help line with print codes in columns 73 to 78."""
    return text.ljust(72) + codes if codes else text


def topics(n, body=("line",)):
    out = []
    for i in range(1, n + 1):
        out.append(heading(f"Topic {i}"))
        out += list(body)
    return out


def text_of(lines):
    return "".join(l + "\r\n" for l in lines).encode("latin-1")


CASES = {
    "one short topic": [heading("Getting started"), "  First line.", "", "  Third line."],
    "120 lines make three pages": [heading("Long")] + [f"line {i}" for i in range(1, 121)],
    "exactly 50 lines make one page": [heading("Fifty")] + [f"line {i}" for i in range(1, 51)],
    "51 lines make two pages": [heading("Fifty-one")] + [f"line {i}" for i in range(1, 52)],
    "break on the first body line": [heading("A"), line("opens page 2", "/"), "after", heading("B"), "b"],
    "break after a full page": [heading("Full")] + [f"l{i}" for i in range(1, 51)]
    + [line("the 51st", "/"), "the 52nd"],
    "breaks after two full pages, then a break at once": [heading("Full")]
    + [f"l{i}" for i in range(1, 101)] + [line("the 101st", "/"), line("the 102nd", "/"), "x"],
    "a topic of nothing but a break": [heading("Only"), line("", "/"), heading("Next"), "n"],
    "break as the 50th line": [heading("Edge")] + [f"l{i}" for i in range(1, 50)]
    + [line("the 50th", "/"), "the 51st"],
    "two successive breaks": [heading("Two"), "a", line("b", "/"), line("c", "/"), "d"],
    "break as the last line": [heading("Last"), "a", "b", line("c", "     /"), heading("Next"), "n"],
    "break codes anywhere, other codes ignored": [heading("Codes"), "a", line("b", "ab/"),
                                                  line("c", "PAGE"), line("d", "/    "), "e"],
    "empty topics": [heading("Empty first"), heading("Has lines"), "x",
                     heading("Empty middle"), heading("Also has"), "y", heading("Empty last")],
    "no topic at all": ["just text", "before any heading"],
    "lines before the first heading": ["preface", "more", heading("Real"), "body"],
    "substituted characters": [heading("Arrows"),
                               "in \x10\x11\x18\x19\x1a\x1b\x1e\x1f out",
                               "kept \x01\x07\x0b\x7f\xb3\xc4\xdb\xe9 as they are",
                               "   trailing blanks dropped      "],
    "titles upper-cased, full width": [heading("lower case title"), "x",
                                       heading("A title of exactly thirty-five chs"), "y",
                                       heading("  Indented"), "z"],
    "a dollar line that is no heading": [heading("One"), " $$ not a heading", "after"],
    "long lines cut at 72": [heading("Wide"), "x" * 72, "y" * 71 + "z"],
    "52 topics": topics(52),
    "53 topics": topics(53),
    "54 topics": topics(54),
    "60 topics": topics(60),
    "104 topics fill two contents pages": topics(104),
    "999 topics": topics(999),
    "page numbers past 99": topics(120),
    "hundreds of pages in one topic": [heading("Huge")] + [f"row {i}" for i in range(1, 5301)],
}

DETAILS = {
    "defaults": [],
    "60-character title and all details": [
        "--title=" + "T" * 60, "--short-title=" + "s" * 20, "--business=Acme Widgets Ltd",
        "--short-business=" + "b" * 30, "--address=1 Long Road, Springfield", "--phone=555 0100"],
    "odd lengths and blanks": [
        "--title=Odd", "--short-title=Short", "--business=Even length", "--short-business=ABC",
        "--address=", "--phone=   "],
    "trailing blanks trimmed": ["--title=Padded   ", "--short-business=Co.  "],
}


def run(*args, cwd=None):
    return subprocess.run([TIPSMITH, *args], cwd=cwd, capture_output=True)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


class HelpDir:
    def __init__(self, lines, test):
        self.tmp = tempfile.TemporaryDirectory()
        test.addCleanup(self.tmp.cleanup)
        self.dir = self.tmp.name + "/"
        self.text = text_of(lines)
        with open(self.dir + "HELP.TXT", "wb") as f:
            f.write(self.text)
        done = run("compile", "PATH=" + self.dir)
        if done.returncode != 0:
            raise RuntimeError(done.stderr.decode())

    def expected(self, details):
        values = {k: v.encode("latin-1") for k, v in manual_model.DEFAULTS.items()}
        for d in details:
            key, value = d[2:].split("=", 1)
            values[key] = value.encode("latin-1")
        return manual_model.manual(self.text, values)


class PrintMatchesTheModel(unittest.TestCase):
    def assertSameBytes(self, got, want, what):
        if got != want:
            i = first_difference(got, want)
            self.fail(f"{what}: {len(got)} bytes, {len(want)} expected; first difference at "
                      f"{i}: got {got[max(0, i - 40):i + 40]!r}\nwant {want[max(0, i - 40):i + 40]!r}")

    def test_help_texts(self):
        for name, lines in CASES.items():
            with self.subTest(name):
                d = HelpDir(lines, self)
                before = digest(d.dir + "HELP.DAT")
                files = sorted(os.listdir(d.dir))
                done = run("print", "PATH=" + d.dir, "--output=" + d.dir + "out.prn")
                self.assertEqual(done.returncode, 0, done.stderr)
                written = os.path.realpath(d.dir + "out.prn").encode()
                self.assertEqual(done.stderr, b"tipsmith: manual written to " + written + b"\n")
                with open(d.dir + "out.prn", "rb") as f:
                    self.assertSameBytes(f.read(), d.expected([]), name)
                self.assertEqual(digest(d.dir + "HELP.DAT"), before, "HELP.DAT changed")
                self.assertEqual(sorted(os.listdir(d.dir)), sorted(files + ["out.prn"]))

    def test_cover_details(self):
        d = HelpDir(CASES["one short topic"], self)
        for name, details in DETAILS.items():
            with self.subTest(name):
                done = run("print", "PATH=" + d.dir, "--output=" + d.dir + "MAN.PRN", "--force",
                           "--no-cover-details", *details)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(d.dir + "MAN.PRN", "rb") as f:
                    self.assertSameBytes(f.read(), d.expected(details), name)

    def test_standard_output_gets_the_same_bytes(self):
        d = HelpDir(CASES["two successive breaks"], self)
        details = ["--title=Piped", "--short-title=P"]
        for output in ([], ["--output=-"]):
            with self.subTest(output=output):
                done = run("print", "PATH=" + d.dir, *details, *output)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertSameBytes(done.stdout, d.expected(details), "stdout")

    def test_the_current_directory_without_path(self):
        d = HelpDir(CASES["one short topic"], self)
        done = run("print", "--output=here.prn", cwd=d.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(d.dir + "here.prn", "rb") as f:
            self.assertSameBytes(f.read(), d.expected([]), "cwd")

    def test_the_palette_is_read_and_nothing_is_written(self):
        """A palette changed after the compile leaves the headings tagged with
        the old help-body colour; they are still the headings, as the
        palette's re-tagging pass would make them, and neither HELP.DAT nor
        the palette is touched. Without a palette file none is made."""
        d = HelpDir(CASES["empty topics"], self)
        palettes = {
            "help body 31": b"\x71\x5e\x7f\x6f\x3f\x1f\x07\x1a",
            "short file": b"\x71\x5e\x1a",
            "none": None,
        }
        for name, palette in palettes.items():
            with self.subTest(name):
                if palette is None:
                    os.remove(d.dir + "palette.hlp")
                else:
                    with open(d.dir + "palette.hlp", "wb") as f:
                        f.write(palette)
                state = {f: digest(d.dir + f) for f in os.listdir(d.dir)}
                done = run("print", "PATH=" + d.dir, "--output=-")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertSameBytes(done.stdout, d.expected([]), name)
                self.assertEqual({f: digest(d.dir + f) for f in os.listdir(d.dir)}, state)

    def test_refusals_write_nothing(self):
        d = HelpDir(CASES["one short topic"], self)
        target = d.dir + "keep.prn"
        with open(target, "wb") as f:
            f.write(b"old manual")
        refused = {
            "title too long": ["--title=" + "x" * 61],
            "short title too long": ["--short-title=" + "x" * 21],
            "business too long": ["--business=" + "x" * 61],
            "short business too long": ["--short-business=" + "x" * 31],
            "address too long": ["--address=" + "x" * 61],
            "phone too long": ["--phone=" + "x" * 61],
            "unknown option": ["--colour=red"],
            "empty output name": ["--output="],
        }
        files = sorted(os.listdir(d.dir))
        for name, args in refused.items():
            with self.subTest(name):
                done = run("print", "PATH=" + d.dir, "--output=" + target, *args)
                self.assertNotEqual(done.returncode, 0)
                self.assertNotEqual(done.stderr, b"")
                self.assertEqual(done.stdout, b"")
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), b"old manual")
                self.assertEqual(sorted(os.listdir(d.dir)), files)
        with self.subTest("values of full width with trailing blanks are taken"):
            done = run("print", "PATH=" + d.dir, "--output=" + target, "--force",
                       "--title=" + "x" * 60 + "   ", "--short-business=" + "y" * 30 + " ")
            self.assertEqual(done.returncode, 0, done.stderr)

    def test_missing_or_damaged_database(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = tmp + "/out.prn"
            done = run("print", "PATH=" + tmp + "/", "--output=" + out)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn(b"HELP.DAT", done.stderr)
            self.assertFalse(os.path.exists(out))
            with open(tmp + "/HELP.DAT", "wb") as f:
                f.write(b"\x03not a table at all")
            done = run("print", "PATH=" + tmp + "/", "--output=" + out)
            self.assertNotEqual(done.returncode, 0)
            self.assertNotEqual(done.stderr, b"")
            self.assertFalse(os.path.exists(out))
            self.assertEqual(sorted(os.listdir(tmp)), ["HELP.DAT"])

    def test_an_unwritable_print_file_fails_and_leaves_nothing(self):
        d = HelpDir(CASES["one short topic"], self)
        done = run("print", "PATH=" + d.dir, "--output=" + d.dir + "no/such/dir/out.prn")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn(b"out.prn", done.stderr)


class RememberedDetailsAndReplacing(unittest.TestCase):
    """The details given are remembered in the help directory for the next
    print; an existing print file is replaced only with --force."""

    def setUp(self):
        self.d = HelpDir(CASES["one short topic"], self)

    def print_to(self, name, *args):
        return run("print", "PATH=" + self.d.dir, "--output=" + self.d.dir + name, *args)

    def printed(self, name):
        with open(self.d.dir + name, "rb") as f:
            return f.read()

    def test_details_are_remembered_and_given_ones_override(self):
        first = ["--title=Order Entry", "--short-title=OE", "--business=Acme",
                 "--short-business=ACME", "--address=1 Main Street", "--phone=555 0100"]
        done = self.print_to("one.prn", *first)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.printed("one.prn"), self.d.expected(first))
        done = self.print_to("two.prn")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.printed("two.prn"), self.d.expected(first), "remembered")
        done = self.print_to("three.prn", "--title=Second Edition", "--phone=")
        self.assertEqual(done.returncode, 0, done.stderr)
        second = first[1:5] + ["--title=Second Edition", "--phone="]
        self.assertEqual(self.printed("three.prn"), self.d.expected(second), "overridden")
        done = self.print_to("four.prn")
        self.assertEqual(self.printed("four.prn"), self.d.expected(second), "remembered again")
        done = self.print_to("five.prn", "--no-cover-details", "--short-title=Only")
        self.assertEqual(self.printed("five.prn"), self.d.expected(["--short-title=Only"]))
        done = self.print_to("six.prn", "--no-cover-details")
        self.assertEqual(self.printed("six.prn"), self.d.expected([]), "blanked")

    def test_a_print_without_details_writes_nothing_in_the_help_directory(self):
        files = sorted(os.listdir(self.d.dir))
        done = run("print", "PATH=" + self.d.dir, "--output=-")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(self.d.dir)), files)

    def test_a_remembered_file_that_cannot_be_used_is_ignored_with_a_warning(self):
        cases = {
            "newer version": (b"Tipsmith cover details 2\nTITLE=x\n", b"newer version"),
            "damaged": (b"Tipsmith cover details 1\nTITLE=x\nNONSENSE\n", b"damaged"),
            "too long": (b"Tipsmith cover details 1\nSHRT_TITLE=" + b"x" * 21 + b"\n", b"damaged"),
            "no header": (b"\x00\xff" * 40, b"damaged"),
            "empty": (b"", b"damaged"),
        }
        for name, (content, said) in cases.items():
            with self.subTest(name):
                with open(self.d.dir + "cover.hlp", "wb") as f:
                    f.write(content)
                done = self.print_to("man.prn", "--force")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(b"warning: ", done.stderr)
                self.assertIn(b"cover.hlp", done.stderr)
                self.assertIn(said, done.stderr)
                self.assertEqual(self.printed("man.prn"), self.d.expected([]))
                with open(self.d.dir + "cover.hlp", "rb") as f:
                    self.assertEqual(f.read(), content, "left alone")

    def test_an_existing_print_file_is_replaced_only_with_force(self):
        with open(self.d.dir + "MAN.PRN", "wb") as f:
            f.write(b"the old manual")
        done = self.print_to("man.prn")
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"MAN.PRN exists; --force replaces it", done.stderr)
        self.assertEqual(self.printed("MAN.PRN"), b"the old manual")
        done = self.print_to("man.prn", "--force")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.printed("MAN.PRN"), self.d.expected([]))
        self.assertFalse(os.path.exists(self.d.dir + "man.prn"), "the existing spelling kept")


if __name__ == "__main__":
    TIPSMITH = os.path.abspath(sys.argv.pop(1))
    unittest.main()
