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
# Peak memory is read by GNU time.
if [ ! -x /usr/bin/time ]; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
    else
        echo "The benchmark needs GNU time: sudo apt-get install -y time" >&2
        exit 1
    fi
fi
construire calendrino-genere calendrino-bench-fenetre calendrino-cli calendrino-moteur

tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(100000 1000000)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/calendrino-bench"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
# The user's engine of the benchmark's own, which stays up between the runs
# as it does between a user's programs; isql-fb, the engine's own time, goes
# through it as Calendrino does.
export CALENDRINO_MOTEUR="$travail/moteur" CALENDRINO_MOTEUR_INACTIVITE=3600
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

# isql-fb on a database through the user's engine, started if need be, as
# calendrino-cli --isql runs it (a command line for hyperfine).
isql_sur() {
    "$cli" --isql "$1" -- -q -i /dev/null >/dev/null
    printf "isql-fb -q -user SYSDBA -fetch_password '%s' '%s:%s'" \
        "$CALENDRINO_MOTEUR/mot-de-passe" "$(cat "$CALENDRINO_MOTEUR/adresse")" "$1"
}

# One run of a command timed by hyperfine (no shell, output discarded), as
# "KEY milliseconds".
une_fois() {
    hyperfine -N --runs 1 --export-csv "$travail/h.csv" "$2" >/dev/null 2>&1
    awk -F, -v c="$1" 'NR == 2 { printf "%s %.3f\n", c, $2 * 1000 }' "$travail/h.csv"
}

# One launch of a window bench command, which prints its own "KEY
# milliseconds" lines; it gets the launch time, with a decimal point whatever
# the locale, as its last argument.
lancer() {
    "$@" "${EPOCHREALTIME/,/.}" 2>/dev/null
}

# One round: every process-level figure once, in turn, so that a slower spell
# of the machine weighs on all of them alike.
tour() {
    une_fois moteur "$(isql_sur "$base") -i '$travail/mois.sql'"
    une_fois moteur_autre "$(isql_sur "$base") -i '$travail/autre.sql'"
    une_fois cli "'$cli' --base '$base' --mois $mois --format json"
    lancer "$fenetre" demarrage "$base"
    lancer "$fenetre" nu
}

# Median of the values a key takes in a file of "KEY value" lines.
mediane_cle() {
    grep "^$1 " "$2" | awk '{ print $2 }' | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Peak resident memory in MiB of one run.
memoire() {
    /usr/bin/time -f %M -o "$travail/t" bash -c "$1" >/dev/null 2>&1 || true
    awk '{ printf "%.0f", $1 / 1024 }' "$travail/t"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "met" : "missed" }'; }

lignes=()
cibles=()
pics=()
impressions=()
for n in "${tailles[@]}"; do
    base="$cache/arbre-$n.fdb"
    if [ ! -f "$base" ]; then
        debut=$(date +%s.%N)
        "$build/demo/calendrino-genere" --personnes "$n" --dossiers 10 "$base" >&2
        awk -v d="$debut" -v f="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", f - d }' > "$base.construction"
    fi
    construction=$(cat "$base.construction" 2>/dev/null || echo "?")
    reglages "$base" > "$travail/registre.reg"
    export CALENDRINO_REGISTRE="$travail/registre.reg"
    "$fenetre" requetes "$mois" > "$travail/mois.sql"
    "$fenetre" requetes "$autre" > "$travail/autre.sql"

    tour > /dev/null # warm-up: the database file in the system's cache
    : > "$travail/tours.txt"
    for i in $(seq "$runs"); do
        tour >> "$travail/tours.txt"
    done
    moteur=$(mediane_cle moteur "$travail/tours.txt")
    moteur_autre=$(mediane_cle moteur_autre "$travail/tours.txt")
    json=$(mediane_cle cli "$travail/tours.txt")
    premier=$(mediane_cle premier_rafraichissement "$travail/tours.txt")
    demarrage=$(mediane_cle affichage "$travail/tours.txt")
    nu=$(mediane_cle affichage_nu "$travail/tours.txt")
    "$fenetre" rafraichir "$base" "$autre" "$runs" > "$travail/fenetre.txt" 2>/dev/null
    rafraichissement=$(mediane_cle rafraichissement "$travail/fenetre.txt")
    changement=$(mediane_cle mois "$travail/fenetre.txt")
    octets=$(awk '/^octets_par_ligne/ { print $2 }' "$travail/fenetre.txt")
    printf '%s persons: engine %s ms, cli %s ms, first refresh %s ms, again %s ms, month switch %s ms, start-up %s ms, bare %s ms\n' \
        "$n" "$moteur" "$json" "$premier" "$rafraichissement" "$changement" "$demarrage" "$nu" >&2

    m_moteur=$(memoire "$(isql_sur "$base") -i '$travail/mois.sql'")
    m_cli=$(memoire "'$cli' --base '$base' --mois $mois --format json")
    m_fenetre=$(memoire "'$fenetre' rafraichir '$base' $autre 1")
    m_demarrage=$(memoire "'$fenetre' demarrage '$base' \$EPOCHREALTIME")
    m_nu=$(memoire "'$fenetre' nu \$EPOCHREALTIME")

    # The largest exports: the twelve months with everybody's births and
    # marriages, each written as it is read.
    annee="'$cli' --base '$base' --tous-les-mois --naissances tous --mariages tous --format"
    m_annee_json=$(memoire "$annee json")
    m_annee_ics=$(memoire "$annee ics")
    printf '%s persons: exports of the year, peak json %s MiB, ics %s MiB\n' "$n" "$m_annee_json" "$m_annee_ics" >&2
    # The printed calendar of the year next to the JSON of the same lists,
    # those of the stored settings.
    douze="'$cli' --base '$base' --tous-les-mois --format"
    pdf="$travail/annee.pdf"
    : > "$travail/douze.txt"
    for i in 1 2 3; do
        une_fois json "$douze json" >> "$travail/douze.txt"
        une_fois pdf "$douze pdf --sortie '$pdf'" >> "$travail/douze.txt"
    done
    t_douze_json=$(mediane_cle json "$travail/douze.txt")
    t_douze_pdf=$(mediane_cle pdf "$travail/douze.txt")
    m_douze_json=$(memoire "$douze json")
    m_douze_pdf=$(memoire "$douze pdf --sortie '$pdf'")
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
    kio=$(du -k "$pdf" | awk '{ print $1 }')
    printf '%s persons: calendar of the year, json %s ms %s MiB, pdf %s ms %s MiB, %s pages, %s KiB\n' \
        "$n" "$t_douze_json" "$m_douze_json" "$t_douze_pdf" "$m_douze_pdf" "$pages" "$kio" >&2
    impressions+=("| $n | $t_douze_json | $t_douze_pdf | $(ratio "$t_douze_pdf" "$t_douze_json") | $m_douze_json | $m_douze_pdf | $pages | $kio |")
    pics+=("| $n | $m_annee_json | $m_annee_ics | $(ratio "$m_annee_ics" "$m_annee_json") | $(verdict "$m_annee_ics" "$(awk -v j="$m_annee_json" 'BEGIN { print 1.5 * j }')") |")

    lignes+=("| $n | engine, month $mois (isql-fb, 3 statements fully fetched) | $moteur | 1.00 | $m_moteur |")
    lignes+=("| $n | engine, month $autre | $moteur_autre | 1.00 | |")
    lignes+=("| $n | calendrino-cli --format json | $json | $(ratio "$json" "$moteur") | $m_cli |")
    lignes+=("| $n | window refresh (Initialiser), first of a process | $premier | $(ratio "$premier" "$moteur") | $m_demarrage |")
    lignes+=("| $n | window refresh, again in the same process | $rafraichissement | $(ratio "$rafraichissement" "$moteur") | $m_fenetre |")
    lignes+=("| $n | month switch to $autre | $changement | $(ratio "$changement" "$moteur_autre") | |")
    lignes+=("| $n | start-up, launch to first paint | $demarrage | $(ratio "$demarrage" "$moteur") | $m_demarrage |")
    lignes+=("| $n | bare Qt window, launch to first paint | $nu | | $m_nu |")
    lignes+=("| $n | heap per fetched row: $octets bytes; database built in $construction s | | | |")

    somme=$(awk -v a="$nu" -v b="$premier" 'BEGIN { printf "%.1f", a + b }')
    cibles+=("| $n | cli ≤ 1.1 × engine | $(ratio "$json" "$moteur") | $(verdict "$json" "$(awk -v m="$moteur" 'BEGIN { print 1.1 * m }')") |")
    cibles+=("| $n | window refresh ≤ 1.1 × engine | $(ratio "$premier" "$moteur") (again: $(ratio "$rafraichissement" "$moteur")) | $(verdict "$premier" "$(awk -v m="$moteur" 'BEGIN { print 1.1 * m }')") |")
    cibles+=("| $n | month switch ≤ 1.1 × engine | $(ratio "$changement" "$moteur_autre") | $(verdict "$changement" "$(awk -v m="$moteur_autre" 'BEGIN { print 1.1 * m }')") |")
    cibles+=("| $n | start-up ≤ bare window + first refresh | $demarrage ms against $nu + $premier = $somme ms | $(verdict "$demarrage" "$somme") |")
    cibles+=("| $n | heap per fetched row ≤ 1 KiB | $octets bytes | $(verdict "$octets" 1024) |")
done

{
    echo "# Benchmark results"
    echo
    echo "Run of $(date -u +%Y-%m-%d) on $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),"
    echo "$(awk -F: '/model name/ { print $2; exit }' /proc/cpuinfo | sed 's/^ *//'), the user's Firebird server on 127.0.0.1 (Super mode), offscreen Qt."
    echo "Medians of $runs runs in milliseconds, after one warm-up. The engine, the cli, the start-up and the bare"
    echo "window run in turn, one of each a round, one process each: the first two timed by hyperfine, the start-ups"
    echo "inside the process from bash's launch time to the first paint (the teardown left out), the first refresh"
    echo "inside the start-up. The refresh again and the month switch run $runs times in one process."
    echo "Ratios to the engine's time for the same month; peak resident memory of one run in MiB (/usr/bin/time)."
    echo
    echo "| persons | what | median ms | ratio | peak MiB |"
    echo "|---|---|---|---|---|"
    printf '%s\n' "${lignes[@]}"
    echo
    echo "| persons | target | figure | |"
    echo "|---|---|---|---|"
    printf '%s\n' "${cibles[@]}"
    echo
    echo "Peak resident memory in MiB of one run of calendrino-cli --tous-les-mois --naissances tous"
    echo "--mariages tous, dossier 1 (/usr/bin/time); target: ics ≤ 1.5 × json."
    echo
    echo "| persons | json | ics | ics / json | |"
    echo "|---|---|---|---|---|"
    printf '%s\n' "${pics[@]}"
    echo
    echo "The printed calendar of the year (--format pdf --tous-les-mois, A4) next to the JSON export of"
    echo "the same lists (living persons and couples, all deaths, dossier 1): medians of 3 runs of each,"
    echo "in turn, timed by hyperfine after the rounds above, in milliseconds, and the peak resident memory"
    echo "in MiB of another (/usr/bin/time); the PDF's pages and size."
    echo
    echo "| persons | json ms | pdf ms | pdf / json | json MiB | pdf MiB | pages | pdf KiB |"
    echo "|---|---|---|---|---|---|---|---|"
    printf '%s\n' "${impressions[@]}"
} > "$travail/resultats.md"
# The settings file's share of a calendrino-cli run, in a section of its own.
{ echo; "$racine/bench/reglages.sh"; } >> "$travail/resultats.md"
# The close family against the whole dossier, in a section of its own.
{ echo; "$racine/bench/famille.sh" "${tailles[@]}"; } >> "$travail/resultats.md"
# Publication to a local CalDAV server, in a section of its own.
{ echo; "$racine/bench/publication.sh"; } >> "$travail/resultats.md"
cat "$travail/resultats.md"
# The notes written by hand after a run are kept.
if [ -f "$racine/bench/RESULTS.md" ]; then
    { echo; sed -n '/^## Notes/,$p' "$racine/bench/RESULTS.md"; } >> "$travail/resultats.md"
fi
cp "$travail/resultats.md" "$racine/bench/RESULTS.md"
