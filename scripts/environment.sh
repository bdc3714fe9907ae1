# Sourced by the other scripts: where things live, and the embedded Firebird
# engine's lock folder (its default one may belong to root).
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$racine/build/release"
if [ -z "${FIREBIRD_LOCK:-}" ]; then
    base_verrou="${XDG_RUNTIME_DIR:-}"
    if [ -z "$base_verrou" ] || [ ! -w "$base_verrou" ]; then
        base_verrou="${TMPDIR:-/tmp}"
    fi
    export FIREBIRD_LOCK="$base_verrou/calendrino-firebird-$(id -u)"
fi
mkdir -p "$FIREBIRD_LOCK"
chmod 700 "$FIREBIRD_LOCK"

# Builds the given targets, or everything.
construire() {
    cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$(nproc)" ${1:+--target "$@"}
}
