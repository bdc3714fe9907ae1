#pragma once

#include <QString>

#include <stdexcept>

namespace calendrino {

// A failure of the database layer: connection, statement, or a column read.
// what() holds the message in UTF-8; message() gives it back as text.
class ErreurBase : public std::runtime_error
{
public:
    explicit ErreurBase(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A column looked up under a name the row does not have, or read while no row is current.
class ErreurChampIntrouvable : public ErreurBase
{
public:
    explicit ErreurChampIntrouvable(const QString& colonne)
        : ErreurBase(QStringLiteral("Champ introuvable : %1").arg(colonne))
    {}
};

} // namespace calendrino
