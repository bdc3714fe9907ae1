/*
 * Checks the main window as BancFenetre opens it with a settings file path in a fresh temporary
 * directory, so the start-up finds no settings, with Tahoma loaded once for the whole case. Each
 * test function gets a new directory, bench and window, shown and exposed in init and destroyed in
 * cleanup, the window first. The tests reach controls by object name, through findChild or the
 * CONTROLES macro, and check the caption, size, flags and centring; each named control's place and
 * caption; items and ranges; fonts and pictures; the Tab order of the parameters page; and what
 * shows after a start-up without a database.
 */
#include "tests/ui/BancFenetre.h"
#include "ui/ChampFichier.h"
#include "ui/GrilleAnniversaires.h"
#include "ui/GroupeRadio.h"
#include "ui/Images.h"
#include "ui/Polices.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace calendrino;
using namespace Qt::Literals::StringLiterals;

namespace {

// The named controls of the parameters page that take the focus by Tab, as
// they read on the page: from top to bottom, then from left to right.
const QStringList kArretsParametres{u"CheckBoxOuvertureSession"_s,
                                    u"FileNameBase"_s,
                                    u"parcourir"_s,
                                    u"BoutonBase"_s,
                                    u"ComboBoxDossier"_s,
                                    u"ParamNaissances"_s,
                                    u"ParamMariages"_s,
                                    u"DecesDepuis"_s,
                                    u"BoutonAnnuler"_s,
                                    u"BoutonEnregistrer"_s};

// The named control that `widget` is, or is part of.
QString controle(const QWidget* widget)
{
    // Climbs from widget through its parents to the nearest one named in kArretsParametres, so a
    // child part counts as the control it belongs to.
    for (; widget; widget = widget->parentWidget()) {
        if (kArretsParametres.contains(widget->objectName()))
            return widget->objectName();
    }
    // A null widget, or one under no named control, gives an empty name, which ordreDeTabulation
    // never counts as a stop.
    return {};
}

} // namespace

// The main window's layout: what it shows and where, before any database
// (the start-up here finds no settings and stops at the parameters page).
class TestDispositionPrincipale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fenetre();
    void controles_data();
    void controles();
    void elements();
    void policesEtImages();
    void ordreDeTabulation();
    void apresUnDemarrageSansBase();

private:
    // Remade for each test function so that no settings written by one function reach the next.
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
    std::unique_ptr<TFMain> m_fenetre;
};

void TestDispositionPrincipale::initTestCase()
{
    // policesEtImages compares the resolved family with Tahoma, which needs the font loaded first.
    QVERIFY(chargerTahoma());
}

void TestDispositionPrincipale::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    // The directory is new, so the settings file does not exist yet when the bench gets its path.
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
    m_fenetre = m_banc->ouvrir();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
}

void TestDispositionPrincipale::cleanup()
{
    m_fenetre.reset();
    m_banc.reset();
    m_dossier.reset();
}

// Caption, client area, close box only, centred on the screen, the focus
// first on the month selector.
void TestDispositionPrincipale::fenetre()
{
    QCOMPARE(m_fenetre->windowTitle(), u"Calendrino : Anniversaires dans un dossier"_s);
    // The client size; the centring below is measured on the frame, title bar included.
    QCOMPARE(m_fenetre->size(), QSize(408, 558));
    const Qt::WindowFlags drapeaux = m_fenetre->windowFlags();
    QVERIFY(drapeaux & Qt::WindowCloseButtonHint);
    QVERIFY(drapeaux & Qt::WindowSystemMenuHint);
    QVERIFY(!(drapeaux & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(drapeaux & Qt::WindowMaximizeButtonHint));
    const QPoint ecart =
        m_fenetre->frameGeometry().center() - m_fenetre->screen()->availableGeometry().center();
    // The frame's centre may be at most one pixel off the available area's centre, x and y added,
    // to allow for halving odd sizes.
    QVERIFY2(ecart.manhattanLength() <= 1, qPrintable(u"%1,%2"_s.arg(ecart.x()).arg(ecart.y())));
    CONTROLES(c, *m_fenetre);
    // The combo box is editable, so the focus may be on its line edit rather than on the box
    // itself.
    QVERIFY(c.ComboBoxMois->isAncestorOf(m_fenetre->focusWidget()) ||
            m_fenetre->focusWidget() == c.ComboBoxMois);
}

void TestDispositionPrincipale::controles_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QRect>("cadre"); // a width or height of 0: sized to its text
    QTest::addColumn<QByteArray>("propriete");
    QTest::addColumn<QString>("texte");

    // The control's name is both the row's tag and its nom column.
    const auto ligne = [](const char* nom, QRect cadre, const char* propriete, QString texte) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << cadre << QByteArray(propriete)
                           << std::move(texte);
    };
    // Width and height 0: Cejour is sized to its text, and an empty property means no caption is
    // checked.
    ligne("Cejour", {8, 3, 0, 0}, "", {});
    ligne("Label1", {269, 6, 0, 0}, "text", u"Mois:"_s);
    ligne("ComboBoxMois", {301, 3, 100, 21}, "", {});
    // pos() is relative to the parent, so the small values of the grids or of Label6 are places
    // inside a page or a group, not in the window.
    ligne("PageControl1", {0, 25, 405, 529}, "", {});
    ligne("dbGridNaissances", {1, 6, 390, 167}, "", {});
    ligne("dbGridMariages", {1, 178, 390, 149}, "", {});
    ligne("dbGridDeces", {1, 331, 390, 167}, "", {});
    // A fixed width of 397 with a free height: the wrapped text sets the height.
    ligne("LabelVersion", {0, 0, 397, 0}, "", {});
    ligne("CheckBoxOuvertureSession", {47, 108, 250, 20}, "text",
          u"Lancer Calendrino à l'ouverture de session"_s);
    ligne("Label2", {7, 137, 0, 0}, "text", u"Base"_s);
    ligne("FileNameBase", {47, 133, 304, 23}, "", {});
    ligne("BoutonBase", {142, 162, 99, 30}, "text", u"Connecter"_s);
    ligne("Label3", {1, 200, 0, 0}, "text", u"Dossier"_s);
    ligne("ComboBoxDossier", {49, 197, 325, 21}, "", {});
    // Group controls show their caption through the title property, not text.
    ligne("ParamNaissances", {49, 225, 150, 70}, "title", u"Sélection des naissances"_s);
    ligne("ParamMariages", {49, 304, 150, 70}, "title", u"Sélection des mariages"_s);
    ligne("GroupBox1", {47, 380, 288, 68}, "title", u"Sélection des décès"_s);
    // Three pixels left of its designed place, so that its colon is not
    // under the spin edit.
    ligne("Label6", {3, 19, 0, 0}, "text", u"Décédés depuis moins de :"_s);
    ligne("DecesDepuis", {134, 13, 50, 20}, "", {});
    ligne("Label7", {190, 19, 0, 0}, "text", u"ans (0 pour tous)"_s);
    ligne("BoutonAnnuler", {75, 460, 99, 30}, "text", u"Annuler"_s);
    ligne("BoutonEnregistrer", {203, 460, 99, 30}, "text", u"Enregistrer"_s);
}

// Each control at its place in its parent, with its caption.
void TestDispositionPrincipale::controles()
{
    QFETCH(QString, nom);
    QFETCH(QRect, cadre);
    QFETCH(QByteArray, propriete);
    QFETCH(QString, texte);

    auto* widget = m_fenetre->findChild<QWidget*>(nom);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), cadre.topLeft());
    // A zero width or height in the data leaves that side unchecked.
    if (cadre.width() > 0)
        QCOMPARE(widget->width(), cadre.width());
    if (cadre.height() > 0)
        QCOMPARE(widget->height(), cadre.height());
    // A label with a free width must at least be as wide as its size hint, so its caption is not
    // clipped.
    if (auto* etiquette = qobject_cast<QLabel*>(widget); etiquette && cadre.width() == 0)
        QVERIFY(etiquette->width() >= etiquette->sizeHint().width());
    // An empty property name means the control has no caption to compare.
    if (!propriete.isEmpty())
        QCOMPARE(widget->property(propriete.constData()).toString(), texte);
}

// Items of the selectors, pages, radio groups; the spin edit's range.
void TestDispositionPrincipale::elements()
{
    CONTROLES(c, *m_fenetre);
    // Qualified with :: because the member function elements hides the helper of the same name.
    QCOMPARE(::elements(*c.ComboBoxMois),
             (QStringList{u"Janvier"_s, u"Février"_s, u"Mars"_s, u"Avril"_s, u"Mai"_s, u"Juin"_s,
                          u"Juillet"_s, u"Août"_s, u"Septembre"_s, u"Octobre"_s, u"Novembre"_s,
                          u"Décembre"_s}));
    for (QComboBox* boite : {c.ComboBoxMois, c.ComboBoxDossier}) {
        QVERIFY(boite->isEditable());
        // Qt gives an editable combo box a completer by default, so a null one here shows it was
        // removed.
        QCOMPARE(boite->completer(), nullptr);
    }
    QCOMPARE(c.PageControl1->count(), 2);
    QCOMPARE(c.PageControl1->widget(0), c.TabSheetAnniversaires);
    QCOMPARE(c.PageControl1->tabText(0), u"Anniversaires"_s);
    QCOMPARE(c.PageControl1->tabText(1), u"Paramètres"_s);
    for (GroupeRadio* groupe : {c.ParamNaissances, c.ParamMariages}) {
        const QList<QRadioButton*> boutons = groupe->findChildren<QRadioButton*>();
        QCOMPARE(boutons.size(), 2);
        QCOMPARE(boutons.at(0)->text(), u"Seulement les vivants"_s);
        QCOMPARE(boutons.at(1)->text(), u"Tous les individus"_s);
        // The first button, the default choice, sits above the second.
        QVERIFY(boutons.at(0)->y() < boutons.at(1)->y());
        QCOMPARE(groupe->itemIndex(), 0);
    }
    // -1 clears the choice: no radio button may stay checked.
    c.ParamNaissances->setItemIndex(-1);
    QCOMPARE(c.ParamNaissances->itemIndex(), -1);
    for (QRadioButton* bouton : c.ParamNaissances->findChildren<QRadioButton*>())
        QVERIFY(!bouton->isChecked());

    // The range is 0 to 1000: 1500 is clamped to 1000, a step up from 1000 stays there, and from 1
    // two steps down stop at 0.
    c.DecesDepuis->setValue(1500);
    QCOMPARE(c.DecesDepuis->value(), 1000);
    c.DecesDepuis->stepBy(1);
    QCOMPARE(c.DecesDepuis->value(), 1000);
    c.DecesDepuis->setValue(1);
    c.DecesDepuis->stepBy(-1);
    QCOMPARE(c.DecesDepuis->value(), 0);
    c.DecesDepuis->stepBy(-1);
    QCOMPARE(c.DecesDepuis->value(), 0);
}

// Bold page tabs and field captions, plain texts elsewhere; the white date
// label; the about text on the full width; the pictures of the buttons.
void TestDispositionPrincipale::policesEtImages()
{
    CONTROLES(c, *m_fenetre);
    // Each widget with whether its font must be bold.
    const QList<std::pair<QWidget*, bool>> gras{{c.PageControl1, true},
                                                {m_fenetre->findChild<QLabel*>(u"Label2"_s), true},
                                                {m_fenetre->findChild<QLabel*>(u"Label3"_s), true},
                                                {c.LabelVersion, false},
                                                {c.BoutonBase, false},
                                                {c.ComboBoxDossier, false},
                                                {c.ParamNaissances, false},
                                                {c.dbGridNaissances, false}};
    for (const auto& [widget, estGras] : gras) {
        QVERIFY(widget);
        QCOMPARE(widget->font().bold(), estGras);
        // A pixel size of 11 shows the size was set in pixels; a font set in points gives -1 here.
        QCOMPARE(widget->font().pixelSize(), 11);
        // QFontInfo gives the family actually matched, so this fails if another family stands in
        // for Tahoma.
        QCOMPARE(QFontInfo(widget->font()).family(), u"Tahoma"_s);
    }
    // The controls above the pages, outside the tab widget, all in plain Tahoma.
    for (QWidget* hautDeFenetre : std::initializer_list<QWidget*>{
             c.Cejour, m_fenetre->findChild<QLabel*>(u"Label1"_s), c.ComboBoxMois}) {
        QCOMPARE(QFontInfo(hautDeFenetre->font()).family(), u"Tahoma"_s);
        QCOMPARE(hautDeFenetre->font().pixelSize(), 11);
        QVERIFY(!hautDeFenetre->font().bold());
    }

    // The white background shows only because the label fills it.
    QVERIFY(c.Cejour->autoFillBackground());
    QCOMPARE(c.Cejour->palette().color(c.Cejour->backgroundRole()), QColor(Qt::white));
    QVERIFY(c.LabelVersion->wordWrap());
    QCOMPARE(c.LabelVersion->width(), 397);
    // The height must hold the text as wrapped at 397 pixels.
    QVERIFY(c.LabelVersion->height() >= c.LabelVersion->heightForWidth(397));

    // Right-to-left puts the picture on the button's right; Annuler keeps it on the left.
    const QList<std::tuple<QPushButton*, QSize, Qt::LayoutDirection>> boutons{
        {c.BoutonBase, QSize(8, 14), Qt::RightToLeft},
        {c.BoutonEnregistrer, QSize(14, 14), Qt::RightToLeft},
        {c.BoutonAnnuler, QSize(14, 14), Qt::LeftToRight}};
    for (const auto& [bouton, taille, sens] : boutons) {
        // The icon's first size matches the button's icon size, so the picture is drawn at its own
        // size.
        QCOMPARE(bouton->icon().availableSizes().value(0), taille);
        QCOMPARE(bouton->iconSize(), taille);
        QCOMPARE(bouton->layoutDirection(), sens);
    }
    // The program's icon in the sizes rendered from its drawing.
    QCOMPARE(iconeProgramme().availableSizes(),
             (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    QToolButton* parcourir = c.FileNameBase->bouton();
    QCOMPARE(parcourir->width(), 23);
    // geometry().right() is x plus width minus 1, so the 23-pixel button ends on the field's last
    // pixel column.
    QCOMPARE(parcourir->geometry().right(), c.FileNameBase->width() - 1);
}

// The log-on box, the path and its browse button, "Connecter", dossier,
// births, marriages, deaths limit, "Annuler", "Enregistrer": the page's
// order on the screen, each control below or right of the one before.
void TestDispositionPrincipale::ordreDeTabulation()
{
    CONTROLES(c, *m_fenetre);
    QWidget* premier = c.CheckBoxOuvertureSession;
    QStringList ordre;
    QList<QPoint> places;
    // Walks the whole focus chain once, from the check box round to it.
    QWidget* widget = premier;
    do {
        const QString nom = controle(widget);
        // A stop takes Tab focus, has no focus proxy and lies inside a named control.
        const bool arret = (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                           !widget->focusProxy() && !nom.isEmpty();
        // Consecutive stops within the same control count once; a control reached again later
        // would be added twice and fail the comparison.
        if (arret && (ordre.isEmpty() || ordre.last() != nom)) {
            ordre << nom;
            auto* place = m_fenetre->findChild<QWidget*>(nom);
            QVERIFY2(place, qPrintable(nom));
            // Places are mapped to the parameters page so that controls in different parents can
            // be compared.
            places << place->mapTo(c.TabSheetParametres, QPoint());
        }
        widget = widget->nextInFocusChain();
    } while (widget != premier);
    QCOMPARE(ordre, kArretsParametres);
    for (qsizetype i = 1; i < places.size(); ++i) {
        const QPoint avant = places.at(i - 1);
        const QPoint apres = places.at(i);
        // Reading order: lower, or on the same line and further right; BoutonAnnuler and
        // BoutonEnregistrer share y 460 in the data, so they pass on x, 75 before 203.
        QVERIFY2(apres.y() > avant.y() || (apres.y() == avant.y() && apres.x() > avant.x()),
                 qPrintable(ordre.at(i)));
    }
    QToolButton* parcourir = c.FileNameBase->bouton();
    QCOMPARE(parcourir->toolTip(), u"Parcourir…"_s);
    // The tooltip and the accessible name give the browse button the same words.
    QCOMPARE(parcourir->accessibleName(), u"Parcourir…"_s);
}

// The start-up found no database: the month selector shows no month, and
// the Base field shows its prompt from its beginning.
void TestDispositionPrincipale::apresUnDemarrageSansBase()
{
    CONTROLES(c, *m_fenetre);
    // Without a database the start-up stays on the parameters page.
    QCOMPARE(c.PageControl1->currentWidget(), c.TabSheetParametres);
    // Editable yet showing no month: no index and no text.
    QCOMPARE(c.ComboBoxMois->currentIndex(), -1);
    QCOMPARE(c.ComboBoxMois->currentText(), QString());

    QLineEdit* edition = c.FileNameBase->edition();
    QCOMPARE(edition->text(), kInvite);
    QCOMPARE(edition->cursorPosition(), 0);
    // The cursor rectangle's left edge under 4 pixels means the text shows from its start, not
    // scrolled to its end.
    QVERIFY(edition->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 4);
    // A path longer than the field, put in from code, shows its beginning too.
    const QString chemin = u"/home/marie/"_s + QString(60, u'g') + u"/FAMILLE.FDB"_s;
    c.FileNameBase->setText(chemin);
    // Makes sure the path really is wider than the field, so the check below means something.
    QVERIFY(edition->fontMetrics().horizontalAdvance(chemin) > edition->width());
    QCOMPARE(edition->cursorPosition(), 0);
    QVERIFY(edition->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 4);
}

QTEST_MAIN(TestDispositionPrincipale)
#include "tst_dispositionprincipale.moc"
