#!/usr/bin/env bash
# Whole-process timing of a panel insertion into the 999-topic help database
# (bench/helpdb_bench/make_help_text.py) against copying HELP.DAT with cat.
# Both start from the same HELP.DAT, restored before every run; the
# insertion, like the cat copy, writes a whole new file. Medians by
# hyperfine; bound: 3 x the cat copy.
#
# usage: bench/capture_bench/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../../build}" && pwd)
RUNS=${2:-100}
TIPSMITH=$BUILD/bin/tipsmith
INSERT=$BUILD/bench/insert_panel
for f in "$TIPSMITH" "$INSERT"; do
    [ -x "$f" ] || { echo "missing $f: build tipsmith and insert_panel" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/capture_bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
python3 "$HERE/../helpdb_bench/make_help_text.py" HELP.TXT
"$TIPSMITH" compile
cp HELP.DAT original.dat
ls -l HELP.DAT

hyperfine --warmup 5 --runs "$RUNS" --export-json times.json \
    --command-name "cat copy" --prepare "cp original.dat HELP.DAT" "cat HELP.DAT > copy.out" \
    --command-name "insert panel" --prepare "cp original.dat HELP.DAT" "$INSERT ./" \
    >/dev/null 2>hyperfine.log || { cat hyperfine.log >&2; exit 1; }

python3 - <<'PY'
import json
res = {r["command"]: r for r in json.load(open("times.json"))["results"]}
base = res["cat copy"]["median"]
for name in ["cat copy", "insert panel"]:
    m = res[name]["median"]
    ok = ("ok" if m <= 3 * base else "OVER") if name != "cat copy" else ""
    print(f"{name:14} {m * 1000:8.2f} ms {m / base:6.2f} x cat  {ok}")
PY
