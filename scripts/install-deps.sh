#!/usr/bin/env bash
# Installs the Debian packages Waymark builds on, when any is missing.
# Root runs apt-get itself; anyone else is told the exact command to run.
set -euo pipefail

packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
          librecast-dev libopenal-dev libsdl2-dev libimgui-dev libstb-dev nlohmann-json3-dev
          libglm-dev libtweeny-dev libepoxy-dev libtinygltf-dev libsimdjson-dev fonts-dejavu-core xvfb xauth
          python3 python3-jsonschema)
# `install-deps.sh fuzz`: also what the fuzz build needs (clang with libFuzzer and sanitizers).
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    bash -c "$cmd"
else
    echo "Waymark needs these Debian packages: ${missing[*]}" >&2
    echo "Run as root:  sudo bash -c '$cmd'" >&2
    exit 1
fi
