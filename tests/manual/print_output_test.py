#!/usr/bin/env python3
"""`tipsmith print --output=` on names that are not a plain new file: the
help's own files refused whatever names them, links followed to the file
they lead to, pipes and devices written as they are, directories refused,
and every failure naming the file and the reason.

usage: print_output_test.py /path/to/tipsmith
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import threading
import unittest

TIPSMITH = None

HELP_TEXT = b"#$$First topic\r\n  a line\r\n#$$Second\r\n  another\r\n"


def run(*args, cwd, **kwargs):
    kwargs.setdefault("stdout", subprocess.PIPE)
    return subprocess.run([TIPSMITH, *args], cwd=cwd, stderr=subprocess.PIPE, **kwargs)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class PrintOutput(unittest.TestCase):
    """A scratch current directory holding the program's own files and the
    help directory help/ (PATH=help/) with its files and a kept generation."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = tmp.name
        self.help = os.path.join(self.root, "help")
        os.mkdir(self.help)
        write(os.path.join(self.help, "HELP.TXT"), HELP_TEXT)
        done = run("compile", "PATH=help/", cwd=self.root)
        self.assertEqual(done.returncode, 0, done.stderr)
        for name in ("help.bak", "CAPTURES.DBF", "HELP.DAT.~1~"):
            write(os.path.join(self.help, name), b"kept " + name.encode())
        for name in ("error.log", "COLPAD.HLP", "ERROR.MEM"):
            write(os.path.join(self.root, name), b"own " + name.encode())
        done = run("print", "PATH=help/", "--output=plain.prn", cwd=self.root)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.manual = read(os.path.join(self.root, "plain.prn"))
        os.remove(os.path.join(self.root, "plain.prn"))
        self.assertGreater(len(self.manual), 1000)

    def state(self):
        """Every name under the scratch directory with what it is and holds."""
        out = {}
        for top, dirs, files in os.walk(self.root):
            for name in dirs + files:
                path = os.path.join(top, name)
                if os.path.islink(path):
                    out[path] = "link " + os.readlink(path)
                elif os.path.isfile(path):
                    out[path] = hashlib.sha256(read(path)).hexdigest()
                else:
                    out[path] = "other"
        return out

    def print_to(self, output, **kwargs):
        return run("print", "PATH=help/", "--output=" + output, cwd=self.root, **kwargs)

    def test_the_help_s_own_files_are_refused_however_they_are_named(self):
        h = self.help
        os.symlink("help/HELP.DAT", os.path.join(self.root, "to_dat"))
        os.symlink("to_dat", os.path.join(self.root, "to_link"))
        os.symlink(os.path.join(h, "palette.hlp"), os.path.join(self.root, "abs_link"))
        os.symlink("help/cover.hlp", os.path.join(self.root, "dangling"))
        os.link(os.path.join(h, "HELP.TXT"), os.path.join(self.root, "hard"))
        names = [
            "help/HELP.TXT", "help/help.txt", "help/Help.Txt", "help/HELP.DAT", "HELP/help.dat",
            os.path.join(h, "palette.hlp"), os.path.join(h, "PALETTE.HLP"),
            "help/../help/help.bak", "./help/captures.dbf", "help//HELP.TXT",
            "help\\HELP.TXT", "help/help.dat.~1~", "help/HELP.DAT.~7~", "help/_htemp1.dbf",
            "help/COVER.HLP", "help/HelpSync.hlp", "error.log", "ERROR.LOG", "colpad.hlp", "ERROR.MEM",
            os.path.join(self.root, "error.log"), "to_dat", "to_link", "abs_link", "dangling",
            "hard",
        ]
        before = self.state()
        for name in names:
            with self.subTest(name):
                done = self.print_to(name)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(b"will not print into " + name.encode(), done.stderr)
                self.assertIn(b"Tipsmith reads or writes", done.stderr)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(self.state(), before)

    def test_the_help_directory_named_through_path_and_the_current_directory(self):
        before = self.state()
        for path, output in (("PATH=" + self.help, "help/HELP.DAT"),
                             ("PATH=help", "help/help.txt"), ("PATH=help/", "./HELP/Palette.hlp")):
            with self.subTest(path=path, output=output):
                done = run("print", path, "--output=" + output, cwd=self.root)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(self.state(), before)
        with self.subTest("from inside the help directory"):
            done = run("print", "--output=help.txt", cwd=self.help)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertEqual(self.state(), before)

    def test_names_like_the_own_files_elsewhere_are_printed_into(self):
        other = os.path.join(self.root, "elsewhere")
        os.mkdir(other)
        for name in ("elsewhere/HELP.TXT", "help/HELP.TXT.prn", "help/MAN.PRN"):
            with self.subTest(name):
                done = self.print_to(name)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(read(os.path.join(self.root, name)), self.manual)

    def test_a_directory_is_refused(self):
        before = self.state()
        for name in ("help", "help/", self.root, "."):
            with self.subTest(name):
                done = self.print_to(name)
                self.assertEqual(done.returncode, 1)
                self.assertIn(b"will not print into " + name.encode(), done.stderr)
                self.assertIn(b"directory", done.stderr)
                self.assertEqual(self.state(), before)

    def test_a_link_is_followed_to_its_file_in_another_folder_and_kept(self):
        other = os.path.join(self.root, "other")
        os.mkdir(other)
        real = os.path.join(other, "real.prn")
        write(real, b"the old manual")
        os.chmod(real, 0o640)
        os.symlink("../other/real.prn", os.path.join(self.help, "link.prn"))
        os.symlink("help/link.prn", os.path.join(self.root, "outer.prn"))
        for name in ("help/link.prn", "outer.prn"):
            with self.subTest(name):
                done = run("print", "PATH=help/", "--output=" + name, "--force", cwd=self.root)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(os.path.islink(os.path.join(self.root, name)))
                self.assertEqual(read(real), self.manual)
                self.assertEqual(os.stat(real).st_mode & 0o777, 0o640)
                self.assertEqual(sorted(os.listdir(other)), ["real.prn"])
                write(real, b"the old manual")
        with self.subTest("a dangling link makes its target"):
            os.symlink("../other/new.prn", os.path.join(self.help, "new_link"))
            done = self.print_to("help/new_link")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertTrue(os.path.islink(os.path.join(self.help, "new_link")))
            self.assertEqual(read(os.path.join(other, "new.prn")), self.manual)

    def test_a_named_pipe_is_written_to_and_read_by_another_process(self):
        pipe = os.path.join(self.root, "pipe")
        os.mkfifo(pipe)
        got = []
        reader = threading.Thread(target=lambda: got.append(read(pipe)))
        reader.start()
        done = self.print_to("pipe")
        reader.join(30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(got, [self.manual])
        self.assertFalse(os.path.isfile(pipe))
        self.assertTrue(os.path.exists(pipe) and not os.path.isdir(pipe))
        import stat
        self.assertTrue(stat.S_ISFIFO(os.stat(pipe).st_mode), "the pipe is still a pipe")

    def test_a_character_device_is_written_as_it_is(self):
        done = self.print_to("/dev/null")
        self.assertEqual(done.returncode, 0, done.stderr)
        import stat
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))

    def test_failures_name_the_file_and_the_reason(self):
        reason = os.strerror(28).encode()  # ENOSPC
        with self.subTest("a full device"):
            done = self.print_to("/dev/full")
            self.assertEqual(done.returncode, 1)
            self.assertIn(b"/dev/full (" + reason + b")", done.stderr)
            self.assertNotIn(b"printer not ready", done.stderr)
        with self.subTest("standard output on a full device"):
            with open("/dev/full", "wb") as full:
                done = run("print", "PATH=help/", cwd=self.root, stdout=full)
            self.assertEqual(done.returncode, 1)
            self.assertIn(b"standard output (" + reason + b")", done.stderr)
        with self.subTest("a folder that is not there"):
            done = self.print_to("nowhere/MAN.PRN")
            self.assertEqual(done.returncode, 1)
            self.assertIn(b"nowhere/MAN.PRN", done.stderr)
            self.assertIn(os.strerror(2).encode(), done.stderr)


if __name__ == "__main__":
    TIPSMITH = os.path.abspath(sys.argv.pop(1))
    unittest.main()
