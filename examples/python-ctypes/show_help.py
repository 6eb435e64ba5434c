#!/usr/bin/env python3
"""Shows context help from Python through the C interface of the help viewer.

    show_help.py HELP_DIR [CONTEXT]

Opens the help directory, shows the topic whose heading holds CONTEXT (the
topic menu when none does or no CONTEXT is given), then prints what
happened, the topic shown and how many topics the directory holds. The exit
status is 0 when help was shown, 1 when there is no help, 2 on an error.

The library is found as the dynamic loader finds it (LD_LIBRARY_PATH, the
system's directories), or at the path in TIPSMITH_HELP_LIBRARY.
"""
import ctypes
import os
import sys

SHOWN, MENU, NO_HELP, ERROR = 0, 1, 2, -1
OUTCOMES = {SHOWN: "shown", MENU: "menu", NO_HELP: "no help", ERROR: "error"}


def load_library():
    lib = ctypes.CDLL(os.environ.get("TIPSMITH_HELP_LIBRARY", "libtipsmith-help.so.1"))
    handle = ctypes.c_void_p  # tipsmith_help *, opaque
    lib.tipsmith_help_open.argtypes = [ctypes.c_char_p]
    lib.tipsmith_help_open.restype = handle
    lib.tipsmith_help_option.argtypes = [handle, ctypes.c_char_p, ctypes.c_char_p]
    lib.tipsmith_help_option.restype = ctypes.c_int
    lib.tipsmith_help_topics.argtypes = [handle]
    lib.tipsmith_help_topics.restype = ctypes.c_int
    lib.tipsmith_help_error.argtypes = [handle]
    lib.tipsmith_help_error.restype = ctypes.c_char_p
    lib.tipsmith_help_show.argtypes = [handle, ctypes.c_char_p]
    lib.tipsmith_help_show.restype = ctypes.c_int
    lib.tipsmith_help_topic.argtypes = [handle]
    lib.tipsmith_help_topic.restype = ctypes.c_char_p
    lib.tipsmith_help_close.argtypes = [handle]
    lib.tipsmith_help_close.restype = None
    return lib


def text(value, encoding="utf-8"):
    """A string the library returned, as str (a byte that does not decode shows as U+FFFD)."""
    return value.decode(encoding, "replace")


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    lib = load_library()
    help_ = lib.tipsmith_help_open(os.fsencode(argv[1]))
    if not help_:
        print("out of memory", file=sys.stderr)
        return 2
    try:
        context = argv[2].encode("utf-8") if len(argv) == 3 else b""
        # Help may draw on the screen this program is on: report after it.
        outcome = lib.tipsmith_help_show(help_, context)
        print("outcome:", OUTCOMES.get(outcome, outcome))
        # The error is the last call's: ask for it before any other call.
        print("error:", text(lib.tipsmith_help_error(help_)))
        # Topic names are as HELP.DAT holds them, in code page 437.
        print("topic:", text(lib.tipsmith_help_topic(help_), "cp437"))
        print("topics:", lib.tipsmith_help_topics(help_))
    finally:
        lib.tipsmith_help_close(help_)
    return {SHOWN: 0, MENU: 0, NO_HELP: 1}.get(outcome, 2)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
