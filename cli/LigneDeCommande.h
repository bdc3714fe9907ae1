#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace calendrino {

// The command line's arguments as texts, decoded from UTF-8. A byte that is
// not part of well-formed UTF-8 (a file name made in another encoding) is
// kept as the lone surrogate U+DC00 + its value, which no decoded text holds,
// so that nomSysteme() gives the name back to the system byte for byte.
QStringList argumentsDeLaLigneDeCommande(int argc, const char* const* argv);

// The system's bytes for a name taken from the command line.
QByteArray nomSysteme(const QString& nom);

// That name fit to be shown: a byte that is not UTF-8 reads as U+FFFD.
QString nomAffichable(const QString& nom);

} // namespace calendrino
