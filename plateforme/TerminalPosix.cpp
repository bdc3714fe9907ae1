/*
 * Reads a password from the controlling terminal through two scoped guards: TerminalOuvert holds
 * the descriptor, and SansEcho turns echo off and then back on. They are destroyed in reverse
 * order, so echo is restored before the terminal is closed.
 */
#include "plateforme/Terminal.h"

#include <QByteArray>

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace calendrino {

namespace {

// The controlling terminal, closed with the object.
class TerminalOuvert
{
public:
    // /dev/tty is the controlling terminal even when the standard streams are redirected; the
    // descriptor is negative when there is none.
    TerminalOuvert() : m_descripteur(::open("/dev/tty", O_RDWR | O_CLOEXEC)) {}
    TerminalOuvert(const TerminalOuvert&) = delete;
    TerminalOuvert& operator=(const TerminalOuvert&) = delete;
    ~TerminalOuvert()
    {
        if (m_descripteur >= 0)
            ::close(m_descripteur);
    }
    int descripteur() const { return m_descripteur; }

private:
    int m_descripteur;
};

// Echo off while the object lives.
class SansEcho
{
public:
    explicit SansEcho(int descripteur) : m_descripteur(descripteur)
    {
        m_coupe = ::tcgetattr(descripteur, &m_avant) == 0;
        if (m_coupe) {
            termios sans = m_avant;
            sans.c_lflag &= ~tcflag_t(ECHO);
            // ECHONL still shows the final newline, so the next output starts on a new line.
            sans.c_lflag |= ECHONL;
            m_coupe = ::tcsetattr(descripteur, TCSANOW, &sans) == 0;
        }
    }
    SansEcho(const SansEcho&) = delete;
    SansEcho& operator=(const SansEcho&) = delete;
    ~SansEcho()
    {
        if (m_coupe)
            ::tcsetattr(m_descripteur, TCSANOW, &m_avant);
    }
    bool coupe() const { return m_coupe; }

private:
    int m_descripteur;
    termios m_avant{};
    bool m_coupe = false;
};

} // namespace

bool erreurSurTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

std::optional<QString> lireSansEcho(const QString& invite)
{
    const TerminalOuvert terminal;
    if (terminal.descripteur() < 0)
        return std::nullopt;
    const QByteArray question = invite.toUtf8();
    if (::write(terminal.descripteur(), question.constData(), std::size_t(question.size())) < 0)
        return std::nullopt;
    const SansEcho sansEcho(terminal.descripteur());
    if (!sansEcho.coupe())
        return std::nullopt;
    QByteArray ligne;
    char octet = 0;
    for (;;) {
        // Reading stops at the newline, which is left out of the line; a read of zero bytes, such
        // as end of input on an empty line, or an error gives nullopt.
        const ssize_t lu = ::read(terminal.descripteur(), &octet, 1);
        if (lu <= 0)
            return std::nullopt;
        if (octet == '\n')
            break;
        ligne += octet;
    }
    return QString::fromUtf8(ligne);
}

} // namespace calendrino
