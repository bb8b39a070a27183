#!/usr/bin/env bash
# Tap Tower's one entry point on Debian 12:
#   ./build.sh play   install what is missing, build, start the game in a window
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh web    install what is missing, build the browser version, serve it on 127.0.0.1
#                     (--build-only: stop after building)
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config python3
          libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
          libsqlite3-dev nlohmann-json3-dev libfontconfig-dev libunibreak-dev fonts-ipaexfont-gothic
          libgtest-dev libbenchmark-dev clang-format
          desktop-file-utils appstream xvfb xauth)

# What the browser build adds: the compiler, Debian's source packages of the libraries
# (dpkg-source), the font subsetter, the browser its tests drive. Node comes with emscripten.
web_packages=(emscripten dpkg-dev fonttools fontconfig fonts-ipaexfont-gothic nlohmann-json3-dev chromium)

install_missing() {
    local missing=()
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # A node from elsewhere (with its own npm) is as good as Debian's.
    if [ $# -gt 0 ]; then
        command -v node >/dev/null || missing+=(nodejs)
        command -v npm >/dev/null || missing+=(npm)
    fi
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

jobs="$(nproc)"

# configure DIR [cmake options...]; then compile every target of DIR.
build_in() {
    local dir="$1"
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j"$jobs"
}

# Runs every test of DIR (unit tests, walkthrough scripts, the content linter).
test_in() {
    ctest --test-dir "$1" -j"$jobs" --output-on-failure
}

# Builds DIR in the background, its output kept in DIR/build.log; `finish DIR` waits for it
# and shows the end of the log if it failed. A failure elsewhere still lets these end before
# the script does.
declare -A background=()
trap 'wait' EXIT
build_aside() {
    local dir="$1"
    shift
    mkdir -p "$dir"
    build_in "$dir" "$@" >"$dir/build.log" 2>&1 &
    background[$dir]=$!
}
finish() {
    if ! wait "${background[$1]}"; then
        tail -n 60 "$1/build.log" >&2
        echo "the build in $1 failed (whole log: $1/build.log)" >&2
        exit 1
    fi
}

# The browser build in build-web/ (see cmake/web/Web.cmake); NATIVE, when given, is the native
# executable its parity tests compare with.
build_web() {
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    local deps
    deps="$(web/deps.sh)"
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTT_WEB_DEPS="$deps" -DTT_NATIVE_EXE="${1:-}"
    # emscripten's JavaScript optimizer has been seen to fail once, unexplained, while other
    # builds loaded the machine; what is built stays built, so a second go only relinks.
    cmake --build build-web -j"$jobs" || {
        echo "the browser build failed; trying once more" >&2
        cmake --build build-web -j"$jobs"
    }
}

case "${1:-}" in
    play)
        install_missing
        # A player's first build must not stop on a warning from a newer compiler; a build
        # folder made by `test` keeps its settings, so switching between the two rebuilds
        # nothing.
        werror=()
        [ -f build/CMakeCache.txt ] || werror=(-DTT_WERROR=OFF)
        build_in build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
        exec ./build/taptower "${@:2}"
        ;;
    test)
        install_missing "${web_packages[@]}"
        # Three configurations, built side by side, warnings as errors in each: the one `play`
        # uses, one under AddressSanitizer and UndefinedBehaviorSanitizer, and Release.
        build_aside build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_SANITIZE=ON -DTT_WERROR=ON
        build_aside build-release -DCMAKE_BUILD_TYPE=Release -DTT_WERROR=ON
        mkdir -p build-web
        build_web "$PWD/build/taptower" >build-web/build.log 2>&1 &
        background[build-web]=$!
        build_in build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_WERROR=ON
        test_in build
        # The browser build's tests: the node driver against build/taptower, then Chromium.
        finish build-web
        test_in build-web
        finish build-release
        test_in build-release
        finish build-asan
        test_in build-asan
        ;;
    web)
        install_missing "${web_packages[@]}"
        build_web
        [ "${2:-}" = "--build-only" ] && exit 0
        exec node web/serve.js build-web/site "${TT_WEB_PORT:-8080}"
        ;;
    *)
        echo "usage: ./build.sh play|test|web [--build-only]" >&2
        exit 2
        ;;
esac
