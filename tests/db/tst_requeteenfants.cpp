#include "db/Connexion.h"
#include "db/ListeAnniversaires.h"
#include "db/RequeteEnfants.h"
#include "db/RequetesAnniversaires.h"
#include "tests/support/BaseDeTest.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

// The children of a couple, on the family fixture.
class TestRequeteEnfants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void enfants_data();
    void enfants();
    void laTransactionContinue();
    void apresReconnexion();

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<Connexion> m_connexion;
};

void TestRequeteEnfants::initTestCase()
{
    const QString fichier = m_dossier.filePath(u"famille.fdb"_s);
    CREER_BASE(fichier, {u"famille.sql"_s});
    m_connexion = std::make_unique<Connexion>();
    m_connexion->definirNomBase(fichier);
    m_connexion->connecter();
}

void TestRequeteEnfants::enfants_data()
{
    QTest::addColumn<int>("pere");
    QTest::addColumn<int>("mere");
    QTest::addColumn<QStringList>("attendu");

    // NOM|NAISSANCE; the child without year of birth comes first (the
    // server's place for nulls in ascending order).
    QTest::newRow("Jean et Zoé") << 1 << 3
                                 << QStringList{u"MARTIN |"_s, u"MARTIN Noël| (1986)"_s,
                                                u"MARTIN Anaïs| (1987)"_s};
    // Lucas has Jean as father and no recorded mother: child of neither couple.
    QTest::newRow("Jean et Sophie") << 1 << 2 << QStringList();
    QTest::newRow("parents inversés") << 3 << 1 << QStringList();
    QTest::newRow("personnes inconnues") << 998 << 999 << QStringList();
}

void TestRequeteEnfants::enfants()
{
    QFETCH(int, pere);
    QFETCH(int, mere);
    QFETCH(QStringList, attendu);

    RequeteEnfants requete(*m_connexion);
    QStringList lus;
    for (const Ligne& enfant : requete.executer(pere, mere))
        lus << enfant.texte(u"NOM"_s) + u'|' + enfant.texte(u"NAISSANCE"_s);
    QCOMPARE(lus, attendu);
}

// Running the statement again closes its previous result only: the lists
// stay open and the transaction is the same.
void TestRequeteEnfants::laTransactionContinue()
{
    ListeAnniversaires mariages(*m_connexion);
    mariages.definirRequete(requeteMariages(1));
    mariages.lier(0, 6);
    mariages.lier(1, 1);
    mariages.ouvrir();

    const auto transaction = [this] {
        QSqlQuery requete(m_connexion->base());
        return requete.exec(u"select current_transaction from rdb$database"_s) && requete.next()
                   ? requete.value(0)
                   : QVariant();
    };
    const QVariant avant = transaction();
    QVERIFY(avant.isValid());
    RequeteEnfants requete(*m_connexion);
    QCOMPARE(requete.executer(1, 3).size(), 3);
    QCOMPARE(requete.executer(1, 2).size(), 0);
    requete.fermer();
    QCOMPARE(transaction(), avant);
    QVERIFY(mariages.estOuverte());
    mariages.definirIndexCourant(3);
    QCOMPARE(mariages.ligneCourante().texte(u"FEMME"_s), u"GARÇON Zoé"_s);
}

// The one statement serves couple after couple, and a closed connection takes
// it away: the next run prepares it again on the new one.
void TestRequeteEnfants::apresReconnexion()
{
    Connexion connexion;
    connexion.definirNomBase(m_connexion->nomBase());
    connexion.connecter();
    RequeteEnfants requete(connexion);
    const auto noms = [&requete](int pere, int mere) {
        QStringList lus;
        for (const Ligne& enfant : requete.executer(pere, mere))
            lus << enfant.texte(u"NOM"_s);
        return lus;
    };
    const QStringList enfantsDeJeanEtZoe{u"MARTIN "_s, u"MARTIN Noël"_s, u"MARTIN Anaïs"_s};
    QCOMPARE(noms(1, 3), enfantsDeJeanEtZoe);
    QCOMPARE(noms(1, 2), QStringList());
    QCOMPARE(noms(1, 3), enfantsDeJeanEtZoe);
    connexion.deconnecter();
    connexion.connecter();
    QCOMPARE(noms(1, 3), enfantsDeJeanEtZoe);
}

QTEST_GUILESS_MAIN(TestRequeteEnfants)
#include "tst_requeteenfants.moc"
