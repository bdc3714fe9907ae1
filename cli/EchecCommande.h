#pragma once

#include <QString>

#include <stdexcept>

namespace calendrino {

// The exit statuses of calendrino-cli.
enum class Statut : int {
    Reussite = 0,
    // The database could not be opened, or a list could not be read; or the
    // calendar server refused or did not answer a publication.
    Base = 1,
    Option = 2,   // a bad option or value
    Registre = 3, // the settings store failed
    Ecriture = 4, // the output could not be written
};

// A failure that ends the run with its status and a message for standard error.
class EchecCommande : public std::runtime_error
{
public:
    EchecCommande(Statut statut, const QString& message)
        : std::runtime_error(message.toStdString()), m_statut(statut)
    {}

    Statut statut() const { return m_statut; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Statut m_statut;
};

// A stop asked by a signal: the run ends with status 128 + its number.
struct Interruption
{
    int signal = 0;
};

} // namespace calendrino
