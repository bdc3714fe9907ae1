#!/usr/bin/env bash
# The benchmark: Calendrino against the database engine's own time, on family
# trees of 100,000 and 1,000,000 persons. Prints a table and writes it to
# bench/RESULTS.md. Usage: bench/run.sh [persons...]   (default: 100000 1000000)
set -euo pipefail
source "$(dirname "$0")/../scripts/environment.sh"
"$racine/scripts/install.sh"
if ! command -v hyperfine >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq hyperfine >/dev/null
    else
        echo "The benchmark needs hyperfine: sudo apt-get install -y hyperfine" >&2
        exit 1
    fi
fi
construire calendrino-genere calendrino-bench-fenetre calendrino-cli

tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(100000 1000000)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/calendrino-bench"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$cache"
export QT_QPA_PLATFORM=offscreen
fenetre="$build/bench/calendrino-bench-fenetre"
cli="$build/cli/calendrino-cli"
mois=$((10#$(date +%m)))
autre=$((mois % 12 + 1))
runs=${CALENDRINO_BENCH_RUNS:-5}

# The settings the program would have stored by default: living persons and
# couples only, all deaths, dossier 1.
reglages() {
    local chemin=$(printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Calendrino]\n'
    printf '"NomBase"="%s"\n"NumDossier"="1"\n"NomDossier"=""\n' "$chemin"
    printf '"NaissanceTous"="0"\n"MariagesTous"="0"\n"DecesDepuis"="0"\n\n'
}

# Median in milliseconds of a command run by hyperfine; each figure is also
# shown on standard error as soon as it is known.
mediane() {
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$travail/h.csv" "$1" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$travail/h.csv"
    awk -F, -v c="$1" 'NR == 2 { printf "%10.1f ms  %s\n", $4 * 1000, c }' "$travail/h.csv" >&2
}

# Median of the values a key takes in the window bench's output.
mediane_cle() {
    grep "^$1 " "$2" | awk '{ print $2 }' | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Peak resident memory in MiB of one run.
memoire() {
    /usr/bin/time -f %M -o "$travail/t" bash -c "$1" >/dev/null 2>&1 || true
    awk '{ printf "%.0f", $1 / 1024 }' "$travail/t"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

lignes=()
for n in "${tailles[@]}"; do
    base="$cache/arbre-$n.fdb"
    if [ ! -f "$base" ]; then
        debut=$(date +%s.%N)
        "$build/bench/calendrino-genere" --personnes "$n" --dossiers 10 "$base" >&2
        awk -v d="$debut" -v f="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", f - d }' > "$base.construction"
    fi
    construction=$(cat "$base.construction" 2>/dev/null || echo "?")
    reglages "$base" > "$travail/registre.reg"
    export CALENDRINO_REGISTRE="$travail/registre.reg"
    "$fenetre" requetes "$mois" > "$travail/mois.sql"
    "$fenetre" requetes "$autre" > "$travail/autre.sql"

    moteur=$(mediane "isql-fb -q -user SYSDBA '$base' -i '$travail/mois.sql' > /dev/null")
    moteur_autre=$(mediane "isql-fb -q -user SYSDBA '$base' -i '$travail/autre.sql' > /dev/null")
    json=$(mediane "'$cli' --base '$base' --mois $mois --format json > /dev/null")
    "$fenetre" rafraichir "$base" "$autre" "$runs" > "$travail/fenetre.txt" 2>/dev/null
    rafraichissement=$(mediane_cle rafraichissement "$travail/fenetre.txt")
    changement=$(mediane_cle mois "$travail/fenetre.txt")
    octets=$(awk '/^octets_par_ligne/ { print $2 }' "$travail/fenetre.txt")
    demarrage=$(mediane "'$fenetre' demarrage '$base'")
    nu=$(mediane "'$fenetre' nu")

    m_moteur=$(memoire "isql-fb -q -user SYSDBA '$base' -i '$travail/mois.sql'")
    m_cli=$(memoire "'$cli' --base '$base' --mois $mois --format json")
    m_fenetre=$(memoire "'$fenetre' rafraichir '$base' $autre 1")
    m_demarrage=$(memoire "'$fenetre' demarrage '$base'")
    m_nu=$(memoire "'$fenetre' nu")

    lignes+=("| $n | engine, month $mois (isql-fb, 3 statements fully fetched) | $moteur | 1.00 | $m_moteur |")
    lignes+=("| $n | engine, month $autre | $moteur_autre | 1.00 | |")
    lignes+=("| $n | calendrino-cli --format json | $json | $(ratio "$json" "$moteur") | $m_cli |")
    lignes+=("| $n | window refresh (Initialiser) | $rafraichissement | $(ratio "$rafraichissement" "$moteur") | $m_fenetre |")
    lignes+=("| $n | month switch to $autre | $changement | $(ratio "$changement" "$moteur_autre") | |")
    lignes+=("| $n | start-up to first paint | $demarrage | $(ratio "$demarrage" "$moteur") | $m_demarrage |")
    lignes+=("| $n | bare Qt window to first paint | $nu | | $m_nu |")
    lignes+=("| $n | heap per fetched row: $octets bytes; database built in $construction s | | | |")
done

{
    echo "# Benchmark results"
    echo
    echo "Run of $(date -u +%Y-%m-%d) on $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),"
    echo "$(awk -F: '/model name/ { print $2; exit }' /proc/cpuinfo | sed 's/^ *//'), embedded Firebird engine, offscreen Qt."
    echo "Medians of $runs runs (hyperfine, one warm-up) in milliseconds; ratios to the engine's time for the same month;"
    echo "peak resident memory of one run in MiB (/usr/bin/time)."
    echo
    echo "| persons | what | median ms | ratio | peak MiB |"
    echo "|---|---|---|---|---|"
    printf '%s\n' "${lignes[@]}"
} > "$travail/resultats.md"
cat "$travail/resultats.md"
cp "$travail/resultats.md" "$racine/bench/RESULTS.md"
