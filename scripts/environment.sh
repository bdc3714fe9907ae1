# Sourced by the other scripts: where things live, and the embedded Firebird
# engine's lock folder (its default one may belong to root).
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$racine/build/release"

# A FIREBIRD_LOCK of the user's is used as it is. Otherwise the programs and
# isql-fb share a folder of the user's own, the one Calendrino makes itself.
if [ -z "${FIREBIRD_LOCK:-}" ]; then
    base_verrou="${XDG_RUNTIME_DIR:-}"
    if [ -z "$base_verrou" ] || [ ! -w "$base_verrou" ]; then
        base_verrou="${TMPDIR:-/tmp}"
    fi
    export FIREBIRD_LOCK="$base_verrou/calendrino-firebird-$(id -u)"
    if ! mkdir -p -m 700 "$FIREBIRD_LOCK" || [ -L "$FIREBIRD_LOCK" ] || [ ! -O "$FIREBIRD_LOCK" ]; then
        echo "Firebird lock folder $FIREBIRD_LOCK is not a folder of the current user's own." >&2
        exit 1
    fi
    chmod 700 "$FIREBIRD_LOCK"
fi

# Builds the given targets, or everything, with the release preset.
construire() {
    (
        cd "$racine"
        cmake --preset release >/dev/null
        cmake --build --preset release -j "$(nproc)" ${1:+--target "$@"}
    )
}
