#!/usr/bin/env bash
# The settings library on Windows: cross-built with MinGW-w64 and tested on
# the real registry API under Wine (tests/windows). Wine runs headless and
# offline, in a prefix of its own in a temporary folder, removed at the end
# with its wineserver, also on failure. Installs what it needs through
# scripts/install.sh (64-bit Wine alone: the tests are 64-bit programs).
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$racine/scripts/install.sh" g++-mingw-w64-x86-64-posix wine wine64

# The Linux side of the exchange test, then the Windows programs.
linux="$racine/build/windows-linux"
windows="$racine/build/windows"
cmake -S "$racine/tests/windows" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$linux" -j "$(nproc)"
cmake -S "$racine/tests/windows" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    --toolchain "$racine/cmake/mingw-w64-x86_64.cmake" \
    -DCALENDRINO_LIRE_ECHANGE="$linux/lire_echange" >/dev/null
cmake --build "$windows" -j "$(nproc)"

temporaire=$(mktemp -d)
export WINEPREFIX="$temporaire/prefixe"
export WINEDEBUG=-all                 # no debug channels, nor the hint about 32-bit Wine
export WINEDLLOVERRIDES="mscoree,mshtml=" # never offer to download Mono or Gecko
unset DISPLAY WAYLAND_DISPLAY
finir() {
    wineserver -k 2>/dev/null || true
    rm -rf "$temporaire"
}
trap finir EXIT

mkdir "$WINEPREFIX"
# One wineserver for the whole run, rather than one started per program.
wineserver --persistent
if ! wineboot --init >"$temporaire/wineboot.txt" 2>&1; then
    echo "Wine could not make its prefix:" >&2
    cat "$temporaire/wineboot.txt" >&2
    exit 1
fi
# Wine's own process launch fails now and then with an internal error
# (1359) on a busy machine; a test that fails twice is a failure.
ctest --test-dir "$windows" --output-on-failure --repeat until-pass:2
