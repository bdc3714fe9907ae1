#include "cli/Commande.h"
#include "cli/Environnement.h"
#include "cli/LigneDeCommande.h"
#include "cli/Options.h"
#include "cli/TraductionParseur.h"
#include "db/ArretFirebird.h"
#include "plateforme/Arret.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

// Far longer than an orderly stop takes (well under a tenth of a second).
constexpr int kArretForce = 1500;

} // namespace

int main(int argc, char* argv[])
{
    // As a shell reports a program that a signal ended, even when a call that
    // no stop interrupts holds it (a named pipe without a reader).
    calendrino::arretForceApres(kArretForce, [](int signal) { return 128 + signal; });
    // Before any thread starts, so that none of them takes those signals.
    calendrino::intercepterArrets(calendrino::interrompreRequetes);

    // Not QCoreApplication::arguments(), which loses the bytes of a file name
    // that is not UTF-8; read before Qt GUI takes its own options out of argv.
    const QStringList arguments = calendrino::argumentsDeLaLigneDeCommande(argc, argv);
    // A PDF's text needs Qt GUI's fonts, with no display to show anything
    // on: the offscreen platform. The other formats start without Qt GUI.
    std::unique_ptr<QCoreApplication> application;
    if (calendrino::lireOptions(arguments).options.format == calendrino::Format::Pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Outside a session (cron, ssh) Qt GUI's start warns of a runtime
        // folder that a PDF does not need: standard error is kept for the
        // program's own messages, which a job's mail would otherwise carry.
        const QtMessageHandler avant =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        application = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(avant);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("calendrino-cli"));
    calendrino::TraductionParseur francais;
    QCoreApplication::installTranslator(&francais);
    return calendrino::executerCommande(arguments, calendrino::Environnement());
}
