#!/usr/bin/env bash
# The Debian package from end to end, as root (CI runs it after the test
# suite): builds it (scripts/paquet.sh), installs it with apt-get, runs the
# installed calendrino-cli on a fixture database and the installed window
# offscreen for a few seconds, purges it, and checks that nothing of it is
# left: the files under /usr, /etc, /opt and dpkg's own records are those of
# before its installation.
set -euo pipefail
source "$(dirname "$0")/environment.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "test-paquet.sh installs and purges a package: run it as root." >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' calendrino 2>/dev/null | grep -qx 'install ok installed'; then
    echo "calendrino is installed on this machine: the test would purge it." >&2
    exit 1
fi

"$racine/scripts/paquet.sh"
paquet=$(ls "$racine"/build/paquet/calendrino_*.deb)

travail=$(mktemp -d)
installe=0
nettoyer() {
    if [ "$installe" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq calendrino >/dev/null || true
    fi
    rm -rf "$travail"
}
trap nettoyer EXIT
echec() {
    echo "test-paquet.sh: $*" >&2
    exit 1
}

# What the package depends on is installed first, so that the lists taken
# before and after differ only by what the package itself brings.
DEBIAN_FRONTEND=noninteractive apt-get satisfy -y -qq --no-install-recommends \
    "$(dpkg-deb -f "$paquet" Depends)" >/dev/null
lister() {
    # A file that goes while find walks is no failure of the package.
    { find /usr /etc /opt -xdev 2>/dev/null || true; } | sort
    ls /var/lib/dpkg/info | sort
}
lister > "$travail/avant"

installe=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$paquet" >/dev/null
[ "$(command -v calendrino-cli)" = /usr/bin/calendrino-cli ] || echec "calendrino-cli is not in /usr/bin"
[ "$(command -v calendrino)" = /usr/bin/calendrino ] || echec "calendrino is not in /usr/bin"
man -w calendrino-cli >/dev/null || echec "no manual page for calendrino-cli"

# A fixture database, built as the tests build theirs.
base="$travail/juillet.fdb"
{
    echo "SET SQL DIALECT 3;"
    echo "CREATE DATABASE '$base' USER 'SYSDBA' PASSWORD 'masterkey' PAGE_SIZE 8192 DEFAULT CHARACTER SET ISO8859_1;"
    cat "$racine/tests/fixtures/schema.sql" "$racine/tests/fixtures/cli/notification.sql"
    echo "COMMIT;"
} > "$travail/base.sql"
# A new file, made by isql-fb alone with the embedded engine.
mkdir -p "$travail/verrous"
FIREBIRD_LOCK="$travail/verrous" isql-fb -q -b -ch UTF8 -i "$travail/base.sql" ||
    echec "the fixture database was not built"

export HOME="$travail/maison" XDG_CONFIG_HOME="$travail/maison/.config"
mkdir -p "$HOME"
export CALENDRINO_REGISTRE="$travail/registre.reg"
# The user's engine in a folder of the test's, which goes with it.
export CALENDRINO_MOTEUR="$travail/moteur" CALENDRINO_MOTEUR_INACTIVITE=2
chemin=$(printf '%s' "$base" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Calendrino]\r\n"NomBase"="%s"\r\n"NumDossier"="1"\r\n"NomDossier"="Juillet"\r\n' \
    "$chemin" > "$CALENDRINO_REGISTRE"

# The installed command reads the installed driver and engine.
LC_ALL=C.UTF-8 calendrino-cli --mois 7 --naissances tous > "$travail/juillet.txt" 2> "$travail/erreurs.txt" ||
    echec "calendrino-cli failed: $(cat "$travail/erreurs.txt")"
for nom in "DUPONT  *Marie  *1979" "BÉBÉ  *Noé  *2008" "MARTIN Paul  *L'ÉCUYER <inconnu>  *1984" "FIN  *Jules  *1999  *75"; do
    grep -q "$nom" "$travail/juillet.txt" || echec "calendrino-cli's July lacks « $nom »: $(cat "$travail/juillet.txt")"
done
echo "Installed calendrino-cli: $(grep -c . "$travail/juillet.txt") lines for July, as expected."
# Through the installed keeper of the user's engine, and the system's server.
garde=$(pgrep -f "calendrino-moteur $travail/moteur" | head -n 1) || echec "no keeper of the user's engine runs"
[ "$(readlink "/proc/$garde/exe")" = /usr/libexec/calendrino/calendrino-moteur ] ||
    echec "the keeper is $(readlink "/proc/$garde/exe"), not the installed one"
echo "Installed keeper: /usr/libexec/calendrino/calendrino-moteur serves $(cat "$travail/moteur/adresse")."
# The daily reminder is there for whoever enables it, and enabled for nobody.
[ -f /usr/lib/systemd/user/calendrino-rappel.timer ] || echec "no calendrino-rappel.timer"
if find /etc/systemd/user -name 'calendrino-rappel*' 2>/dev/null | grep -q .; then
    echec "calendrino-rappel is enabled by the package"
fi

# The installed window, offscreen: still running after five seconds, then
# ended by timeout's SIGTERM (status 124; 137 would mean it had to be
# killed), and no complaint of a missing driver, plugin or library.
statut=0
QT_QPA_PLATFORM=offscreen timeout --kill-after=5 5 calendrino 2> "$travail/fenetre.txt" || statut=$?
[ "$statut" -eq 124 ] ||
    echec "the window ended with status $statut: $(cat "$travail/fenetre.txt")"
if grep -Ei 'not loaded|not available|cannot load|could not|error' "$travail/fenetre.txt"; then
    echec "the window complained (above)"
fi
echo "Installed window: ran five seconds offscreen, ended by SIGTERM."

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq calendrino >/dev/null
installe=0
lister > "$travail/apres"
if ! diff "$travail/avant" "$travail/apres"; then
    echec "the purge left the files above (< gone, > added)"
fi
dpkg-query -W -f='${Status}' calendrino 2>/dev/null | grep -qx 'install ok installed' && echec "calendrino is still installed"
echo "Package $(basename "$paquet"): installed, run and purged without a trace."
