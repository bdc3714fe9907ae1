/*
 * Turns SIGTERM, SIGINT and SIGHUP into one shared stop state. intercepterArrets blocks them, and
 * a detached thread takes them with sigwait. demanderArret keeps only the first signal, wakes
 * attendreSaufArret, may start the forced-exit timer, runs the program's callback, then writes one
 * byte to a pipe. Each RelaisArret watches that pipe from its own event loop. The state is never
 * destroyed, so the signal thread can still use it while the process exits.
 */
#include "plateforme/Arret.h"

#include "plateforme/SansDestruction.h"

#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace calendrino {

namespace {

struct EtatArret
{
    // The mutex guards the change of signal together with the condition variable, so a waiter
    // cannot miss the notification between its check and its wait.
    std::mutex verrou;
    std::condition_variable changement;
    std::atomic<int> signal{0};
    void (*surArret)() = nullptr;
    // Set by arretForceApres; when statutForce is null, no forced exit is armed.
    int delaiForce = 0;
    int (*statutForce)(int) = nullptr;
    // Written once at the stop; read by every RelaisArret's notifier.
    int tube[2] = {-1, -1};
};

// The signal thread may still use it while the program ends.
EtatArret& etat()
{
    static SansDestruction<EtatArret> e;
    return *e;
}

sigset_t signauxDArret()
{
    sigset_t signaux;
    sigemptyset(&signaux);
    sigaddset(&signaux, SIGTERM);
    sigaddset(&signaux, SIGINT);
    sigaddset(&signaux, SIGHUP);
    return signaux;
}

void forcerLaFin(int delai, int code)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(delai));
    static const char message[] = "arrêt forcé : un appel ne rend pas la main\n";
    [[maybe_unused]] const ssize_t ecrits = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(code);
}

} // namespace

void intercepterArrets(void (*surArret)())
{
    static std::once_flag fait;
    std::call_once(fait, [surArret] {
        EtatArret& e = etat();
        e.surArret = surArret;
        // Non-blocking, so a write can never hold the signal thread. With no pipe, a relay only
        // checks the flag when it is made.
        if (::pipe2(e.tube, O_CLOEXEC | O_NONBLOCK) != 0)
            e.tube[0] = e.tube[1] = -1;
        const sigset_t signaux = signauxDArret();
        // Blocks them in the calling thread only; threads started afterwards inherit the mask,
        // while a thread already running would still receive them.
        pthread_sigmask(SIG_BLOCK, &signaux, nullptr);
        // Lives as long as the process, waiting: nothing to join.
        std::thread([signaux] {
            for (;;) {
                int signal = 0;
                if (sigwait(&signaux, &signal) == 0)
                    demanderArret(signal);
            }
        }).detach();
    });
}

void arretForceApres(int delai, int (*statut)(int signal))
{
    EtatArret& e = etat();
    e.delaiForce = delai;
    e.statutForce = statut;
}

int arretDemande()
{
    return etat().signal.load();
}

void demanderArret(int signal)
{
    EtatArret& e = etat();
    {
        const std::lock_guard<std::mutex> garde(e.verrou);
        int aucun = 0;
        // Only a change from 0 succeeds. With SIGINT and then SIGTERM, arretDemande stays SIGINT,
        // and the callback, the timer and the byte each happen once.
        if (!e.signal.compare_exchange_strong(aucun, signal))
            return;
    }
    e.changement.notify_all();
    if (e.statutForce)
        std::thread(forcerLaFin, e.delaiForce, e.statutForce(signal)).detach();
    if (e.surArret)
        e.surArret();
    if (e.tube[1] >= 0) {
        const char octet = 1;
        [[maybe_unused]] const ssize_t ecrit = ::write(e.tube[1], &octet, 1);
    }
}

bool attendreSaufArret(int millisecondes)
{
    EtatArret& e = etat();
    std::unique_lock<std::mutex> verrou(e.verrou);
    // The predicate makes a stop that was already asked return at once. The result is negated, so
    // true means the whole delay passed.
    return !e.changement.wait_for(verrou, std::chrono::milliseconds(millisecondes),
                                  [&e] { return e.signal.load() != 0; });
}

RelaisArret::RelaisArret(QObject* parent) : QObject(parent)
{
    const int lecture = etat().tube[0];
    if (lecture >= 0) {
        // The byte stays in the pipe: every relay sees it.
        auto* notificateur = new QSocketNotifier(lecture, QSocketNotifier::Read, this);
        connect(notificateur, &QSocketNotifier::activated, this, [this, notificateur] {
            // The byte is never read, so the descriptor stays readable; without disabling, the
            // notifier would fire again on every loop.
            notificateur->setEnabled(false);
            Q_EMIT arret(arretDemande());
        });
    } else if (const int signal = arretDemande()) {
        QMetaObject::invokeMethod(
            this, [this, signal] { Q_EMIT arret(signal); }, Qt::QueuedConnection);
    }
}

} // namespace calendrino
