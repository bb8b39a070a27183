#!/usr/bin/env bash
# Tap Tower's one entry point on Debian 12:
#   ./build.sh play   install what is missing, build, start the game in a window
#   ./build.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config
          libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
          libsqlite3-dev nlohmann-json3-dev libfontconfig-dev fonts-ipaexfont-gothic
          libgtest-dev libbenchmark-dev
          desktop-file-utils appstream xvfb xauth)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j"$(nproc)"
}

case "${1:-}" in
    play)
        install_missing
        build
        exec ./build/taptower "${@:2}"
        ;;
    test)
        install_missing
        build
        ctest --test-dir build -j"$(nproc)" --output-on-failure
        ;;
    *)
        echo "usage: ./build.sh play|test" >&2
        exit 2
        ;;
esac
