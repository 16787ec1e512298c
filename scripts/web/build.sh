#!/usr/bin/env bash
# `make web`: the web player in build/web (index.html, waymark.js, waymark.wasm and the packed
# demo game, waymark.data). The libraries are built once into build/web/deps (build-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
jobs="${JOBS:-6}"
bash scripts/web/install-deps.sh
JOBS="$jobs" bash scripts/web/build-deps.sh
# Debian's em++ runs on Debian's own python3 and Node modules, whatever else is on PATH.
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
if [ ! -f build/web/cmake/CMakeCache.txt ]; then
    emcmake cmake -S web -B build/web/cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/web/cmake -j "$jobs"
echo "web: build/web is ready ($(du -ch build/web/waymark.js build/web/waymark.wasm build/web/waymark.data build/web/index.html | tail -1 | cut -f1) to download); make web-serve serves it"
