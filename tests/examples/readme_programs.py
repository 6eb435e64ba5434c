"""Writes the complete C programs of README.md's integrator guide (the C
blocks that have a main) into a directory, one file each, so that the test
suite builds them as they stand.

    readme_programs.py README.md OUT_DIR
"""
import pathlib
import re
import sys

readme, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)
blocks = re.findall(r"^```c\n(.*?)^```", readme.read_text(encoding="utf-8"), re.S | re.M)
programs = [b for b in blocks if re.search(r"\bint main\(", b)]
for n, program in enumerate(programs, 1):
    (out / f"readme_{n}.c").write_text(program, encoding="utf-8")
if not programs:
    sys.exit("no complete C program in " + str(readme))
