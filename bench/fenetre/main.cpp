#include "db/RequetesAnniversaires.h"
#include "settings/Registre.h"
#include "ui/Images.h"
#include "ui/ServicesFenetre.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <memory>

// calendrino-bench-fenetre: the main window's figures for bench/run.sh.
//   rafraichir BASE MOIS N  the refresh (Initialiser, from the settings load through the
//                           connection to the positioning) and the switch to month MOIS,
//                           N times each, in milliseconds; then the heap bytes per fetched row
//   demarrage BASE LANCEMENT
//                           creates the main window on BASE as the program does and quits
//                           at its first paint; LANCEMENT is the wall-clock time in seconds
//                           (bash's EPOCHREALTIME) just before the process was started.
//                           Prints the milliseconds from then to the first paint, and those
//                           of the first refresh, the one the window runs at its creation
//                           (from the settings load, just before the connection, to the
//                           positioning), with the engine to load and the database to attach
//   nu LANCEMENT            a bare window, shown and quit at its first paint, timed the same
//                           (printed as affichage_nu)
//   requetes MOIS           the three statements as the window runs them by default (living
//                           persons and couples, all deaths, dossier 1) for isql-fb
using namespace calendrino;

namespace {

// Prints the time from the launch to the first paint and quits there: what
// comes after, the teardown, is not part of a start-up.
class QuitterAuPremierAffichage : public QObject
{
public:
    QuitterAuPremierAffichage(const char* cle, double lancement)
        : m_cle(cle), m_lancement(lancement)
    {}

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint && !m_fait) {
            m_fait = true;
            const double maintenant =
                static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
            std::printf("%s %.3f\n", m_cle, (maintenant - m_lancement) * 1000.0);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    const char* m_cle;
    double m_lancement;
    bool m_fait = false;
};

// A settings file of its own pointing at the database, with the stored
// defaults: living persons only, all deaths, dossier 1.
QString registreSur(const QTemporaryDir& dossier, const QString& base)
{
    const QString chemin = dossier.filePath(QStringLiteral("registre.reg"));
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return {};
    QString echappe = base;
    echappe.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    fichier.write(
        QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Calendrino]\n"
                       "\"NomBase\"=\"%1\"\n\"NumDossier\"=\"1\"\n\"NomDossier\"=\"\"\n"
                       "\"NaissanceTous\"=\"0\"\n\"MariagesTous\"=\"0\"\n\"DecesDepuis\"=\"0\"\n\n")
            .arg(echappe)
            .toUtf8());
    return chemin;
}

ServicesFenetre services()
{
    ServicesFenetre services;
    services.erreur = [](QWidget*, const QString& texte) {
        std::fprintf(stderr, "erreur : %s\n", qPrintable(texte));
    };
    return services;
}

double millisecondes(const QElapsedTimer& chrono)
{
    return static_cast<double>(chrono.nsecsElapsed()) / 1e6;
}

void imprimerRequetes(int mois)
{
    for (QString requete : {calendrino::requeteNaissances(0), calendrino::requeteDeces(0),
                            calendrino::requeteMariages(0)}) {
        requete.replace(QStringLiteral(":mois"), QString::number(mois), Qt::CaseInsensitive);
        requete.replace(QStringLiteral(":dossier"), QStringLiteral("1"), Qt::CaseInsensitive);
        std::printf("%s;\n", requete.toUtf8().constData());
    }
}

int rafraichir(TFMain& fenetre, int mois, int repetitions)
{
    auto* selecteur = fenetre.findChild<QComboBox*>(QStringLiteral("ComboBoxMois"));
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        fenetre.BoutonAnnulerClick();
        std::printf("rafraichissement %.3f\n", millisecondes(chrono));
        chrono.restart();
        selecteur->setCurrentIndex(mois - 1);
        std::printf("mois %.3f\n", millisecondes(chrono));
    }
    if (!fenetre.IBConnection1().estConnectee())
        return 1;

    // Heap held by the rows the lists fetched for that month.
    SessionAnniversaires& session = fenetre.session();
    TroisListes listes{session.naissances(), session.mariages(), session.deces()};
    fermerListes(listes);
    const std::size_t avant = mallinfo2().uordblks;
    ouvrirListes(listes);
    const std::size_t apres = mallinfo2().uordblks;
    const int lignes = session.naissances().rowCount() + session.mariages().rowCount() +
                       session.deces().rowCount();
    std::printf("lignes %d\noctets_par_ligne %.0f\n", lignes,
                lignes ? static_cast<double>(apres - avant) / lignes : 0.0);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "requetes") == 0) {
        imprimerRequetes(QByteArray(argv[2]).toInt());
        return 0;
    }
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QStringLiteral("nu")) {
        QuitterAuPremierAffichage quitter("affichage_nu", arguments.value(2).toDouble());
        QWidget fenetre;
        application.installEventFilter(&quitter);
        fenetre.show();
        return QApplication::exec();
    }
    if (arguments.size() < 3)
        return 2;
    QTemporaryDir dossier;
    qputenv("CALENDRINO_REGISTRE", QFile::encodeName(registreSur(dossier, arguments.at(2))));
    if (mode == QStringLiteral("demarrage")) {
        QuitterAuPremierAffichage quitter("affichage", arguments.value(3).toDouble());
        QApplication::setWindowIcon(iconeProgramme());
        QElapsedTimer chrono;
        ServicesFenetre chronometres = services();
        chronometres.registre = [&chrono, registre = chronometres.registre] {
            if (!chrono.isValid())
                chrono.start();
            return registre();
        };
        TFMain fenetre(chronometres, {arguments.at(0)});
        if (!fenetre.IBConnection1().estConnectee())
            return 1;
        std::printf("premier_rafraichissement %.3f\n", millisecondes(chrono));
        // The first paint of any of its widgets: the pages lie in a scroll
        // area that covers the window's own surface.
        application.installEventFilter(&quitter);
        fenetre.show();
        return QApplication::exec();
    }
    TFMain fenetre(services(), {arguments.at(0)});
    if (mode == QStringLiteral("rafraichir"))
        return rafraichir(fenetre, arguments.value(3).toInt(),
                          arguments.value(4, QStringLiteral("5")).toInt());
    return 2;
}
