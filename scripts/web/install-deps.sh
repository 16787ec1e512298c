#!/usr/bin/env bash
# What the web build needs beyond the native one: Emscripten, Chromium for the browser test,
# and Debian's source archive for the libraries that have no WebAssembly build.
# Root runs apt-get itself; anyone else is told the exact commands to run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/install-deps.sh

packages=(emscripten nodejs chromium python3-websocket dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# apt-get source needs deb-src lines for the suites the binary packages come from. They are
# added beside the existing lists, never in their place: a sources list without the binary
# suites would drop their package lists at the next update.
srcfile=/etc/apt/sources.list.d/waymark-src.sources
need_src=0
if ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    need_src=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0

src_text='Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
install="DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    if [ $need_src -eq 1 ]; then
        echo "Adding Debian's source archive: $srcfile"
        printf '%s\n' "$src_text" > "$srcfile"
    fi
    apt-get update
    [ ${#missing[@]} -gt 0 ] && bash -c "$install"
    exit 0
fi
[ ${#missing[@]} -gt 0 ] && echo "The web build needs these Debian packages: ${missing[*]}" >&2
[ $need_src -eq 1 ] && echo "It also needs deb-src lines (for apt-get source), in $srcfile:" >&2 &&
    printf '%s\n' "$src_text" >&2
echo "Run as root:  sudo bash scripts/web/install-deps.sh" >&2
exit 1
