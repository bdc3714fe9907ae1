#!/usr/bin/env bash
# Installs the Debian packages Calendrino needs to build, run and test, and
# those named as arguments (what one further step needs), and generates the
# French locale the tests run the programs in.
# Idempotent and quiet when everything is there. As root it runs apt-get and
# locale-gen; otherwise it prints the exact commands to run.
set -euo pipefail

paquets=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6sql6-ibase
    libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-server firebird3.0-utils
    libfaketime libical-dev
    # The install tree's and the log-on entry's checks.
    desktop-file-utils appstream man-db libglib2.0-bin
    # The windows' designed font (Wine's Tahoma) and Qt's own French texts.
    fonts-wine qt6-translations-l10n
    # A notification server on a private session bus, with a display; the
    # window titles read back from the display.
    dbus dunst xvfb xauth x11-utils
    # The window read through AT-SPI, as a screen reader reads it.
    at-spi2-core python3-pyatspi
    # The French locale of the tests, and the count of the files a run opens.
    locales strace
    # Printing, and the printed calendar read back.
    libqt6printsupport6 poppler-utils
    # Publication to CalDAV: the keyring's library, and the tests' server,
    # certificate and independent clients.
    qtkeychain-qt6-dev libsecret-1-0 ca-certificates radicale openssl python3-caldav
    vdirsyncer khal
    # A Secret Service (the desktop's keyring) on a private session bus.
    gnome-keyring
    "$@"
)

manquants=()
for paquet in "${paquets[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q 'install ok installed'; then
        manquants+=("$paquet")
    fi
done

if [ ${#manquants[@]} -ne 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get -o DPkg::Lock::Timeout=600 update && sudo apt-get -o DPkg::Lock::Timeout=600 install -y ${manquants[*]}" >&2
        exit 1
    fi
    # Another package manager at work (a desktop's updates at its first boot)
    # holds dpkg's lock: apt waits for it, up to ten minutes, instead of failing.
    attente=(-o DPkg::Lock::Timeout=600)
    echo "Installing: ${manquants[*]}"
    apt-get "${attente[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive apt-get "${attente[@]}" install -y -qq --no-install-recommends \
        "${manquants[@]}" >/dev/null
fi

# The tests run the programs with LC_ALL=fr_FR.UTF-8, as a French user does:
# without that locale the system's messages would be checked in English only.
grep -qx 'fr_FR.utf8' <(locale -a 2>/dev/null) && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing locale fr_FR.UTF-8. Generate it with:" >&2
    echo "  sudo sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen" \
        "&& sudo locale-gen" >&2
    exit 1
fi
echo "Generating the locale fr_FR.UTF-8"
sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' >>/etc/locale.gen
locale-gen >/dev/null
