#pragma once

#include <QString>

#include <stdexcept>

namespace calendrino {

// Why a publication stopped: the server (its answer, or none), the state
// file, or a stop asked by a signal. The message names the URL or the file,
// never a password.
class ErreurPublication : public std::runtime_error
{
public:
    enum class Cause { Serveur, Etat };

    ErreurPublication(Cause cause, const QString& message)
        : std::runtime_error(message.toStdString()), m_cause(cause)
    {}

    Cause cause() const { return m_cause; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Cause m_cause;
};

// A stop asked by a signal during a request to the server.
struct PublicationArretee
{
    int signal = 0;
};

} // namespace calendrino
