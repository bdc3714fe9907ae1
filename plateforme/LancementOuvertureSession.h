#pragma once

#include <QString>

#include <stdexcept>

namespace calendrino {

// A failure to write or remove the log-on entry; its text names the file and
// the reason, in French.
class ErreurLancementSession : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The user's XDG autostart entry that starts Calendrino's window when the
// session opens, waiting up to 60 seconds for the database:
// $XDG_CONFIG_HOME/autostart/calendrino.desktop (~/.config when the variable
// is unset or not an absolute path). Its Exec line names the program by its
// name alone when the program found in PATH under that name is this one (an
// installed Calendrino, whose entry then survives a reinstallation), else by
// its absolute path (a build tree).
class LancementOuvertureSession
{
public:
    // The entry of the current user, for `programme` (an absolute path).
    explicit LancementOuvertureSession(QString programme);
    // The entry `fichier` for `programme`.
    LancementOuvertureSession(QString fichier, QString programme);

    // The current user's entry for the running program.
    static LancementOuvertureSession pourCeProgramme();

    const QString& fichier() const { return m_fichier; }
    // The value of the Exec line: "calendrino 60", or the quoted path and 60.
    QString commande() const;

    bool existe() const;
    // Writes the entry whole at once (a new file renamed over the old one),
    // creating its folder when needed. Throws ErreurLancementSession.
    void creer() const;
    // Removes the entry; nothing to do when there is none. Throws
    // ErreurLancementSession.
    void supprimer() const;

private:
    QString m_fichier;
    QString m_programme;
};

} // namespace calendrino
