/*
 * Starts and replaces processes with fork and exec. lancerDetache forks twice: the middle child
 * opens a new session and ends at once, so the caller waits only for it and never for the program.
 * A close-on-exec pipe carries the exec error back to the caller. All three functions clear the
 * signal mask, since the program holds its stop signals for its own thread.
 */
#include "plateforme/Processus.h"

#include "plateforme/RaisonPosix.h"

#include <QFile>

#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace calendrino {

std::optional<QString> lancerDetache(const QString& programme, const QStringList& arguments)
{
    // Everything the children need is made before fork: a multi-threaded
    // parent's child may only make async-signal-safe calls.
    const QByteArray chemin = QFile::encodeName(programme);
    // textes owns the bytes that argv points into, so it must live until the exec.
    std::vector<QByteArray> textes{chemin};
    for (const QString& argument : arguments)
        textes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& texte : textes)
        argv.push_back(texte.data());
    argv.push_back(nullptr);

    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return raisonSysteme(errno);
    const pid_t enfant = ::fork();
    if (enfant < 0) {
        const int erreur = errno;
        ::close(tube[0]);
        ::close(tube[1]);
        return raisonSysteme(erreur);
    }
    if (enfant == 0) {
        ::setsid();
        const pid_t petitEnfant = ::fork();
        // The middle child exits with 1 when the second fork fails, which the caller reports as
        // "fork impossible".
        if (petitEnfant != 0)
            ::_exit(petitEnfant < 0 ? 1 : 0);
        ::close(tube[0]);
        const int nul = ::open("/dev/null", O_RDWR);
        if (nul >= 0) {
            ::dup2(nul, 0);
            ::dup2(nul, 1);
            ::dup2(nul, 2);
        }
        ::chdir("/");
        sigset_t aucun;
        sigemptyset(&aucun);
        ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
        ::execve(argv[0], argv.data(), environ);
        // Tells the caller why; the pipe closes on a successful exec.
        const int erreur = errno;
        ::write(tube[1], &erreur, sizeof erreur);
        ::_exit(127);
    }
    ::close(tube[1]);
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    int erreur = 0;
    // The parent has closed its write end, so this read gets either the errno the grandchild wrote
    // or end of file once a successful exec has closed the pipe.
    const ssize_t lus = ::read(tube[0], &erreur, sizeof erreur);
    ::close(tube[0]);
    if (lus == sizeof erreur)
        return raisonSysteme(erreur);
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
        return QStringLiteral("fork impossible");
    return std::nullopt;
}

QString remplacerProcessus(const QString& programme, const QList<QByteArray>& arguments)
{
    std::vector<QByteArray> textes{QFile::encodeName(programme)};
    for (const QByteArray& argument : arguments)
        textes.push_back(argument);
    std::vector<char*> argv;
    for (QByteArray& texte : textes)
        argv.push_back(texte.data());
    argv.push_back(nullptr);
    // The stop signals are held for the program's own signal thread: the
    // new program takes them as usual.
    sigset_t aucun;
    sigemptyset(&aucun);
    ::pthread_sigmask(SIG_SETMASK, &aucun, nullptr);
    ::execvp(argv[0], argv.data());
    // execvp returns only when it fails.
    return raisonSysteme(errno);
}

// PR_SET_PDEATHSIG is specific to Linux: the kernel sends SIGKILL to this child when its parent
// goes.
void preparerEnfantLie()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t aucun;
    sigemptyset(&aucun);
    ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
}

} // namespace calendrino
