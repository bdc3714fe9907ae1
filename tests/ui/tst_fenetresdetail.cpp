/*
 * Builds TFormNaissance and TFormMariage one at a time, shows them offscreen and checks them with
 * QtTest data-driven slots. Each slot gets a new dialog from creer and finds its body label and
 * close button by object name. The checks cover the designed geometry, window flags, fonts, icon
 * and background, then how afficher fills the caption and the label, then closing the modal loop
 * by mouse or Alt+F. corpsLisible and lecteurDEcran share one data table of long bodies, checking
 * growth, scrolling and what a screen reader gets. The Tahoma font must load before any slot runs.
 */
#include "tests/ui/FenetreModale.h"
#include "ui/Polices.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QAccessible>
#include <QFontInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

// Chooses which dialog creer builds; the metatype declaration below lets data rows carry it.
enum class Sorte { Naissance, Mariage };

// Returns a new dialog that is not yet shown and that the caller owns; any value other than
// Naissance gives the marriage window.
std::unique_ptr<QDialog> creer(Sorte sorte)
{
    if (sorte == Sorte::Naissance)
        return std::make_unique<TFormNaissance>();
    return std::make_unique<TFormMariage>();
}

// Afficher of either window; the person window takes `titre` as it is.
void afficher(QDialog& fenetre, const QString& titre, qint32 ans, qint32 avecNoces,
              const QString& texte)
{
    // qobject_cast yields null for the marriage window, which sends it to the else branch; that
    // branch ignores titre, and the person window ignores ans and avecNoces.
    if (auto* naissance = qobject_cast<TFormNaissance*>(&fenetre))
        naissance->Afficher(titre, texte);
    else
        qobject_cast<TFormMariage*>(&fenetre)->Afficher(ans, avecNoces, texte);
}

// Looks the body label up by its object name; the result is null when no child has that name,
// which reglages verifies before use.
QLabel* libelle(QDialog& fenetre)
{
    return fenetre.findChild<QLabel*>(u"LabelChaine"_s);
}

// Same lookup for the close button, by its object name.
QPushButton* bouton(QDialog& fenetre)
{
    return fenetre.findChild<QPushButton*>(u"BitBtnFermer"_s);
}

} // namespace

// Lets QTest::addColumn<Sorte> and QFETCH store the enum in test data.
Q_DECLARE_METATYPE(Sorte)

// The two detail windows on their own, shown offscreen.
class TestFenetresDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reglages_data();
    void reglages();
    void afficher_data();
    void afficher();
    void fermeture_data();
    void fermeture();
    void corpsLisible_data();
    void corpsLisible();
    void lecteurDEcran_data();
    void lecteurDEcran();
};

void TestFenetresDetail::initTestCase()
{
    // Stops the whole class when chargerTahoma reports failure, since reglages compares each
    // control's resolved font family with Tahoma.
    QVERIFY(chargerTahoma());
}

void TestFenetresDetail::reglages_data()
{
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QPoint>("positionLibelle");
    QTest::addColumn<QRect>("rectangleBouton");

    // Each row gives the designed caption, window size, label origin in window coordinates and
    // close-button geometry; the button sits 34 pixels above the bottom in the person window (177
    // - 143) and 37 in the marriage window (346 - 309).
    QTest::newRow("personne") << Sorte::Naissance << u"FormNaissance"_s << QSize(334, 177)
                              << QPoint(13, 12) << QRect(131, 143, 72, 28);
    QTest::newRow("mariage") << Sorte::Mariage << u"FormMariage"_s << QSize(335, 346)
                             << QPoint(11, 12) << QRect(133, 309, 72, 28);
}

void TestFenetresDetail::reglages()
{
    QFETCH(Sorte, sorte);
    QFETCH(QString, legende);
    QFETCH(QSize, taille);
    QFETCH(QPoint, positionLibelle);
    QFETCH(QRect, rectangleBouton);

    // Shown without afficher, so the label still holds its designed text LabelChaine.
    const std::unique_ptr<QDialog> fenetre = creer(sorte);
    fenetre->show();
    // Sizes, focus and the grab below are read only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));

    QCOMPARE(fenetre->windowTitle(), legende);
    QCOMPARE(fenetre->size(), taille);
    const Qt::WindowFlags drapeaux = fenetre->windowFlags();
    // Only the system menu and the close button are allowed; minimise, maximise and context help
    // must all be off.
    QVERIFY(drapeaux.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(drapeaux.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!drapeaux.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!drapeaux.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!drapeaux.testFlag(Qt::WindowContextHelpButtonHint));

    QLabel* texte = libelle(*fenetre);
    QPushButton* fermer = bouton(*fenetre);
    QVERIFY(texte && fermer);
    QCOMPARE(texte->text(), u"LabelChaine"_s);
    // mapTo gives the label's origin relative to the window, even if it sits inside nested widgets
    // such as the scroll area.
    QCOMPARE(texte->mapTo(fenetre.get(), QPoint(0, 0)), positionLibelle);
    QCOMPARE(fermer->geometry(), rectangleBouton);
    QCOMPARE(fermer->text(), u"&Fermer"_s);
    // The close button must hold the focus as soon as the window shows.
    QCOMPARE(fenetre->focusWidget(), fermer);
    // Both controls must resolve to Tahoma at 11 pixels; QFontInfo reports the family actually
    // matched, not only the one requested.
    for (QWidget* controle : {static_cast<QWidget*>(texte), static_cast<QWidget*>(fermer)}) {
        QCOMPARE(QFontInfo(controle->font()).family(), u"Tahoma"_s);
        QCOMPARE(controle->font().pixelSize(), 11);
    }
    // The button's 16-pixel icon must match the style's standard dialog-close icon; they are
    // compared as images, and the null check keeps two empty images from passing.
    const QImage icone = fermer->icon().pixmap(16).toImage();
    QVERIFY(!icone.isNull());
    QCOMPARE(icone,
             fenetre->style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16).toImage());

    // White where nothing is drawn: beside the text, under the scrolled area, by the button.
    const QImage image = fenetre->grab().toImage();
    // Points are logical and are scaled by the device pixel ratio, so at ratio 2 the point (2, 2)
    // reads pixel (4, 4). For the person window the third point is (3, 142), one pixel above the
    // button's top at 143.
    for (const QPoint point :
         {QPoint(2, 2), QPoint(taille.width() - 3, 40), QPoint(3, rectangleBouton.top() - 1),
          QPoint(3, taille.height() - 3)})
        QCOMPARE(image.pixelColor(point * image.devicePixelRatio()), QColor(Qt::white));
}

void TestFenetresDetail::afficher_data()
{
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<qint32>("ans");
    QTest::addColumn<qint32>("avecNoces");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QString>("affiche");

    // The label shows each \r as \n, while the texte column, compared with the texte property,
    // keeps the \r; the caption is titre exactly, even a lone space or markup.
    QTest::newRow("personne, retours seuls")
        << Sorte::Naissance << u"LEFÈVRE Jérôme"_s << 0 << 0
        << u"Naissance: 12 février 1950\r\rDécès: à Orléans\r\rPère: LEFÈVRE"_s
        << u"LEFÈVRE Jérôme"_s
        << u"Naissance: 12 février 1950\n\nDécès: à Orléans\n\nPère: LEFÈVRE"_s;
    QTest::newRow("personne, texte vide")
        << Sorte::Naissance << u" "_s << 0 << 0 << QString() << u" "_s << QString();
    QTest::newRow("balises montrées telles quelles")
        << Sorte::Naissance << u"<i>X</i>"_s << 0 << 0 << u"Père: <b>DUPONT</b> & fils"_s
        << u"<i>X</i>"_s << u"Père: <b>DUPONT</b> & fils"_s;
    // The marriage caption comes from ans and avecNoces alone: 25 with noces gives the silver
    // caption, 50 the gold one with a trailing space, 90 without noces a plain elapsed time, and 0
    // just Mariage.
    QTest::newRow("mariage, noces")
        << Sorte::Mariage << QString() << 25 << 1
        << u"Mariage: 1984\r\rMari: X\r        naissance: 1960  \r\rEnfants:\r        Y  (1985)"_s
        << u"25 ans de Mariage  Noces d'Argent"_s
        << u"Mariage: 1984\n\nMari: X\n        naissance: 1960  \n\nEnfants:\n        Y  (1985)"_s;
    QTest::newRow("mariage, 50 ans") << Sorte::Mariage << QString() << 50 << 1 << u"Mariage: "_s
                                     << u"50 ans de Mariage  Noces d'Or "_s << u"Mariage: "_s;
    QTest::newRow("mariage, temps écoulé")
        << Sorte::Mariage << QString() << 90 << 0 << QString() << u"Il y a 90 ans"_s << QString();
    QTest::newRow("mariage de l'année")
        << Sorte::Mariage << QString() << 0 << 1 << u"x"_s << u"Mariage"_s << u"x"_s;
}

// The caption is set first, then the label; the label breaks lines where
// the text has carriage returns, the text itself keeps them.
void TestFenetresDetail::afficher()
{
    QFETCH(Sorte, sorte);
    QFETCH(QString, titre);
    QFETCH(qint32, ans);
    QFETCH(qint32, avecNoces);
    QFETCH(QString, texte);
    QFETCH(QString, legende);
    QFETCH(QString, affiche);

    // The label is fetched before afficher so the lambda can read it whenever the caption changes.
    const std::unique_ptr<QDialog> fenetre = creer(sorte);
    QLabel* label = libelle(*fenetre);
    QStringList libellesALaLegende;
    // Records the label text at each caption change; a single LabelChaine entry shows the caption
    // changed exactly once, while the label still had its designed text.
    connect(fenetre.get(), &QWidget::windowTitleChanged, fenetre.get(),
            [&] { libellesALaLegende << label->text(); });

    ::afficher(*fenetre, titre, ans, avecNoces, texte);

    QCOMPARE(fenetre->windowTitle(), legende);
    QCOMPARE(libellesALaLegende, QStringList{u"LabelChaine"_s});
    QCOMPARE(label->text(), affiche);
    // PlainText keeps the markup row from being rendered as rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // The dialog exposes the raw body through its texte property, carriage returns intact.
    QCOMPARE(fenetre->property("texte").toString(), texte);
}

void TestFenetresDetail::fermeture_data()
{
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<bool>("parLeClavier");

    QTest::newRow("personne, clic") << Sorte::Naissance << false;
    QTest::newRow("personne, Alt+F") << Sorte::Naissance << true;
    QTest::newRow("mariage, clic") << Sorte::Mariage << false;
    QTest::newRow("mariage, Alt+F") << Sorte::Mariage << true;
}

// The close button, or its accelerator, ends the modal display.
void TestFenetresDetail::fermeture()
{
    QFETCH(Sorte, sorte);
    QFETCH(bool, parLeClavier);

    // exec() blocks in its own event loop, so the checks run from a zero-delay timer that fires
    // once that loop processes events.
    const std::unique_ptr<QDialog> fenetre = creer(sorte);
    bool montree = false;
    bool fermee = false;
    QTimer::singleShot(0, fenetre.get(), [&] {
        // Read inside the loop: the window must be visible and be the active modal widget at that
        // moment.
        montree = fenetre->isVisible() && QApplication::activeModalWidget() == fenetre.get();
        if (parLeClavier) {
            // Accelerators work in the active window only, and click the
            // button as an animated click: the window closes a moment later.
            fenetre->activateWindow();
            // If activation times out no key is sent, fermee stays false and the test fails
            // instead of hanging.
            if (QTest::qWaitForWindowActive(fenetre.get()))
                QTest::keyClick(fenetre->windowHandle(), Qt::Key_F, Qt::AltModifier);
        } else {
            QTest::mouseClick(bouton(*fenetre), Qt::LeftButton);
        }
        // qWaitFor keeps processing events until its default timeout, which gives the animated
        // click time to close the window.
        fermee = QTest::qWaitFor([&] { return !fenetre->isVisible(); });
        // reject() ends exec() when the window did not close, so the test reaches its QVERIFY
        // instead of blocking forever.
        if (!fermee)
            fenetre->reject();
    });
    fenetre->exec();

    QVERIFY(montree);
    QVERIFY(fermee);
}

void TestFenetresDetail::corpsLisible_data()
{
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("plusLarge");
    QTest::addColumn<bool>("plusHaute");
    QTest::addColumn<bool>("defileEnHauteur");
    QTest::addColumn<bool>("defileEnLargeur");

    // personne has nine lines, counting the blank ones between its five fields, and fits the
    // designed size; villeLongue has as many lines but wider ones, so only the width grows.
    const QString personne = u"Naissance: 14 février 1950 à Saint-Étienne 42000\r\rDécès: 1 "
                             u"février 2009 à Château-Thierry 02400\r\rPère: MARTIN Émile\r\r"
                             u"Mère: BÉRANGER Louise\r\rDernier conjoint: GARÇON Zoé"_s;
    const QString villeLongue =
        u"Naissance: 14 avril 1950 à Saint-Rémy-en-Bouzemont-Saint-Genest-et-Isson 51290\r\r"
        u"Décès: 2 avril 2001 à Saint-Germain-des-Prés-lès-Fontainebleau 77300\r\r"
        u"Père: BOURBON-PARME Charles-Henri-Marie\r\rMère: LEFEBVRE-DESNOUETTES "
        u"Marie-Christine-Eugénie\r\rDernier conjoint: LEFEBVRE Marie-Christine"_s;
    // Builds a marriage body with nombre children, one line each, child n born in 1970 + n; 30
    // children make the window taller without scrolling, and 100 make it scroll.
    const auto enfants = [](int nombre) {
        QString texte = u"Mariage: 21 juin 1985 à Reims 51100\r\rMari: MARTIN Jean\r\rFemme: "
                        u"GARÇON Zoé\r\rEnfants:"_s;
        for (int enfant = 1; enfant <= nombre; ++enfant)
            texte += u"\r        MARTIN Enfant%1  (%2)"_s.arg(enfant).arg(1970 + enfant);
        return texte;
    };

    QTest::newRow("personne, neuf lignes")
        << Sorte::Naissance << personne << false << false << false << false;
    QTest::newRow("personne, neuf lignes et villes longues")
        << Sorte::Naissance << villeLongue << true << false << false << false;
    QTest::newRow("personne, ligne longue")
        << Sorte::Naissance << u"Naissance: "_s + QString(100, u'x') << true << false << false
        << false;
    QTest::newRow("mariage, trente enfants")
        << Sorte::Mariage << enfants(30) << false << true << false << false;
    QTest::newRow("mariage, cent enfants")
        << Sorte::Mariage << enfants(100) << false << true << true << false;
    // 300 accented letters on one line: the width reaches the available area and the body scrolls
    // sideways only.
    QTest::newRow("mariage, description plus large que l'écran")
        << Sorte::Mariage << u"Mariage: 1985\r"_s + QString(300, u'é') << true << false << false
        << true;
}

// A window grows to show its whole body, up to the screen's available area,
// and keeps its designed size when the body fits it; only beyond the screen
// does the body scroll, and its end can then be reached. The close button
// stays centred under the body, at its designed distance from the bottom.
void TestFenetresDetail::corpsLisible()
{
    QFETCH(Sorte, sorte);
    QFETCH(QString, texte);
    QFETCH(bool, plusLarge);
    QFETCH(bool, plusHaute);
    QFETCH(bool, defileEnHauteur);
    QFETCH(bool, defileEnLargeur);

    const std::unique_ptr<QDialog> fenetre = creer(sorte);
    // The designed size and button geometry are captured before afficher can resize the window.
    const QSize dessin = fenetre->size();
    const QRect boutonDessine = bouton(*fenetre)->geometry();
    ::afficher(*fenetre, u"t"_s, 1, 1, texte);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));

    auto* zone = fenetre->findChild<QScrollArea*>();
    QLabel* label = libelle(*fenetre);
    QPushButton* fermer = bouton(*fenetre);
    QVERIFY(zone);
    const QSize taille = fenetre->size();
    QCOMPARE(taille.width() > dessin.width(), plusLarge);
    QCOMPARE(taille.height() > dessin.height(), plusHaute);
    const QSize ecran = fenetre->screen()->availableGeometry().size();
    QVERIFY(taille.width() <= ecran.width() && taille.height() <= ecran.height());
    // The scroll area spans the full width, from the top down to 2 pixels above the button's new
    // top. For the person window (designed height 177, button top 143) grown to 300 pixels high,
    // the expected height is 300 - 177 + 143 - 2 = 264.
    QCOMPARE(zone->geometry(), QRect(0, 0, taille.width(),
                                     taille.height() - dessin.height() + boutonDessine.top() - 2));
    QCOMPARE(fermer->size(), boutonDessine.size());
    // The button keeps its designed distance from the bottom edge, for example 34 pixels in the
    // person window.
    QCOMPARE(taille.height() - fermer->y(), dessin.height() - boutonDessine.y());
    // The button keeps its offset from the exactly centred position, with the same integer halving
    // on both sides. The person window has (334 - 72) / 2 = 131, offset 0; the marriage window has
    // 131 against 133, so an offset of 2 is kept at any width.
    QCOMPARE(fermer->x() - (taille.width() - fermer->width()) / 2,
             boutonDessine.x() - (dessin.width() - boutonDessine.width()) / 2);
    QVERIFY(zone->geometry().bottom() < fermer->geometry().top());
    // The range and the visibility of each bar must agree, so no bar shows when there is nothing
    // to scroll.
    QCOMPARE(zone->verticalScrollBar()->maximum() > 0, defileEnHauteur);
    QCOMPARE(zone->horizontalScrollBar()->maximum() > 0, defileEnLargeur);
    QCOMPARE(zone->verticalScrollBar()->isVisible(), defileEnHauteur);
    QCOMPARE(zone->horizontalScrollBar()->isVisible(), defileEnLargeur);
    // The label is never made smaller than its size hint; any excess goes to the scroll area.
    QVERIFY(label->height() >= label->sizeHint().height());
    QVERIFY(label->width() >= label->sizeHint().width());

    // Scrolling to both maxima and finding the label's bottom-right corner inside the viewport
    // shows that the end of the text can be reached.
    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
    zone->horizontalScrollBar()->setValue(zone->horizontalScrollBar()->maximum());
    const QRect vue = zone->viewport()->rect();
    const QPoint finDuTexte = label->mapTo(zone->viewport(), label->rect().bottomRight());
    QVERIFY2(vue.contains(finDuTexte),
             qPrintable(u"fin du texte en %1,%2 hors de %3×%4"_s.arg(finDuTexte.x())
                            .arg(finDuTexte.y())
                            .arg(vue.width())
                            .arg(vue.height())));
}

void TestFenetresDetail::lecteurDEcran_data()
{
    // Same rows as corpsLisible; lecteurDEcran fetches only the columns it needs.
    corpsLisible_data();
}

// What a screen reader reads of a detail window: the window's text as its
// description, the label's text, the close button by its caption. The body
// is a Tab stop only when it scrolls, for the keys to scroll it, and is then
// named after the window.
void TestFenetresDetail::lecteurDEcran()
{
    QFETCH(Sorte, sorte);
    QFETCH(QString, texte);
    QFETCH(bool, defileEnHauteur);
    QFETCH(bool, defileEnLargeur);

    const std::unique_ptr<QDialog> fenetre = creer(sorte);
    ::afficher(*fenetre, u"MARTIN Jean"_s, 24, 1, texte);
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    auto* zone = fenetre->findChild<QScrollArea*>();
    QVERIFY(zone);
    QLabel* label = libelle(*fenetre);
    const QString lu = label->text();
    // An empty label would make the description and name comparisons below pass without meaning
    // anything.
    QVERIFY(!lu.isEmpty());

    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(fenetre.get());
    QVERIFY(interface);
    QCOMPARE(interface->role(), QAccessible::Dialog);
    QCOMPARE(interface->text(QAccessible::Name), fenetre->windowTitle());
    QCOMPARE(interface->text(QAccessible::Description), lu);
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), lu);
    QAccessibleInterface* fermer = QAccessible::queryAccessibleInterface(bouton(*fenetre));
    QCOMPARE(fermer->role(), QAccessible::Button);
    // The accessible name carries no & from the &Fermer caption.
    QCOMPARE(fermer->text(QAccessible::Name), u"Fermer"_s);

    const bool defile = defileEnHauteur || defileEnLargeur;
    QList<QWidget*> arrets;
    QWidget* widget = fenetre.get();
    // Goes once round the focus chain, from the window back to itself, and keeps each widget that
    // takes Tab focus, has no focus proxy, is visible and belongs to this window.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
            widget->isVisible() && widget->window() == fenetre.get())
            arrets << widget;
        widget = widget->nextInFocusChain();
    } while (widget != fenetre.get());
    QCOMPARE(arrets.contains(zone), defile);
    QVERIFY(arrets.contains(bouton(*fenetre)));
    // The close button is the only stop when nothing scrolls; the scroll area is the second one
    // when anything does.
    QCOMPARE(arrets.size(), defile ? 2 : 1);
    for (QWidget* arret : arrets) {
        const QString nom = QAccessible::queryAccessibleInterface(arret)->text(QAccessible::Name);
        // Each stop must have a non-empty accessible name; its object name identifies it in the
        // failure message.
        QVERIFY2(!nom.isEmpty(), qPrintable(arret->objectName()));
    }
    if (defile)
        QCOMPARE(QAccessible::queryAccessibleInterface(zone)->text(QAccessible::Name),
                 fenetre->windowTitle());
}

// Generates main with a QApplication, which the widgets need.
QTEST_MAIN(TestFenetresDetail)
#include "tst_fenetresdetail.moc"
