#!/usr/bin/env bash
# Publication to a local Radicale (Debian's): a 1,000-person tree's year
# (everybody's births and marriages, every death), first publication and a
# run with nothing changed, wall time and the server's CPU time; then a
# month's range query (REPORT calendar-query with a time-range, as a phone
# asks) on the events as the ics file dates them (from their origin) and as
# published (from 2020). Prints a Markdown section.
# Usage: bench/publication.sh [persons]   (default: 1000)
set -euo pipefail
source "$(dirname "$0")/../scripts/environment.sh"
construire calendrino-genere calendrino-cli calendrino-moteur >/dev/null

personnes=${1:-1000}
travail=$(mktemp -d)
radicale_pid=
trap '[ -n "$radicale_pid" ] && kill "$radicale_pid" 2>/dev/null; rm -rf "$travail"' EXIT
export CALENDRINO_MOTEUR="$travail/moteur" XDG_STATE_HOME="$travail/etat"
export CALENDRINO_MOT_DE_PASSE=secret
cli="$build/cli/calendrino-cli"
selection=(--naissances tous --mariages tous --deces-depuis 0)

"$build/demo/calendrino-genere" --personnes "$personnes" --dossiers 1 "$travail/arbre.fdb" >/dev/null
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Calendrino]\n"NomBase"="%s"\n"NumDossier"="1"\n' \
    "$travail/arbre.fdb" > "$travail/registre.reg"
export CALENDRINO_REGISTRE="$travail/registre.reg"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'marie:secret\n' > "$travail/utilisateurs"
cat > "$travail/config" <<FIN
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $travail/utilisateurs
htpasswd_encryption = plain
[storage]
filesystem_folder = $travail/stockage
[logging]
level = warning
FIN
radicale --config "$travail/config" 2>"$travail/radicale.log" &
radicale_pid=$!
for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && break
    sleep 0.1
done

# The server's CPU time so far, in seconds.
cpu() { awk -v t="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / t }' "/proc/$radicale_pid/stat"; }
# Wall time of a command in seconds, its output in $travail/sortie.
chrono() {
    local debut=$EPOCHREALTIME
    "$@" > "$travail/sortie"
    awk -v d="${debut/,/.}" -v f="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.1f", f - d }'
}
publier() { "$cli" --publier "http://127.0.0.1:$port/marie/publie/" --utilisateur marie "${selection[@]}"; }

evenements=$("$cli" --format ics --tous-les-mois "${selection[@]}" 2>/dev/null | grep -c '^BEGIN:VEVENT')
c0=$(cpu); premiere=$(chrono publier); c1=$(cpu)
bilan_premiere=$(cat "$travail/sortie")
sans=$(chrono publier); c2=$(cpu)
bilan_sans=$(cat "$travail/sortie")

# The ics file's events, from their origin, one resource each, laid straight
# into Radicale's storage as it keeps a calendar (no upload to wait for).
origine="$travail/stockage/collection-root/marie/origine"
mkdir -p "$origine"
printf '{"tag": "VCALENDAR"}' > "$origine/.Radicale.props"
"$cli" --format ics --tous-les-mois "${selection[@]}" 2>/dev/null | python3 -c '
import sys
texte = sys.stdin.read()
entete, reste = texte.split("BEGIN:VEVENT", 1)
for i, bloc in enumerate(("BEGIN:VEVENT" + reste).split("BEGIN:VEVENT")[1:]):
    evenement = "BEGIN:VEVENT" + bloc.split("END:VEVENT")[0] + "END:VEVENT\r\n"
    with open(f"{sys.argv[1]}/{i}.ics", "w", newline="") as f:
        f.write(entete + evenement + "END:VCALENDAR\r\n")
' "$origine"

annee=$(date +%Y)
mois=$(date +%m)
debut="${annee}${mois}01T000000Z"
fin=$(date -d "${annee}-${mois}-01 +1 month" +%Y%m%dT000000Z)
requete="<?xml version=\"1.0\"?><c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\"><c:time-range start=\"$debut\" end=\"$fin\"/></c:comp-filter></c:comp-filter></c:filter></c:calendar-query>"
# Median of 3 range queries after one that fills the server's cache, in
# seconds, and the number of events found.
plage() {
    local url="http://127.0.0.1:$port/marie/$1/" temps=()
    curl -s -u marie:secret -X REPORT -H 'Depth: 1' -H 'Content-Type: application/xml' --data "$requete" "$url" > "$travail/plage"
    for _ in 1 2 3; do
        temps+=("$(curl -s -o /dev/null -w '%{time_total}' -u marie:secret -X REPORT -H 'Depth: 1' \
            -H 'Content-Type: application/xml' --data "$requete" "$url")")
    done
    printf '%s\n' "${temps[@]}" | sort -n | sed -n 2p | awk '{ printf "%.2f", $1 }'
    printf ' %s' "$(grep -o '<response>' "$travail/plage" | wc -l)"
}
read -r avant trouves_avant <<<"$(plage origine)"
read -r apres trouves_apres <<<"$(plage publie)"

echo "## Publication to CalDAV"
echo
echo "A $personnes-person tree (one dossier), the twelve months with everybody's births and marriages and"
echo "every death: $evenements events, published by calendrino-cli --publier to Debian's Radicale"
echo "$(dpkg-query -W -f='${Version}' radicale 2>/dev/null) on 127.0.0.1 (htpasswd, filesystem storage)."
echo "Wall time of the run and the server's CPU time (utime + stime of its process), in seconds."
echo
echo "| run | wall s | server CPU s | summary |"
echo "|---|---|---|---|"
echo "| first publication | $premiere | $(awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.1f", b - a }') | ${bilan_premiere#*: } |"
echo "| nothing changed | $sans | $(awk -v a="$c1" -v b="$c2" 'BEGIN { printf "%.1f", b - a }') | ${bilan_sans#*: } |"
echo
echo "A month's range query ($annee-$mois, REPORT calendar-query with a time-range), median of 3 after one"
echo "warm-up, on the same events from their date of origin (the ics file, laid in Radicale's storage) and"
echo "as published (from 2020, or their own year when later)."
echo
echo "| events start | query s | events found |"
echo "|---|---|---|"
echo "| at their origin (ics file) | $avant | $trouves_avant |"
echo "| in 2020 or later (published) | $apres | $trouves_apres |"
