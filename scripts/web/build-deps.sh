#!/usr/bin/env bash
# Builds the libraries the web player links that Debian ships no WebAssembly build of (Bullet,
# Recast/Detour, SDL2, Dear ImGui, simdjson), from their Debian source packages at exactly the
# versions the native build uses. Built once into build/web/deps and reused: a library is built
# again only when its pinned version changes. Nothing is fetched but Debian's own sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="$root/build/web/deps"
src="$deps/src"
prefix="$deps/prefix"
jobs="${JOBS:-6}"
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
mkdir -p "$src" "$prefix"

# The source version of the native -dev package (a rebuild's "+bN" is the same source).
native_version() {
    dpkg-query -W -f='${Version}' "$1" | sed 's/+b[0-9]*$//'
}

# fetch SOURCE DEV-PACKAGE: unpacks SOURCE at the native version into $src/SOURCE, once.
fetch() {
    local name=$1 version
    version=$(native_version "$2")
    local dir="$src/$name-$version"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" "$src/dl-$name"
        mkdir -p "$src/dl-$name"
        (cd "$src/dl-$name" && apt-get source --download-only "$name=$version" >/dev/null)
        local orig
        orig=$(ls "$src/dl-$name"/*.orig.tar.* | head -1)
        mkdir -p "$dir"
        tar -xf "$orig" -C "$dir" --strip-components=1
        touch "$dir/.unpacked"
        rm -rf "$src/dl-$name"
    fi
    echo "$dir"
}

# build NAME DIR CMAKE-ARGS...: configures and installs one library into $prefix, once per version.
build() {
    local name=$1 dir=$2
    shift 2
    # The stamp names the version and the options: a change of either builds the library again.
    local stamp="$prefix/.built-$name-$(basename "$dir")-$(echo "$*" | md5sum | cut -c1-12)"
    [ -f "$stamp" ] && return 0
    echo "web: building $name from $(basename "$dir") (once; kept in build/web/deps)"
    rm -rf "$deps/build-$name"
    emcmake cmake -S "$dir" -B "$deps/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 ||
        { tail -30 "$deps/build-$name.log"; exit 1; }
    cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 ||
        { tail -30 "$deps/build-$name.log"; exit 1; }
    cmake --install "$deps/build-$name" >>"$deps/build-$name.log" 2>&1 ||
        { tail -30 "$deps/build-$name.log"; exit 1; }
    rm -f "$prefix"/.built-"$name"-*
    touch "$stamp"
}

bullet=$(fetch bullet libbullet-dev)
# Bullet 2 only (the engine's physics), in float as the native package.
build bullet "$bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF

recast=$(fetch recastnavigation librecast-dev)
build recast "$recast" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF

sdl=$(fetch libsdl2 libsdl2-dev)
build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# Dear ImGui and simdjson are compiled by the web build itself, from these folders.
fetch imgui libimgui-dev >/dev/null
fetch simdjson libsimdjson-dev >/dev/null
# Where the web build finds each source folder.
{
    echo "set(WAYMARK_WEB_IMGUI_DIR \"$(fetch imgui libimgui-dev)\")"
    echo "set(WAYMARK_WEB_SIMDJSON_DIR \"$(fetch simdjson libsimdjson-dev)\")"
    echo "set(WAYMARK_WEB_RECAST_DIR \"$recast\")"
} >"$deps/sources.cmake"
