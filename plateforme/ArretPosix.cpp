#include "plateforme/Arret.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace calendrino {

namespace {

struct EtatArret
{
    std::mutex verrou;
    std::condition_variable changement;
    std::atomic<int> signal{0};
    std::vector<std::function<void(int)>> rappels;
    // Held while callbacks run, so that fermerArrets waits for them.
    std::mutex execution;
    bool ferme = false;
};

// Never destroyed: the signal thread may still use it while the program
// ends.
EtatArret& etat()
{
    static EtatArret& e = *new EtatArret;
    return e;
}

void executer(const std::vector<std::function<void(int)>>& rappels, int signal)
{
    EtatArret& e = etat();
    const std::lock_guard<std::mutex> garde(e.execution);
    if (e.ferme)
        return;
    for (const std::function<void(int)>& rappel : rappels)
        rappel(signal);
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

} // namespace

void intercepterArrets()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        const sigset_t signaux = signauxDArret();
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

int arretDemande()
{
    return etat().signal.load();
}

void demanderArret(int signal)
{
    EtatArret& e = etat();
    std::vector<std::function<void(int)>> rappels;
    {
        const std::lock_guard<std::mutex> garde(e.verrou);
        int aucun = 0;
        if (!e.signal.compare_exchange_strong(aucun, signal))
            return;
        rappels = e.rappels;
    }
    e.changement.notify_all();
    executer(rappels, signal);
}

bool attendreSaufArret(int millisecondes)
{
    EtatArret& e = etat();
    std::unique_lock<std::mutex> verrou(e.verrou);
    return !e.changement.wait_for(verrou, std::chrono::milliseconds(millisecondes),
                                  [&e] { return e.signal.load() != 0; });
}

void surArret(std::function<void(int signal)> rappel)
{
    if (!rappel)
        return;
    EtatArret& e = etat();
    int signal = 0;
    {
        const std::lock_guard<std::mutex> garde(e.verrou);
        signal = e.signal.load();
        if (signal == 0)
            e.rappels.push_back(rappel);
    }
    if (signal != 0)
        std::thread(executer, std::vector<std::function<void(int)>>{rappel}, signal).detach();
}

void fermerArrets()
{
    EtatArret& e = etat();
    const std::lock_guard<std::mutex> execution(e.execution);
    const std::lock_guard<std::mutex> garde(e.verrou);
    e.ferme = true;
    e.rappels.clear();
}

void arretForceApres(int delai, std::function<int(int signal)> statut)
{
    surArret([delai, statut = std::move(statut)](int signal) {
        std::thread([delai, code = statut(signal)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delai));
            ::_exit(code);
        }).detach();
    });
}

} // namespace calendrino
