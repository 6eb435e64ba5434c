#!/usr/bin/env bash
# Whole-process timings of `tipsmith compile`, `tipsmith rewrite` and a
# re-tagging pass on a 999-topic help text of 8,940 lines, each against
# copying its HELP.TXT and HELP.DAT with one cat, `cat HELP.TXT HELP.DAT >
# copy.out`, as hyperfine repeats it (over the previous copy, which ext4
# flushes on close, as the program's outputs replace theirs) and, stricter,
# into a new file each time. `tipsmith print` of its manual (MAN.PRN) is
# timed against copying what it reads and writes, `cat HELP.DAT MAN.PRN >
# copy.out`. Medians by hyperfine, peak memory by
# /usr/bin/time -v. Bounds: 3 x the cat copy, 16 MB. The machine should be
# otherwise idle: the fsync before each rename into place waits for the
# disk, and other writers make that wait longer.
#
# usage: bench/helpdb_bench/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../../build}" && pwd)
RUNS=${2:-100}
TIPSMITH=$BUILD/bin/tipsmith
RETAG=$BUILD/bench/retag_pass
STEPWISE=$BUILD/bench/work_table_compile
for f in "$TIPSMITH" "$RETAG" "$STEPWISE"; do
    [ -x "$f" ] || { echo "missing $f: build tipsmith, retag_pass, work_table_compile" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/helpdb_bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
python3 "$HERE/make_help_text.py" HELP.TXT
"$TIPSMITH" compile
"$TIPSMITH" print --output=MAN.PRN --force
printf '\161\136\177\157\077\176\007\032' > pal126   # the built-in palette
printf '\161\136\177\157\077\037\007\032' > pal31    # help body 31
cat > flip.sh <<'FLIP'
if cmp -s palette.hlp pal126; then cp pal31 palette.hlp; else cp pal126 palette.hlp; fi
FLIP
ls -l HELP.TXT HELP.DAT MAN.PRN

hyperfine --warmup 5 --runs "$RUNS" --export-json times.json \
    --command-name "cat copy" --prepare true "cat HELP.TXT HELP.DAT > copy.out" \
    --command-name "cat new file" --prepare "rm -f copy.out" "cat HELP.TXT HELP.DAT > copy.out" \
    --command-name "compile" --prepare true "$TIPSMITH compile" \
    --command-name "rewrite" --prepare true "$TIPSMITH rewrite" \
    --command-name "cat manual" --prepare true "cat HELP.DAT MAN.PRN > copy.out" \
    --command-name "print" --prepare true "$TIPSMITH print --output=MAN.PRN --force" \
    --command-name "re-tag" --prepare "sh flip.sh" "$RETAG ./" \
    --command-name "work tables" --prepare true "$STEPWISE ./" >/dev/null 2>hyperfine.log ||
    { cat hyperfine.log >&2; exit 1; }

peak_kb() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }
declare -A PEAK=(
    ["cat copy"]=$(peak_kb sh -c 'cat HELP.TXT HELP.DAT > copy.out')
    [compile]=$(peak_kb "$TIPSMITH" compile)
    [rewrite]=$(peak_kb "$TIPSMITH" rewrite)
    ["cat manual"]=$(peak_kb sh -c 'cat HELP.DAT MAN.PRN > copy.out')
    [print]=$(peak_kb "$TIPSMITH" print --output=MAN.PRN --force)
    [re-tag]=$(sh flip.sh && peak_kb "$RETAG" ./)
    ["work tables"]=$(peak_kb "$STEPWISE" ./)
)
cat > peaks.txt <<PEAKS
$(for k in "${!PEAK[@]}"; do echo "$k=${PEAK[$k]}"; done)
PEAKS

python3 - <<'PY'
import json
peaks = dict(l.strip().split("=") for l in open("peaks.txt") if "=" in l)
res = {r["command"]: r for r in json.load(open("times.json"))["results"]}
base = res["cat copy"]["median"]
strict = res["cat new file"]["median"]
print(f"{'':12} {'median ms':>10} {'x cat':>7} {'x new':>7} {'peak MB':>8}  bound")
names = ["cat copy", "cat new file", "compile", "rewrite", "re-tag", "work tables",
         "cat manual", "print"]
for name in names:
    m = res[name]["median"]
    bounded = name in ("compile", "rewrite", "re-tag", "print")
    own = res["cat manual"]["median"] if name == "print" else base
    mb = f"{int(peaks[name]) / 1024:8.1f}" if name in peaks else " " * 8
    ok = ("ok" if m <= 3 * own and float(mb) <= 16 else "OVER") if bounded else ""
    print(f"{name:12} {m * 1000:10.2f} {m / base:7.2f} {m / strict:7.2f} {mb}  {ok}"
          + (f"  ({m / own:.2f} x cat manual)" if name == "print" else ""))
print("(x cat: against `cat HELP.TXT HELP.DAT > copy.out` over its previous copy;")
print(" x new: the same into a new file; work tables: the compiler step by step")
print(" through helpshel/helptmp1/helptmp2, for comparison; print is bounded by")
print(" cat manual: `cat HELP.DAT MAN.PRN > copy.out`)")
PY
