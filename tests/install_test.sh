#!/bin/sh
# Installs the build into a fresh prefix and plays a script with the installed copy from a
# folder that has nothing of the game in it. Usage: install_test.sh BUILD_DIR SCRIPT
set -eu
build=$1
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(cd "$build" && pwd)/install-test
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
exe=$prefix/games/taptower
test -x "$exe" || { echo "no executable at $exe"; exit 1; }
for f in share/applications/org.taptower.TapTower.desktop share/metainfo/org.taptower.TapTower.metainfo.xml \
         share/icons/hicolor/16x16/apps/org.taptower.TapTower.png share/icons/hicolor/256x256/apps/org.taptower.TapTower.png \
         share/games/taptower/Scenes/Main.json; do
    test -s "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
cd "$work/elsewhere"
"$exe" --help | grep -qF "The content is read from $prefix/share/games/taptower" ||
    { echo "the installed game does not read its installed content:"; "$exe" --help | tail -3; exit 1; }
cp "$script" play.tt
"$exe" --script play.tt --store "$work/save.db" --cache none --seed 1 --lang en
