#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's own source packages, once, into
# a cache folder that later builds reuse:
#   web/deps.sh            prints the prefix (building it first when it is not there yet)
# The folder's name carries a hash of this script and of the compiler, so a change to either
# builds a fresh set beside the old one. TT_WEB_DEPS_CACHE moves the cache (default
# ~/.cache/taptower-web). The system's apt configuration is left as it is: the sources come
# through a sources list, package lists and archive cache of our own under the cache folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# Source package, the upstream version the game was made with.
packages=(
    "libsdl2 2.26.5"
    "libsdl2-mixer 2.6.2"
    "freetype 2.12.1"
    "libsdl2-ttf 2.20.1"
    "sqlite3 3.40.1"
)

cache_root="${TT_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/taptower-web}"
# sed reads to the end: with head, emcc could write into a closed pipe, and under pipefail the
# script would stop there without a word.
hash="$( { cat "$0"; emcc --version 2>/dev/null | sed -n 1p; } | sha256sum | cut -c1-12)"
prefix="$cache_root/deps-$hash"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

log() { echo "web deps: $*" >&2; }
command -v emcmake >/dev/null || { log "emcmake not found (Debian package emscripten)"; exit 1; }
command -v dpkg-source >/dev/null || { log "dpkg-source not found (Debian package dpkg-dev)"; exit 1; }

work="$cache_root/work-$hash"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src"

# The mirrors the system already uses for its binary packages, as source entries.
mirrors=()
while read -r uri; do mirrors+=("$uri"); done < <(
    { grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{for (i = 2; i <= NF; i++) print $i}'
      grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/\[[^]]*\]//' | awk '{print $2}'
    } | grep -v security | sort -u)
[ ${#mirrors[@]} -gt 0 ] || mirrors=(http://deb.debian.org/debian)
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
for m in "${mirrors[@]}"; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $m $codename main"
done >"$work/apt/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=-"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt"
          -o "Dir::Cache::archives=$work/apt/archives" -o "Debug::NoLocking=1")
# apt's download user cannot enter a folder in root's home; as root apt may fetch as itself.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
log "reading Debian's source lists"
apt-get "${apt_opts[@]}" update -q >&2

cd "$work/src"
for entry in "${packages[@]}"; do
    read -r pkg want <<<"$entry"
    log "fetching $pkg"
    apt-get "${apt_opts[@]}" source -q "$pkg" >&2
    dir="$(find . -maxdepth 1 -type d -name "$pkg-*" | sed -n 1p)"
    [ -n "$dir" ] || { log "$pkg: no source folder after apt-get source"; exit 1; }
    got="${dir#./$pkg-}"
    case "$got" in
        "$want"*) ;;
        *) log "$pkg: Debian now has $got, the game was made with $want"; exit 1 ;;
    esac
    mv "$dir" "$pkg"
done

jobs="$(nproc)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Every library is a static archive for the one program; no threads (the page runs without
# shared memory), nothing looked up on the build machine's own system.
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2")
build() {
    local name="$1"
    shift
    log "building $name"
    emcmake cmake -S "$name" -B "build-$name" "${common[@]}" "$@" >"build-$name.log" 2>&1 &&
        cmake --build "build-$name" -j"$jobs" >>"build-$name.log" 2>&1 &&
        cmake --install "build-$name" >>"build-$name.log" 2>&1 || {
        tail -n 40 "build-$name.log" >&2
        log "$name failed; whole log: $work/src/build-$name.log"
        exit 1
    }
}

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# SQLite's tree makes its one-file amalgamation with its own tools; the program then compiles
# that file as any other source.
log "building sqlite3"
(
    cd sqlite3
    [ -f sqlite3.c ] || { ./configure --disable-tcl >../build-sqlite3.log 2>&1 && make sqlite3.c >>../build-sqlite3.log 2>&1; }
    mkdir -p "$prefix/include" "$prefix/lib"
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 >>../build-sqlite3.log 2>&1
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
) || { tail -n 40 build-sqlite3.log >&2; log "sqlite3 failed; whole log: $work/src/build-sqlite3.log"; exit 1; }

for entry in "${packages[@]}"; do echo "$entry"; done >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
log "done: $prefix"
echo "$prefix"
