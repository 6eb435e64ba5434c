#!/usr/bin/env bash
# Whole-process timings of `tipsmith compile` on the 999-topic help text of
# make_help_text.py in its two character sets: as generated (code page 437;
# its hue codes hold control bytes) and in UTF-8, as `tipsmith rewrite
# CHARSET=UTF8` writes it from the compiled database (the hue codes' control
# bytes become glyphs such as ▼ and ◄). Both are compiled with the default
# CHARSET=AUTO, so the code page 437 run pays for looking at the whole file
# too. Against `cat HELP.TXT HELP.DAT > copy.out`, as run.sh measures it.
# Bounds: UTF-8 within 1.2 x code page 437, and within 3 x the cat copy.
# Medians by hyperfine; the machine should be otherwise idle.
#
# usage: bench/helpdb_bench/utf8.sh [BUILD_DIR] [RUNS]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../../build}" && pwd)
RUNS=${2:-100}
TIPSMITH=$BUILD/bin/tipsmith
[ -x "$TIPSMITH" ] || { echo "missing $TIPSMITH: build tipsmith" >&2; exit 1; }

WORK=$(mktemp -d /tmp/helpdb_utf8.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/cp437" "$WORK/utf8"
cd "$WORK/cp437"
python3 "$HERE/make_help_text.py" HELP.TXT
"$TIPSMITH" compile
cp HELP.DAT palette.hlp ../utf8/
cd ../utf8
"$TIPSMITH" rewrite CHARSET=UTF8 2>/dev/null
rm -f help.bak
"$TIPSMITH" compile 2>/dev/null
cmp HELP.DAT ../cp437/HELP.DAT || { echo "the two texts compile differently" >&2; exit 1; }
cd ..
ls -l cp437/HELP.TXT utf8/HELP.TXT cp437/HELP.DAT

hyperfine --warmup 5 --runs "$RUNS" --export-json times.json \
    --command-name "cat copy" "cd cp437 && cat HELP.TXT HELP.DAT > copy.out" \
    --command-name "compile CP437" "cd cp437 && $TIPSMITH compile" \
    --command-name "compile UTF-8" "cd utf8 && $TIPSMITH compile 2>/dev/null" \
    >/dev/null 2>hyperfine.log || { cat hyperfine.log >&2; exit 1; }

python3 - <<'PY'
import json
res = {r["command"]: r["median"] for r in json.load(open("times.json"))["results"]}
cat, cp, u8 = res["cat copy"], res["compile CP437"], res["compile UTF-8"]
print(f"{'':14} {'median ms':>10} {'x cat':>7} {'x CP437':>8}")
for name in ["cat copy", "compile CP437", "compile UTF-8"]:
    m = res[name]
    print(f"{name:14} {m * 1000:10.2f} {m / cat:7.2f} {m / cp:8.2f}")
ok = u8 <= 1.2 * cp and u8 <= 3 * cat
print(f"UTF-8 / CP437 {u8 / cp:.2f} (bound 1.2), UTF-8 / cat {u8 / cat:.2f} (bound 3): "
      + ("ok" if ok else "OVER"))
PY
