#!/usr/bin/env bash
# The web export of the 999-topic help database (bench/helpdb_bench/
# make_help_text.py) as a whole process, against cat writing the same number
# of bytes into the output folder as one file: a fresh export into an empty
# folder, and a second export of the unchanged database. For scale, cp -r
# writing the export's own 1,001 files (the cost of making that many files
# here). Then the peak memory of an
# export (/usr/bin/time -v) and the bytes per cell of the topic pages.
# Medians by hyperfine; bounds: 3 x the cat, 16 MB.
#
# usage: bench/web_bench/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../../build}" && pwd)
RUNS=${2:-30}
TIPSMITH=$BUILD/bin/tipsmith
[ -x "$TIPSMITH" ] || { echo "missing $TIPSMITH: build tipsmith" >&2; exit 1; }

WORK=$(mktemp -d /tmp/web_bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
python3 "$HERE/../helpdb_bench/make_help_text.py" HELP.TXT
"$TIPSMITH" compile
"$TIPSMITH" html >/dev/null
# The same bytes as one file, for cat to write into the folder.
cat html/* > all.bytes
BYTES=$(stat -c %s all.bytes)
echo "export: $(ls html | wc -l) files, $BYTES bytes"

hyperfine --warmup 3 --runs "$RUNS" --export-json times.json \
    --command-name "cat" --prepare "rm -rf out && mkdir out" "cat all.bytes > out/all.bytes" \
    --command-name "cp -r (same files)" --prepare "rm -rf out" "cp -r html out" \
    --command-name "html (fresh)" --prepare "rm -rf html" "$TIPSMITH html" \
    --command-name "html (unchanged)" --prepare "true" "$TIPSMITH html" \
    >/dev/null 2>hyperfine.log || { cat hyperfine.log >&2; exit 1; }

rm -rf html
/usr/bin/time -v "$TIPSMITH" html 2>time.log >/dev/null
PEAK_KB=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.log)

python3 - "$PEAK_KB" <<'PY'
import glob, json, os, re, sys
res = {r["command"]: r for r in json.load(open("times.json"))["results"]}
base = res["cat"]["median"]
for name in ["cat", "cp -r (same files)", "html (fresh)", "html (unchanged)"]:
    m = res[name]["median"]
    ok = "ok" if m <= 3 * base else "OVER"
    ok = ok if name.startswith("html") else ""
    print(f"{name:19} {m * 1000:8.2f} ms {m / base:6.2f} x cat  {ok}")
peak = int(sys.argv[1])
print(f"peak memory        {peak / 1024:8.2f} MB  {'ok' if peak <= 16 * 1024 else 'OVER'}")
pages = [p for p in glob.glob("html/*.html") if not p.endswith("/index.html")]
size = sum(os.path.getsize(p) for p in pages)
cells = 0
for p in pages:
    text = open(p, encoding="utf-8").read()
    screen = re.search(r'<pre class="screen">(.*)</pre>', text, re.S).group(1)
    rows = re.sub(r"<[^>]*>", "", screen).split("\n")
    cells += sum(len(r) for r in rows)
print(f"topic pages        {len(pages)} pages, {size} bytes, {cells} cells: "
      f"{size / cells:.2f} bytes per cell (whole page), index.html "
      f"{os.path.getsize('html/index.html')} bytes")
PY
