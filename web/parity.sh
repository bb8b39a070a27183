#!/bin/sh
# Runs one script under the node driver and, when a native executable is given, under it as
# well, each from an empty store; the two outputs must match line for line.
#   parity.sh NODE DRIVER.js NATIVE|"" SCRIPT WORKDIR LANG
set -u
node="$1" driver="$2" native="$3" script="$4" work="$5" lang="$6"
rm -rf "$work" && mkdir -p "$work"
run() {  # run NAME COMMAND...: output in WORK/NAME.out, exit code in WORK/NAME.rc
    name="$1"
    shift
    "$@" --script "$script" --store "$work/$name.db" --cache none --seed 1 --lang "$lang" >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.rc"
}
run web "$node" "$driver"
if [ -n "$native" ]; then
    run native "$native"
    if ! cmp -s "$work/native.out" "$work/web.out" || ! cmp -s "$work/native.rc" "$work/web.rc"; then
        echo "node and native differ on $script (exit $(cat "$work/web.rc") and $(cat "$work/native.rc")):"
        diff "$work/native.out" "$work/web.out" | head -n 40
        exit 1
    fi
fi
tail -n 3 "$work/web.out"
[ "$(cat "$work/web.rc")" = 0 ] || { cat "$work/web.err" | tail -n 20; exit 1; }
