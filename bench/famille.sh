#!/usr/bin/env bash
# The close family's cost: a year of anniversaries exported whole, then only
# those of one person's kin within 4 and 10 steps, on the benchmark's trees.
# Prints a Markdown section; bench/run.sh puts it in bench/RESULTS.md.
# Usage: bench/famille.sh [persons...]   (default: 100000 1000000)
set -euo pipefail
source "$(dirname "$0")/../scripts/environment.sh"
command -v hyperfine >/dev/null || { echo "bench/famille.sh needs hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench/famille.sh needs GNU time" >&2; exit 1; }
construire calendrino-genere calendrino-cli calendrino-moteur >/dev/null

tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(100000 1000000)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/calendrino-bench"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
export CALENDRINO_MOTEUR="$travail/moteur" CALENDRINO_MOTEUR_INACTIVITE=3600
mkdir -p "$cache"
cli="$build/cli/calendrino-cli"
runs=${CALENDRINO_BENCH_RUNS:-5}

# Median milliseconds of a command, after one warm-up.
mediane() {
    hyperfine -N --warmup 1 --runs "$runs" --export-csv "$travail/h.csv" "$1" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$travail/h.csv"
}

# Peak resident memory in MiB of one run.
memoire() {
    /usr/bin/time -f %M -o "$travail/t" bash -c "$1" >/dev/null 2>&1 || true
    awk '{ printf "%.0f", $1 / 1024 }' "$travail/t"
}

lignes=()
for n in "${tailles[@]}"; do
    base="$cache/arbre-$n.fdb"
    [ -f "$base" ] || "$build/demo/calendrino-genere" --personnes "$n" --dossiers 10 "$base" >&2
    # Living persons and couples, all deaths, dossier 1: the stored defaults.
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Calendrino]\n"NomBase"="%s"\n"NumDossier"="1"\n"NomDossier"=""\n"NaissanceTous"="0"\n"MariagesTous"="0"\n"DecesDepuis"="0"\n' \
        "$base" > "$travail/registre.reg"
    export CALENDRINO_REGISTRE="$travail/registre.reg"
    # A person in the middle of dossier 1's keys.
    cle=$((n / 20))
    annee="'$cli' --tous-les-mois --format json"
    for choix in "" "--famille $cle --degres 4" "--famille $cle --degres 10"; do
        commande="$annee $choix"
        entrees=$(bash -c "$commande" | grep -c '"jour"' || true)
        ms=$(mediane "$commande")
        mio=$(memoire "$commande")
        quoi=${choix:-"whole dossier"}
        echo "$n persons, year as json, $quoi: $entrees anniversaries, $ms ms, $mio MiB" >&2
        lignes+=("| $n | ${quoi} | $entrees | $ms | $mio |")
    done
done

echo "## Close family"
echo
echo "calendrino-cli --tous-les-mois --format json, dossier 1 (a tenth of the tree), living persons and couples"
echo "and all deaths; then with --famille K --degres N, K the key n/20 (a person of dossier 1): the database"
echo "walks the steps in one recursive query before the lists are read. Median of $runs runs after one"
echo "warm-up in milliseconds; peak resident memory of one run in MiB (/usr/bin/time)."
echo
echo "| persons | what | anniversaries | median ms | peak MiB |"
echo "|---|---|---|---|---|"
printf '%s\n' "${lignes[@]}"
