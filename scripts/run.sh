#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo family tree once, and
# opens Calendrino on it. The demo has a settings file of its own, so the
# user's own Calendrino settings are never touched.
set -euo pipefail
source "$(dirname "$0")/environment.sh"
"$racine/scripts/install.sh"
construire calendrino calendrino-cli calendrino-moteur calendrino-genere

donnees="${XDG_DATA_HOME:-$HOME/.local/share}/calendrino"
demo="$donnees/demo.fdb"
registre="$donnees/demo-registre.reg"
mkdir -p "$donnees"

if [ ! -f "$demo" ]; then
    "$build/demo/calendrino-genere" --personnes 3000 --dossiers 3 "$demo"
fi

# The genealogy program's own keys, as its installation writes them: the
# database path and the last dossier. Calendrino falls back on them at its
# first start and then keeps its settings in the same file.
if [ ! -f "$registre" ]; then
    chemin=$(printf '%s' "$demo" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')
    (
        umask 077
        {
            printf 'Windows Registry Editor Version 5.00\r\n\r\n'
            printf '[HKEY_CURRENT_USER\\Software\\Genovera\\Path]\r\n"PathFileNameBdd"="%s"\r\n\r\n' "$chemin"
            printf '[HKEY_CURRENT_USER\\Software\\Genovera\\Last]\r\n"LastNumDossier"="1"\r\n'
        } > "$registre"
    )
fi

# Through the user's engine, as Calendrino opens it, so that the count runs
# even beside a Calendrino already open on the demo.
comptes=$("$build/cli/calendrino-cli" --isql "$demo" -- -q -ch UTF8 <<'SQL' | awk 'NF'
SET HEADING OFF;
SELECT (SELECT COUNT(*) FROM INDIVIDU), (SELECT COUNT(*) FROM EVENEMENTS_FAM WHERE EV_FAM_TYPE = 'MARR'),
       (SELECT COUNT(*) FROM DOSSIER) FROM RDB$DATABASE;
SQL
)
read -r personnes mariages dossiers <<< "$comptes"
echo "Demo database: $demo ($personnes persons, $mariages marriages, $dossiers dossiers)"
echo "Demo settings: $registre"

export CALENDRINO_REGISTRE="$registre"
exec "$build/app/calendrino" "$@"
