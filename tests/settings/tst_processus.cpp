#include "settings/FormatReg.h"
#include "tests/settings/AideRegistre.h"
#include "tests/settings/JeuDeParametres.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

#include <memory>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

// Several processes on one registry file, run through outil_registre:
// concurrent writers, writers killed in the middle of a write, and a user
// who may not write.
class TestProcessus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void ecrituresConcurrentes();
    void enregistrementsConcurrents();
    void ecrivainTueEnPleineEcriture();
    void dossierSansDroitDEcriture_data();
    void dossierSansDroitDEcriture();

private:
    fs::path fichier() const
    {
        return fs::path(m_dossier->path().toStdString()) / "calendrino" / "registre.reg";
    }
    std::unique_ptr<QProcess> lancer(const QStringList& arguments,
                                     const QString& outil = QStringLiteral(OUTIL_REGISTRE)) const;
    // The file as it is now, read without the lock as any reader could, parsed.
    Ruche ruche() const { return lireFormatReg(aide::lire(fichier()).value_or("")); }

    std::unique_ptr<QTemporaryDir> m_dossier;
};

namespace {

std::string texte(const Ruche& ruche, const char* nom)
{
    const ValeurStockee* valeur = ruche.valeur("Software\\Calendrino", nom);
    return valeur ? valeur->texte : std::string();
}

// The number after "base " in NomBase, 0 when there is none yet.
long tourDeNomBase(const Ruche& ruche)
{
    const std::string nomBase = texte(ruche, "NomBase");
    return nomBase.empty() ? 0 : std::stol(nomBase.substr(5));
}

long compteurFiltres(const Ruche& ruche)
{
    const std::string compteur = texte(ruche, "CompteurFiltres");
    return compteur.empty() ? 0 : std::stol(compteur);
}

} // namespace

void TestProcessus::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
}

void TestProcessus::cleanup()
{
    // The permission test leaves folders that the owner could not empty.
    const fs::path dossier = fichier().parent_path();
    if (fs::exists(dossier))
        fs::permissions(dossier, fs::perms::owner_all);
    m_dossier.reset();
}

std::unique_ptr<QProcess> TestProcessus::lancer(const QStringList& arguments,
                                                const QString& outil) const
{
    auto processus = std::make_unique<QProcess>();
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, QString::fromStdString(fichier().string()));
    processus->setProcessEnvironment(environnement);
    processus->setProcessChannelMode(QProcess::MergedChannels);
    processus->setWorkingDirectory(m_dossier->path());
    processus->start(outil, arguments);
    return processus;
}

// One process saves the six settings a thousand times while another writes
// the filter defaults a thousand times. Each checks that its own previous
// write is still there; meanwhile every state of the file that a reader
// sees parses, and the counters never go back.
void TestProcessus::ecrituresConcurrentes()
{
    const std::unique_ptr<QProcess> enregistreur = lancer({u"enregistrer"_s, u"1000"_s});
    const std::unique_ptr<QProcess> filtres = lancer({u"filtres"_s, u"1000"_s});
    QVERIFY(enregistreur->waitForStarted() && filtres->waitForStarted());

    const auto enCours = [](const QProcess& processus) {
        return processus.state() != QProcess::NotRunning;
    };
    long tour = 0;
    long compteur = 0;
    int lectures = 0;
    while (enCours(*enregistreur) || enCours(*filtres)) {
        // Paces the reads on the writers' progress; no result depends on it.
        if (enCours(*enregistreur))
            enregistreur->waitForFinished(10);
        if (enCours(*filtres))
            filtres->waitForFinished(enCours(*enregistreur) ? 0 : 10);
        if (!fs::exists(fichier()))
            continue;
        try {
            const Ruche lue = ruche();
            QVERIFY(tourDeNomBase(lue) >= tour);
            QVERIFY(compteurFiltres(lue) >= compteur);
            tour = tourDeNomBase(lue);
            compteur = compteurFiltres(lue);
            ++lectures;
        } catch (const ErreurFormatReg& e) {
            QFAIL(e.what());
        }
    }

    QVERIFY(lectures > 0);
    QVERIFY2(enregistreur->exitCode() == 0, enregistreur->readAll().constData());
    QVERIFY2(filtres->exitCode() == 0, filtres->readAll().constData());
    const Ruche finale = ruche();
    QCOMPARE(aide::octets(texte(finale, "NomBase")), QByteArray("base 1000"));
    QCOMPARE(aide::octets(texte(finale, "NumDossier")), QByteArray("0"));
    QCOMPARE(aide::octets(texte(finale, "NomDossier")), QByteArray("Dossier é 1000"));
    QCOMPARE(aide::octets(texte(finale, "CompteurFiltres")), QByteArray("1000"));
    // Each number holds the saver's last value or the defaults' 0.
    const std::pair<const char*, const char*> nombres[] = {
        {"NaissanceTous", "0"}, {"MariagesTous", "1"}, {"DecesDepuis", "1000"}};
    for (const auto& [nom, dernier] : nombres) {
        const std::string lu = texte(finale, nom);
        QVERIFY2(lu == dernier || lu == "0", nom);
    }
    QCOMPARE(finale.sections.size(), std::size_t{1});
    QCOMPARE(finale.sections.front().valeurs.size(), std::size_t{7});
}

// Two processes save their own complete sets a hundred times each, at the
// same moment: every state of the file that a reader sees holds one set
// whole, never values of both, and so does the last one.
void TestProcessus::enregistrementsConcurrents()
{
    const std::unique_ptr<QProcess> a = lancer({u"enregistrer-jeux"_s, u"A"_s, u"100"_s});
    const std::unique_ptr<QProcess> b = lancer({u"enregistrer-jeux"_s, u"B"_s, u"100"_s});
    QVERIFY(a->waitForStarted() && b->waitForStarted());

    const auto enCours = [](const QProcess& processus) {
        return processus.state() != QProcess::NotRunning;
    };
    int jeuxLus = 0;
    while (enCours(*a) || enCours(*b)) {
        // Paces the reads on the writers' progress; no result depends on it.
        (enCours(*a) ? *a : *b).waitForFinished(5);
        if (!fs::exists(fichier()))
            continue;
        try {
            const std::optional<Parametres> lu = aide::jeuStocke(ruche());
            if (!lu)
                continue;
            QCOMPARE(*lu, aide::jeuAttendu(*lu).value_or(Parametres{}));
            ++jeuxLus;
        } catch (const ErreurFormatReg& e) {
            QFAIL(e.what());
        }
    }

    QVERIFY2(a->exitCode() == 0, a->readAll().constData());
    QVERIFY2(b->exitCode() == 0, b->readAll().constData());
    const std::optional<Parametres> final = aide::jeuStocke(ruche());
    QVERIFY(final.has_value());
    QVERIFY2(*final == aide::jeuDeParametres(100, "A") || *final == aide::jeuDeParametres(100, "B"),
             toString(*final));
    qInfo("%d états du fichier lus pendant les enregistrements", jeuxLus);
}

// A writer killed at any moment leaves the last complete file, and the next
// writer goes on from there. The kill comes a random while after a save
// ended, so that it falls anywhere in the next one.
void TestProcessus::ecrivainTueEnPleineEcriture()
{
    for (int manche = 0; manche < 50; ++manche) {
        const std::unique_ptr<QProcess> ecrivain = lancer({u"sans-fin"_s});
        QVERIFY(ecrivain->waitForStarted());
        long termines = 0;
        const long attendus = manche % 3 + 1;
        while (termines < attendus) {
            if (!ecrivain->canReadLine())
                QVERIFY(ecrivain->waitForReadyRead());
            while (ecrivain->canReadLine())
                termines = ecrivain->readLine().trimmed().toLong();
        }
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        ecrivain->kill();
        QVERIFY(ecrivain->waitForFinished());
        while (ecrivain->canReadLine())
            termines = ecrivain->readLine().trimmed().toLong();

        try {
            const Ruche lue = ruche();
            const long tour = tourDeNomBase(lue);
            // The save is written whole or not at all: the file parses, and
            // holds the set of the last save reported or of the one under
            // way, all six values of it.
            QVERIFY2(tour == termines || tour == termines + 1,
                     qPrintable(u"tour %1 après %2 enregistrements"_s.arg(tour).arg(termines)));
            const std::optional<Parametres> jeu = aide::jeuStocke(lue);
            QVERIFY(jeu.has_value());
            QCOMPARE(*jeu, aide::jeuDeParametres(tour));
        } catch (const ErreurFormatReg& e) {
            QFAIL(e.what());
        }
    }

    const std::unique_ptr<QProcess> dernier = lancer({u"enregistrer-un"_s, u"fin"_s});
    QVERIFY(dernier->waitForFinished());
    QCOMPARE(dernier->exitCode(), 0);
    QCOMPARE(aide::octets(texte(ruche(), "NomBase")), QByteArray("fin"));
}

void TestProcessus::dossierSansDroitDEcriture_data()
{
    QTest::addColumn<bool>("fichierExistant");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("sortie");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("premier lancement")
        << false << u"charger"_s << 3
        << u"Impossible d'écrire la valeur « NaissanceTous » dans le registre : "
           "création du fichier de verrou « %1.verrou » impossible : permission refusée\n"_s;
    QTest::newRow("lecture d'un fichier existant")
        << true << u"charger"_s << 0 << u"C:\\Données\\base.fdb\n2\nFamille\n1\n0\n15\n"_s;
    QTest::newRow("écriture dans un fichier existant")
        << true << u"enregistrer-un"_s << 3
        << u"Impossible d'écrire la valeur « NomBase » dans le registre : création du fichier de "
           u"verrou "
           "« %1.verrou » impossible : permission refusée\n"_s;
}

// A folder the user may not write in: the settings stored there are read
// (without the lock, which cannot be created), and the first write fails
// naming its value. Run as "nobody" when the tests run as root.
void TestProcessus::dossierSansDroitDEcriture()
{
    QFETCH(bool, fichierExistant);
    QFETCH(QString, commande);
    QFETCH(int, sortie);
    QFETCH(QString, attendu);

    const fs::path dossier = fichier().parent_path();
    fs::create_directories(dossier);
    const std::string avant = aide::fichierReg(
        "[HKEY_CURRENT_USER\\Software\\Calendrino]\n\"NomBase\"=\"C:\\\\Données\\\\base.fdb\"\n"
        "\"NumDossier\"=\"2\"\n\"NomDossier\"=\"Famille\"\n\"NaissanceTous\"=\"1\"\n"
        "\"MariagesTous\"=\"0\"\n\"DecesDepuis\"=\"15\"\n");
    if (fichierExistant) {
        QVERIFY(aide::ecrire(fichier(), avant));
        fs::permissions(fichier(), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
    }
    const auto lectureEtTraversee = fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(m_dossier->path().toStdString(), lectureEtTraversee | fs::perms::owner_write);
    fs::permissions(dossier, lectureEtTraversee);
    // "nobody" may not reach the build folder: the tool runs from a copy.
    const QString outil = m_dossier->filePath(u"outil_registre"_s);
    QVERIFY(QFile::copy(QStringLiteral(OUTIL_REGISTRE), outil));
    fs::permissions(outil.toStdString(), lectureEtTraversee);

    QStringList arguments{u"--sans-root"_s, commande};
    if (commande == u"enregistrer-un"_s)
        arguments << u"x"_s;
    const std::unique_ptr<QProcess> processus = lancer(arguments, outil);
    QVERIFY(processus->waitForFinished());
    QCOMPARE(processus->exitCode(), sortie);
    QCOMPARE(QString::fromUtf8(processus->readAll()),
             attendu.contains(u"%1"_s) ? attendu.arg(QString::fromStdString(fichier().string()))
                                       : attendu);
    QCOMPARE(aide::octets(aide::lire(fichier()).value_or("(absent)")),
             fichierExistant ? aide::octets(avant) : QByteArray("(absent)"));
}

QTEST_GUILESS_MAIN(TestProcessus)
#include "tst_processus.moc"
