#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

    // The environment in which calendrino-cli --variables-firebird says
    // another program shares the local databases; empty on failure.
    QProcessEnvironment environnementPartage() const;

private:
    QProcessEnvironment environnement() const;

    QString m_registre;
};

// A settings file naming `base` (dossier 1, everybody's births and
// marriages, every death), without the host program's keys.
QByteArray reglagesSur(const QString& base);

} // namespace calendrino
