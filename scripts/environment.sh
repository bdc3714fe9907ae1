# Sourced by the other scripts: where things live, and how to build.
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$racine/build/release"

# The programs open local databases through the user's own Firebird server,
# which they start when needed; a script runs isql-fb beside them with
# calendrino-cli --isql BASE -- OPTIONS.

# Builds the given targets, or everything, with the release preset.
construire() {
    if [ ! -d "$build" ]; then
        echo "First build: it takes several minutes (about ten on two cores)." >&2
    fi
    (
        cd "$racine"
        cmake --preset release >/dev/null
        cmake --build --preset release -j "$(nproc)" ${1:+--target "$@"}
    )
}
