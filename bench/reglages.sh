#!/usr/bin/env bash
# The settings file's share of a calendrino-cli run: one run against a small
# family tree with a settings file of Calendrino's six values alone, then of
# 1,000 and 4,000 other keys (as a copy of a whole Windows user hive would
# hold), Calendrino's key last. Prints a Markdown section; bench/run.sh puts
# it in bench/RESULTS.md. Usage: bench/reglages.sh [keys...]  (default: 1000 4000)
set -euo pipefail
source "$(dirname "$0")/../scripts/environment.sh"
command -v hyperfine >/dev/null || { echo "bench/reglages.sh needs hyperfine" >&2; exit 1; }
construire calendrino-genere calendrino-cli >/dev/null

nombres=("$@")
[ ${#nombres[@]} -gt 0 ] || nombres=(1000 4000)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/calendrino-bench"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$cache"
cli="$build/cli/calendrino-cli"
runs=${CALENDRINO_BENCH_RUNS:-5}

# A tree small enough for the database's work to be a few milliseconds.
base="$cache/arbre-1000.fdb"
[ -f "$base" ] || "$build/demo/calendrino-genere" --personnes 1000 --dossiers 1 "$base" >&2

# A settings file of "$1" other keys, each with a text, a number and bytes,
# then the host program's keys and Calendrino's.
fichier_reglages() {
    awk -v n="$1" -v base="$base" 'BEGIN {
        printf "Windows Registry Editor Version 5.00\n\n"
        for (i = 1; i <= n; ++i) {
            printf "[HKEY_CURRENT_USER\\Software\\Éditeur %04d\\Programme\\Réglages]\n", i
            printf "\"Dossier\"=\"C:\\\\Users\\\\Léa\\\\Documents\\\\Fichier %d\"\n", i
            printf "\"Fenetre\"=dword:%08x\n", i
            printf "\"Etat\"=hex:01,02,03,04,05,06,07,08\n\n"
        }
        printf "[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\n\"PathFileNameBdd\"=\"%s\"\n\n", base
        printf "[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\n\"LastNumDossier\"=\"1\"\n\n"
        printf "[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"%s\"\n", base
        printf "\"NumDossier\"=\"1\"\n\"NomDossier\"=\"\"\n"
        printf "\"NaissanceTous\"=\"0\"\n\"MariagesTous\"=\"0\"\n\"DecesDepuis\"=\"0\"\n\n"
    }'
}

# Median milliseconds of calendrino-cli reading the given settings file.
mediane() {
    CALENDRINO_REGISTRE="$1" hyperfine -N --warmup 1 --runs "$runs" \
        --export-csv "$travail/h.csv" "'$cli' --format json" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$travail/h.csv"
}

lignes=()
for n in 0 "${nombres[@]}"; do
    fichier="$travail/registre-$n.reg"
    fichier_reglages "$n" > "$fichier"
    ms=$(mediane "$fichier")
    taille=$(awk -v o="$(stat -c %s "$fichier")" 'BEGIN { printf "%.0f", o / 1024 }')
    echo "settings file of $n other keys ($taille KiB): calendrino-cli $ms ms" >&2
    lignes+=("| $n | $taille | $ms |")
done

echo "## Settings file"
echo
echo "One calendrino-cli run (--format json, the month's lists of a 1,000-person tree) reading its settings"
echo "from a file of Calendrino's and Genovera's keys after so many other keys, each with a text, a number and"
echo "bytes. Median of $runs runs after one warm-up, in milliseconds."
echo
echo "| other keys | file KiB | calendrino-cli ms |"
echo "|---|---|---|"
printf '%s\n' "${lignes[@]}"
