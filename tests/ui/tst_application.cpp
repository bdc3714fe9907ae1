#include "tests/ui/BancFenetre.h"
#include "ui/Application.h"
#include "ui/ChampFichier.h"
#include "ui/Polices.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

enum class Fenetre { Principale, Personne, Mariage, Message };

// A property holding one text, as xprop prints it: NAME = "text", with the
// quotes and backslashes inside escaped. Empty when xprop fails.
QString lireTexte(const QString& propriete, WId fenetre)
{
    QProcess xprop;
    xprop.start(QStringLiteral(CALENDRINO_XPROP),
                {u"-id"_s, QString::number(fenetre), u"-notype"_s, propriete});
    if (!xprop.waitForFinished() || xprop.exitCode() != 0)
        return {};
    const QString ligne = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const QString debut = propriete + u" = \""_s;
    if (!ligne.startsWith(debut) || !ligne.endsWith(u'"'))
        return u"(illisible) "_s + ligne;
    const QString echappe = ligne.mid(debut.size(), ligne.size() - debut.size() - 1);
    QString texte;
    for (qsizetype i = 0; i < echappe.size(); ++i) {
        if (echappe.at(i) == u'\\' && i + 1 < echappe.size())
            ++i;
        texte += echappe.at(i);
    }
    return texte;
}

QStringList sansRaccourcis(const QStringList& textes)
{
    QStringList propres;
    for (QString texte : textes)
        propres << texte.remove(u'&').section(u'\t', 0, 0);
    return propres;
}

} // namespace

Q_DECLARE_METATYPE(Fenetre)

// What the program sets on its application object at start-up, seen as the
// user sees it: the window titles as the X server holds them (this test runs
// on Xvfb, through Qt's xcb platform, which would append a display name to
// every title), Qt's own texts in French, and Wine's Tahoma.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void titres_data();
    void titres();
    void textesDeQtEnFrancais();
    void unePolice();

private:
    QTemporaryDir m_dossier;
};

void TestApplication::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(m_dossier.isValid());
    // As a desktop's theme does: larger fonts of its own for some kinds of
    // widget, which the program's one font must replace.
    const QFont duBureau(u"DejaVu Sans"_s, 14);
    for (const char* classe : {"QTipLabel", "QMenu", "QMessageBox", "QMessageBoxLabel", "QLabel",
                               "QPushButton", "QAbstractItemView"})
        QApplication::setFont(duBureau, classe);
    preparerApplication(*qApp);
    QCOMPARE(QApplication::applicationName(), u"Calendrino"_s);
    QCOMPARE(QFontInfo(policeTahoma(false)).family(), u"Tahoma"_s);
}

void TestApplication::titres_data()
{
    QTest::addColumn<Fenetre>("fenetre");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<qint32>("ans");
    QTest::addColumn<qint32>("avecNoces");

    QTest::newRow("principale") << Fenetre::Principale
                                << u"Calendrino : Anniversaires dans un dossier"_s << 0 << 0;
    QTest::newRow("personne") << Fenetre::Personne << u"BOURBON-PARME Louis-Ferdinand"_s << 0 << 0;
    QTest::newRow("noces d'argent")
        << Fenetre::Mariage << u"25 ans de Mariage  Noces d'Argent"_s << 25 << 1;
    QTest::newRow("noces d'or") << Fenetre::Mariage << u"50 ans de Mariage  Noces d'Or "_s << 50
                                << 1;
    QTest::newRow("il y a") << Fenetre::Mariage << u"Il y a 90 ans"_s << 90 << 0;
    QTest::newRow("message") << Fenetre::Message << u"Calendrino"_s << 0 << 0;
}

// The title each window gets from the window system is its own, whole:
// nothing appended, nothing cut.
void TestApplication::titres()
{
    QFETCH(Fenetre, fenetre);
    QFETCH(QString, titre);
    QFETCH(qint32, ans);
    QFETCH(qint32, avecNoces);

    BancFenetre banc(m_dossier.filePath(u"registre.reg"_s));
    std::unique_ptr<QWidget> montree;
    switch (fenetre) {
    case Fenetre::Principale:
        montree = banc.ouvrir();
        break;
    case Fenetre::Personne: {
        auto personne = std::make_unique<TFormNaissance>();
        personne->Afficher(titre, u"Naissance: 14 avril 1950"_s);
        montree = std::move(personne);
        break;
    }
    case Fenetre::Mariage: {
        auto mariage = std::make_unique<TFormMariage>();
        mariage->Afficher(ans, avecNoces, u"Mariage: 25 avril 1984"_s);
        montree = std::move(mariage);
        break;
    }
    case Fenetre::Message:
        break;
    }

    QStringList lus;
    const auto lire = [&lus](QWidget& widget) {
        if (!QTest::qWaitForWindowExposed(&widget))
            return;
        QTRY_VERIFY(!lireTexte(u"_NET_WM_NAME"_s, widget.winId()).isEmpty());
        lus << lireTexte(u"_NET_WM_NAME"_s, widget.winId())
            << lireTexte(u"WM_NAME"_s, widget.winId());
    };
    if (montree) {
        montree->show();
        lire(*montree);
    } else {
        // The program's own message box, as ServicesFenetre shows it; looked
        // for until its loop runs, and closed whatever the reading gave.
        QTimer fermeture;
        fermeture.setInterval(20);
        connect(&fermeture, &QTimer::timeout, this, [&] {
            if (QWidget* boite = QApplication::activeModalWidget()) {
                fermeture.stop();
                lire(*boite);
                boite->close();
            }
        });
        fermeture.start();
        ServicesFenetre().message(nullptr, u"Valeur pour sélection décédés invalide"_s);
    }

    QCOMPARE(lus, (QStringList{titre, titre}));
}

// Qt's own dialogs, context menus and standard buttons speak French.
void TestApplication::textesDeQtEnFrancais()
{
    ChampFichier champ;
    const std::unique_ptr<QMenu> menu(champ.edition()->createStandardContextMenu());
    QStringList actions;
    for (const QAction* action : menu->actions())
        actions << action->text();
    QCOMPARE(sansRaccourcis(actions),
             (QStringList{u"Annuler"_s, u"Rétablir"_s, QString(), u"Couper"_s, u"Copier"_s,
                          u"Coller"_s, u"Supprimer"_s, QString(), u"Tout sélectionner"_s}));

    QDialogButtonBox boutons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    QCOMPARE(sansRaccourcis({boutons.button(QDialogButtonBox::Open)->text(),
                             boutons.button(QDialogButtonBox::Cancel)->text()}),
             (QStringList{u"Ouvrir"_s, u"Annuler"_s}));

    QFileDialog dialogue;
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    auto* regarderDans = dialogue.findChild<QLabel*>(u"lookInLabel"_s);
    auto* nomDeFichier = dialogue.findChild<QLabel*>(u"fileNameLabel"_s);
    QVERIFY(regarderDans && nomDeFichier);
    QCOMPARE(regarderDans->text(), u"Voir dans :"_s);
    QCOMPARE(sansRaccourcis({nomDeFichier->text()}), QStringList{u"Nom de fichier :"_s});
}

// Tooltips, menus, message boxes and dialogs, the program's own and Qt's,
// in the windows' font.
void TestApplication::unePolice()
{
    BancFenetre banc(m_dossier.filePath(u"registre.reg"_s));
    const std::unique_ptr<TFMain> fenetre = banc.ouvrir();
    const QFontInfo attendue(fenetre->font());
    QCOMPARE(attendue.family(), u"Tahoma"_s);
    QCOMPARE(attendue.pixelSize(), 11);

    const auto memePolice = [&](const QFont& police, const char* quoi) {
        const QFontInfo lue(police);
        QVERIFY2(lue.family() == attendue.family() && lue.pixelSize() == attendue.pixelSize() &&
                     lue.bold() == attendue.bold(),
                 qPrintable(QString::fromLatin1(quoi) + u" : "_s + lue.family() + u' ' +
                            QString::number(lue.pixelSize())));
    };
    memePolice(QToolTip::font(), "bulle");
    ChampFichier champ;
    const std::unique_ptr<QMenu> menu(champ.edition()->createStandardContextMenu());
    memePolice(menu->font(), "menu");
    QMessageBox boite(QMessageBox::Critical, u"Calendrino"_s, u"Erreur"_s, QMessageBox::Ok);
    memePolice(boite.font(), "boîte de message");
    for (const QLabel* texte : boite.findChildren<QLabel*>())
        memePolice(texte->font(), "texte de la boîte de message");
    memePolice(boite.button(QMessageBox::Ok)->font(), "bouton de la boîte de message");
    QFileDialog dialogue;
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    memePolice(dialogue.font(), "dialogue de fichier");
    for (const QAbstractItemView* vue : dialogue.findChildren<QAbstractItemView*>())
        memePolice(vue->font(), "liste du dialogue de fichier");
    TFormNaissance personne;
    memePolice(personne.font(), "fenêtre de détail");
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
