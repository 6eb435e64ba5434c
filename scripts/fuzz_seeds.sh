# Shared by scripts/sanitize and scripts/fuzz: the seeds of every fuzz
# target, made fresh by our own verbs (HELP.TXT files compiled into HELP.DAT
# and palette.hlp) and by make_seeds (the files no verb makes).
#
# make_fuzz_seeds TIPSMITH FUZZ_BUILD: writes FUZZ_BUILD/seeds/TARGET/ for
# every target in FUZZ_BUILD/fuzzers.txt, compiling with the program TIPSMITH.
make_fuzz_seeds() {
    local tipsmith=$1 fuzz_build=$2
    local seeds="$fuzz_build/seeds" work="$fuzz_build/seed-work"
    rm -rf "$seeds" "$work"
    for t in $(cat "$fuzz_build/fuzzers.txt"); do mkdir -p "$seeds/$t"; done
    # The viewer's first 16 bytes: a context key, then Down, PgDn, Up, Alt-F1, Enter, End, Left.
    local viewer_keys='\001\000\002\001\007\006\005\010\000\000\000\000\000\000\000\000'
    # A palette whose help-body attribute (31) differs from the compiled one, so
    # that loading it re-tags HELP.DAT.
    local retag_palette='\161\136\177\157\077\037\007\032'
    local n=0 txt dir dat t
    for txt in "$ROOT/data/tipsmith_help.txt" "$ROOT/examples/host-demo/HELP.TXT" "$ROOT"/fuzz/seeds/compile/*; do
        n=$((n + 1))
        dir="$work/$n"
        mkdir -p "$dir"
        cp "$txt" "$dir/HELP.TXT"
        cp "$txt" "$seeds/compile_fuzzer/$n.txt"
        "$tipsmith" compile "PATH=$dir/" 2>/dev/null
        dat="$dir/HELP.DAT"
        cp "$dat" "$seeds/table_fuzzer/$n.dat"
        cp "$dat" "$seeds/print_fuzzer/$n.dat"
        for t in palette_fuzzer rewrite_fuzzer; do
            cat "$dir/palette.hlp" "$dat" >"$seeds/$t/$n.pal"
            { printf "$retag_palette"; cat "$dat"; } >"$seeds/$t/$n-retag.pal"
        done
        { printf "$viewer_keys"; cat "$dat"; } >"$seeds/viewer_fuzzer/$n.keys"
    done
    mkdir -p "$work/made"
    "$fuzz_build/bin/make_seeds" "$work/made"
    cp "$work/made/CAPTURES.DBF" "$seeds/captures_fuzzer/"
    cp "$work/made/CAPTURES.DBF" "$seeds/table_fuzzer/"
    cp "$work/made/COLPAD.HLP" "$work/made/ERROR.MEM" "$seeds/memory_file_fuzzer/"
}
