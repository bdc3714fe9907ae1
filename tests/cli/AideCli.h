#pragma once

#include "tests/support/FichiersDeTest.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// What the tests of calendrino-cli share: running the real executable under
// faketime, and reading what it wrote.
namespace AideCli {

struct Resultat
{
    int statut = -1;
    QByteArray sortie;
    QString erreurs;
};

// How a run is set up beyond its arguments.
struct Lancement
{
    // Standard output goes to that file instead, replaced or appended to.
    QString sortieVers;
    bool ajouterALaSortie = false;
    // Set in its environment ("TZ" => "JST-9").
    QList<std::pair<QString, QString>> variables;
    // Where it runs, when not in the test's own folder.
    QString dossierDeTravail;
    // Changes its environment further (a variable removed).
    std::function<void(QProcessEnvironment&)> ajuster;
};

// Makes `cli` ready to run calendrino-cli with `arguments`, the settings
// file `registre`, a French locale, and its clock (and so the embedded
// engine's CURRENT_DATE) starting at `maintenant` ("2009-02-09 10:00:00").
void preparer(QProcess& cli, const QStringList& arguments, const QString& registre,
              const QString& maintenant, const Lancement& lancement = {});

// Makes `cli`, once prepared, run on a pseudo-terminal of its own through
// `script` (the program at `script`), what it writes there read as a
// terminal shows it. Its arguments hold no single quote (the tests' own).
void surUnTerminal(QProcess& cli, const QString& script);

// Runs it so and waits for its end. A process that does not start or finish
// gives statut -1 and the reason in `erreurs`.
Resultat lancer(const QStringList& arguments, const QString& registre, const QString& maintenant,
                const Lancement& lancement = {});
// With `sortieVers`, standard output goes to that file instead.
Resultat lancer(const QStringList& arguments, const QString& registre, const QString& maintenant,
                const QString& sortieVers);

// The system's reason for the error number `erreur` as calendrino-cli,
// prepared so, words it: in French when the system has that locale, in the
// C locale's words otherwise; never in the test's own locale.
QString raisonSysteme(int erreur);

// The entries of a list in a one-month JSON export ("naissances", ...).
QJsonArray listeJson(const QByteArray& json, const QString& liste);

} // namespace AideCli
