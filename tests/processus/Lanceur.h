#pragma once

#include "tests/support/FichiersDeTest.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace calendrino {

// Starts the programs of the project for these tests, with the settings
// file `registre` and the test's own environment (its clock included).
class Lanceur
{
public:
    explicit Lanceur(QString registre) : m_registre(std::move(registre)) {}

    // The window (offscreen) or calendrino-cli, started; the caller waits.
    void fenetre(QProcess& processus, const QStringList& arguments = {}) const;
    void cli(QProcess& processus, const QStringList& arguments) const;
    // The window, or calendrino-cli writing JSON, started; with `attendre`,
    // retrying the connection for that many seconds.
    void programme(QProcess& processus, bool fenetre, std::optional<int> attendre) const;

    // isql-fb on `base` beside the programs, as calendrino-cli --isql opens
    // it, quiet; started, its statements to be written to it.
    void isql(QProcess& processus, const QString& base) const;

private:
    QProcessEnvironment environnement() const;

    QString m_registre;
};

// A settings file naming `base` (dossier 1, everybody's births and
// marriages, every death), without the host program's keys.
QByteArray reglagesSur(const QString& base);

// How long to let a program run into a phase (a wait of 30 s, a statement of
// minutes) before stopping it; and how long a stop may take at most, far
// more than it does (measured: well under a second), whatever the load.
constexpr int kDansLaPhase = 1500;
constexpr int kFinAuPlusTard = 15000;

// Lets a program just started run into `phase`: at rest ("repos") until it
// is attached to `base`, in any other phase for kDansLaPhase. Says why when
// it never got there.
std::optional<QString> entrerDansLaPhase(const QString& phase, const QString& base);

} // namespace calendrino
