#!/usr/bin/env bash
# Builds the Debian package of Calendrino from this tree, with its own
# commits and changes: build/paquet/calendrino_VERSION_ARCH.deb, then runs
# lintian on it (build/paquet/lintian.txt) and fails on any error.
# Install it with: sudo apt-get install ./build/paquet/calendrino_*.deb
#
# The test suite is not run by the package build (DEB_BUILD_OPTIONS=nocheck)
# unless DEB_BUILD_OPTIONS is given: scripts/test.sh runs it. Nor is the
# debug symbols package made (noautodbgsym).
set -euo pipefail
source "$(dirname "$0")/environment.sh"
"$racine/scripts/install.sh" debhelper dpkg-dev lintian

paquet="$racine/build/paquet"
version=$(dpkg-parsechangelog -l "$racine/debian/changelog" -S Version)
# A fixed folder: the compiler sees the same paths from one build to the
# next, which keeps ccache's results usable.
sources="$paquet/travail/calendrino-$version"
rm -rf "$paquet"
mkdir -p "$sources"

# The tree as git sees it (tracked and new files, not what .gitignore leaves out).
(cd "$racine" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' fichier; do
        if [ -e "$racine/$fichier" ]; then
            mkdir -p "$sources/$(dirname "$fichier")"
            cp -a "$racine/$fichier" "$sources/$fichier"
        fi
    done

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS-nocheck noautodbgsym}"
case " $DEB_BUILD_OPTIONS " in
    *" nocheck "*) export DEB_BUILD_PROFILES="nocheck ${DEB_BUILD_PROFILES:-}" ;;
esac
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
(cd "$sources" && dpkg-buildpackage -b -us -uc -j"$(nproc)")

mv "$paquet"/travail/*.deb "$paquet"/travail/*.changes "$paquet"/travail/*.buildinfo "$paquet"/
rm -rf "$paquet/travail"
changes=$(ls "$paquet"/*.changes)
lintian --fail-on error --display-info "$changes" | tee "$paquet/lintian.txt"
echo "Package: $(ls "$paquet"/calendrino_*.deb)"
