#include "tests/ui/BancFenetre.h"
#include "ui/ChampFichier.h"
#include "ui/GrilleAnniversaires.h"
#include "ui/Polices.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

enum class Relation { Voisin, Contenant };

// The widest text each control is given: the longest date of the top strip,
// the widest value of the spin edit.
const QDate kJourLePlusLong(2009, 9, 30); // mercredi 30 septembre 2009
const QString kLimiteLaPlusLarge = u"1000"_s;

QRect cadreDans(const QWidget& widget, const QWidget& fenetre)
{
    return QRect(widget.mapTo(&fenetre, QPoint(0, 0)), widget.size());
}

QString taille(const QSize& s)
{
    return u"%1×%2"_s.arg(s.width()).arg(s.height());
}

QString cadre(const QRect& r)
{
    return u"(%1,%2 %3)"_s.arg(r.x()).arg(r.y()).arg(taille(r.size()));
}

// What the control's own text needs, against what it has; empty when it
// fits. Each kind is measured as its style draws it.
QString texteQuiDeborde(const QWidget& widget)
{
    const auto deborde = [](const QSize& besoin, const QSize& place) {
        return besoin.width() > place.width() || besoin.height() > place.height()
                   ? u"besoin %1, place %2"_s.arg(taille(besoin), taille(place))
                   : QString();
    };
    // A text field shows a line of its font, and the widest value it is given.
    const auto ligne = [&](const QLineEdit& edition, const QString& texte) {
        const QFontMetrics mesure = edition.fontMetrics();
        const QMargins marges = edition.textMargins();
        const QSize besoin(texte.isEmpty() ? 0 : mesure.horizontalAdvance(texte) + 4,
                           mesure.height() + marges.top() + marges.bottom());
        return deborde(besoin, edition.size());
    };
    if (const auto* etiquette = qobject_cast<const QLabel*>(&widget)) {
        if (etiquette->wordWrap())
            return deborde({etiquette->width(), etiquette->heightForWidth(etiquette->width())},
                           etiquette->size());
        return deborde(etiquette->sizeHint(), etiquette->size());
    }
    if (const auto* bouton = qobject_cast<const QAbstractButton*>(&widget))
        return deborde(bouton->sizeHint(), bouton->size());
    if (const auto* groupe = qobject_cast<const QGroupBox*>(&widget))
        return deborde(groupe->minimumSizeHint(), groupe->size());
    if (const auto* boite = qobject_cast<const QComboBox*>(&widget)) {
        const QString erreur = ligne(*boite->lineEdit(), QString());
        // The month selector's fixed items: the widest beside the arrow.
        if (erreur.isEmpty() && boite->objectName() == u"ComboBoxMois"_s)
            return deborde({boite->sizeHint().width(), 0}, boite->size());
        return erreur;
    }
    if (const auto* champ = qobject_cast<const ChampFichier*>(&widget))
        return ligne(*champ->edition(), QString());
    if (const auto* spin = qobject_cast<const SpinEdit*>(&widget))
        return ligne(*spin->findChild<QLineEdit*>(), kLimiteLaPlusLarge);
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Relation)

// The main window's texts in their designed places, with the font the
// program draws them with: each control's text fits it, and no control
// overlaps its neighbour or leaves its container. CTest runs it with Wine's
// Tahoma and with the stand-in font, each at the scale factors 1 and 1.5
// (96 and 144 DPI).
class TestAjustementTextes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void controles_data();
    void controles();
    void titresDeColonnes_data();
    void titresDeColonnes();
    void onglets();

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
    std::unique_ptr<TFMain> m_fenetre;
};

void TestAjustementTextes::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (qEnvironmentVariableIsSet("CALENDRINO_TEST_SANS_TAHOMA")) {
        QVERIFY(!QFontDatabase::hasFamily(u"Tahoma"_s));
        QVERIFY(QFontInfo(policeTahoma(false)).family() != u"Tahoma"_s);
    } else {
        QVERIFY(chargerTahoma());
        QCOMPARE(QFontInfo(policeTahoma(false)).family(), u"Tahoma"_s);
        QVERIFY(QFontInfo(policeTahoma(true)).bold());
    }
    qInfo("police %s, échelle %s", qPrintable(QFontInfo(policeTahoma(false)).family()),
          qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s)));
}

// No settings: the start-up stops at the parameters page with its prompt,
// the grids show their titles.
void TestAjustementTextes::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
    m_banc->maintenant = QDateTime(kJourLePlusLong, QTime(9, 0));
    m_fenetre = m_banc->ouvrir();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    CONTROLES(c, *m_fenetre);
    QVERIFY(c.Cejour->text().contains(u"mercredi 30 septembre 2009"_s));
}

void TestAjustementTextes::cleanup()
{
    m_fenetre.reset();
    m_banc.reset();
    m_dossier.reset();
}

void TestAjustementTextes::controles_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("autre");
    QTest::addColumn<Relation>("relation");

    const auto voisin = [](const char* a, const char* b) {
        QTest::addRow("%s, %s", a, b)
            << QString::fromLatin1(a) << QString::fromLatin1(b) << Relation::Voisin;
    };
    const auto dans = [](const char* a, const char* b) {
        QTest::addRow("%s dans %s", a, b)
            << QString::fromLatin1(a) << QString::fromLatin1(b) << Relation::Contenant;
    };
    // The top strip.
    voisin("Cejour", "Label1");
    voisin("Label1", "ComboBoxMois");
    voisin("ComboBoxMois", "PageControl1");
    for (const char* haut : {"Cejour", "Label1", "ComboBoxMois", "PageControl1"})
        dans(haut, "FMain");
    // The anniversaries page.
    voisin("dbGridNaissances", "dbGridMariages");
    voisin("dbGridMariages", "dbGridDeces");
    for (const char* grille : {"dbGridNaissances", "dbGridMariages", "dbGridDeces"})
        dans(grille, "TabSheetAnniversaires");
    // The parameters page, from top to bottom.
    voisin("LabelVersion", "CheckBoxOuvertureSession");
    voisin("CheckBoxOuvertureSession", "FileNameBase");
    voisin("CheckBoxOuvertureSession", "Label2");
    voisin("Label2", "FileNameBase");
    voisin("FileNameBase", "BoutonBase");
    voisin("BoutonBase", "ComboBoxDossier");
    voisin("Label2", "Label3");
    voisin("Label3", "ComboBoxDossier");
    voisin("ComboBoxDossier", "ParamNaissances");
    voisin("ParamNaissances", "ParamMariages");
    voisin("ParamMariages", "GroupBox1");
    voisin("GroupBox1", "BoutonAnnuler");
    voisin("GroupBox1", "BoutonEnregistrer");
    voisin("BoutonAnnuler", "BoutonEnregistrer");
    for (const char* controle :
         {"LabelVersion", "CheckBoxOuvertureSession", "Label2", "FileNameBase", "BoutonBase",
          "Label3", "ComboBoxDossier", "ParamNaissances", "ParamMariages", "GroupBox1",
          "BoutonAnnuler", "BoutonEnregistrer"})
        dans(controle, "TabSheetParametres");
    // The deaths group, under its title.
    voisin("Label6", "DecesDepuis");
    voisin("DecesDepuis", "Label7");
    for (const char* controle : {"Label6", "DecesDepuis", "Label7"}) {
        voisin(controle, "GroupBox1:titre");
        dans(controle, "GroupBox1");
    }
    // The radio buttons, one under the other, under their group's title.
    for (const char* groupe : {"ParamNaissances", "ParamMariages"}) {
        const QByteArray premier = QByteArray(groupe) + "/element0";
        const QByteArray second = QByteArray(groupe) + "/element1";
        const QByteArray titre = QByteArray(groupe) + ":titre";
        voisin(premier.constData(), second.constData());
        for (const QByteArray& bouton : {premier, second}) {
            voisin(bouton.constData(), titre.constData());
            dans(bouton.constData(), groupe);
        }
    }
}

// Each control's text fits it; it overlaps neither its neighbour (a control,
// or the title of a group) nor leaves its container.
void TestAjustementTextes::controles()
{
    QFETCH(QString, controle);
    QFETCH(QString, autre);
    QFETCH(Relation, relation);

    // "Groupe/bouton" is a child of a control; "Groupe:titre" the title of a
    // group box as its style draws it.
    const auto trouver = [this](const QString& nom) -> QWidget* {
        const QString chemin = nom.section(u':', 0, 0);
        if (chemin == u"FMain"_s)
            return m_fenetre.get();
        QWidget* widget = m_fenetre.get();
        for (const QString& morceau : chemin.split(u'/')) {
            widget = widget->findChild<QWidget*>(morceau);
            if (!widget)
                return nullptr;
        }
        return widget;
    };
    const auto rectangle = [this](const QString& nom, QWidget& widget) {
        if (&widget == m_fenetre.get())
            return m_fenetre->rect();
        if (!nom.endsWith(u":titre"_s))
            return cadreDans(widget, *m_fenetre);
        auto& groupe = static_cast<QGroupBox&>(widget);
        QStyleOptionGroupBox option;
        option.initFrom(&groupe);
        option.text = groupe.title();
        option.textAlignment = groupe.alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect titre = groupe.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, &groupe);
        return titre.translated(groupe.mapTo(m_fenetre.get(), QPoint(0, 0)));
    };

    QWidget* a = trouver(controle);
    QWidget* b = trouver(autre);
    QVERIFY2(a, qPrintable(controle));
    QVERIFY2(b, qPrintable(autre));
    QVERIFY(a != m_fenetre.get());
    // A page is laid out when it is the one shown.
    CONTROLES(c, *m_fenetre);
    for (QWidget* page : {c.TabSheetAnniversaires, c.TabSheetParametres}) {
        if (page->isAncestorOf(a))
            c.PageControl1->setCurrentWidget(page);
    }

    const QString deborde = texteQuiDeborde(*a);
    QVERIFY2(deborde.isEmpty(), qPrintable(controle + u" : "_s + deborde));

    const QRect ra = rectangle(controle, *a);
    const QRect rb = rectangle(autre, *b);
    if (relation == Relation::Voisin) {
        QVERIFY2(!ra.intersects(rb),
                 qPrintable(u"%1 %2 chevauche %3 %4"_s.arg(controle, cadre(ra), autre, cadre(rb))));
    } else {
        QVERIFY2(rb.contains(ra),
                 qPrintable(u"%1 %2 sort de %3 %4"_s.arg(controle, cadre(ra), autre, cadre(rb))));
    }
}

void TestAjustementTextes::titresDeColonnes_data()
{
    QTest::addColumn<QString>("grille");
    QTest::newRow("naissances") << u"dbGridNaissances"_s;
    QTest::newRow("mariages") << u"dbGridMariages"_s;
    QTest::newRow("décès") << u"dbGridDeces"_s;
}

// Every column title, bold, fits between the margins its style keeps in the
// designed width of its column.
void TestAjustementTextes::titresDeColonnes()
{
    QFETCH(QString, grille);
    auto* vue = m_fenetre->findChild<GrilleAnniversaires*>(grille);
    QVERIFY(vue);
    QHeaderView* entete = vue->horizontalHeader();
    QVERIFY(entete->font().bold());
    const QFontMetrics mesure(entete->font());
    for (int colonne = 0; colonne < entete->count(); ++colonne) {
        QStyleOptionHeader option;
        option.initFrom(entete);
        option.rect = QRect(0, 0, entete->sectionSize(colonne), entete->height());
        option.text = vue->model()->headerData(colonne, Qt::Horizontal).toString();
        option.section = colonne;
        const QRect libelle =
            entete->style()->subElementRect(QStyle::SE_HeaderLabel, &option, entete);
        const QRect texte = mesure.boundingRect(option.text);
        QVERIFY2(mesure.horizontalAdvance(option.text) <= libelle.width() &&
                     texte.height() <= entete->height(),
                 qPrintable(u"« %1 » : %2 pixels dans %3"_s.arg(option.text)
                                .arg(mesure.horizontalAdvance(option.text))
                                .arg(libelle.width())));
    }
}

// The page tabs show their captions whole.
void TestAjustementTextes::onglets()
{
    CONTROLES(c, *m_fenetre);
    QTabBar* barre = c.PageControl1->tabBar();
    QVERIFY(barre->font().bold());
    for (int onglet = 0; onglet < barre->count(); ++onglet) {
        const QString texte = barre->tabText(onglet);
        QVERIFY2(barre->tabRect(onglet).width() >=
                     barre->fontMetrics().horizontalAdvance(texte) +
                         barre->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barre),
                 qPrintable(texte));
        QVERIFY(c.PageControl1->rect().contains(barre->geometry()));
    }
}

QTEST_MAIN(TestAjustementTextes)
#include "tst_ajustementtextes.moc"
