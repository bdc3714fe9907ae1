#include "tests/support/BaseDeTest.h"
#include "tests/ui/BancFenetre.h"
#include "ui/ChampFichier.h"
#include "ui/GrilleAnniversaires.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace calendrino;

namespace {

QAccessibleInterface* interfaceDe(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The texts of the labels that name `interface` (the Label relation).
QStringList etiquettes(QAccessibleInterface* interface)
{
    QStringList textes;
    for (const auto& [etiquette, relation] : interface->relations(QAccessible::Label))
        textes << etiquette->text(QAccessible::Name);
    return textes;
}

// What a screen reader calls a control: a combo box is named by its label
// on this platform (its accessible name is its current text), every other
// control by its own name.
QString nomEntendu(QWidget* widget)
{
    QAccessibleInterface* interface = interfaceDe(widget);
    if (qobject_cast<QComboBox*>(widget))
        return etiquettes(interface).join(u' ');
    return interface->text(QAccessible::Name);
}

// Calls `visiter` on `interface` and every interface below it, with the
// nearest widget that each belongs to.
void parcourir(QAccessibleInterface* interface, QWidget* proprietaire,
               const std::function<void(QAccessibleInterface*, QWidget*)>& visiter)
{
    if (auto* widget = qobject_cast<QWidget*>(interface->object()))
        proprietaire = widget;
    visiter(interface, proprietaire);
    for (int i = 0; i < interface->childCount(); ++i) {
        if (QAccessibleInterface* enfant = interface->child(i))
            parcourir(enfant, proprietaire, visiter);
    }
}

} // namespace

// What a screen reader finds in the main window through Qt's accessibility
// interface, on the family database on 9 February 2009.
class TestAccessibilite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void noms_data();
    void noms();
    void arretsNommes_data();
    void arretsNommes();
    void unSeulFocus_data();
    void unSeulFocus();

private:
    QTemporaryDir m_bases;
    QString m_base;
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<BancFenetre> m_banc;
    std::unique_ptr<TFMain> m_fenetre;
};

void TestAccessibilite::initTestCase()
{
    QVERIFY(m_bases.isValid());
    m_base = m_bases.filePath(u"famille.fdb"_s);
    CREER_BASE(m_base, {u"famille.sql"_s});
}

void TestAccessibilite::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_banc = std::make_unique<BancFenetre>(m_dossier->filePath(u"registre.reg"_s));
    m_banc->enregistrer(parametres(m_base));
    m_fenetre = m_banc->ouvrir();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
    QCOMPARE(m_banc->vu.erreurs, QStringList());
}

void TestAccessibilite::cleanup()
{
    m_fenetre.reset();
    m_banc.reset();
    m_dossier.reset();
}

void TestAccessibilite::noms_data()
{
    QTest::addColumn<QString>("controle"); // a child's name after a slash
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("etiquette"); // the label that names it, if any

    QTest::newRow("naissances") << u"dbGridNaissances"_s << int(QAccessible::Table)
                                << u"Naissances"_s << QString();
    QTest::newRow("mariages") << u"dbGridMariages"_s << int(QAccessible::Table) << u"Mariages"_s
                              << QString();
    QTest::newRow("décès") << u"dbGridDeces"_s << int(QAccessible::Table) << u"Décès"_s
                           << QString();
    QTest::newRow("pages") << u"PageControl1"_s << int(QAccessible::Client) << u"Pages"_s
                           << QString();
    QTest::newRow("mois") << u"ComboBoxMois"_s << int(QAccessible::ComboBox) << u"Février"_s
                          << u"Mois:"_s;
    QTest::newRow("dossier") << u"ComboBoxDossier"_s << int(QAccessible::ComboBox)
                             << u"1 , Famille"_s << u"Dossier"_s;
    QTest::newRow("texte du mois") << u"ComboBoxMois/EditionMois"_s
                                   << int(QAccessible::EditableText) << u"Mois"_s << QString();
    QTest::newRow("texte du dossier")
        << u"ComboBoxDossier/EditionDossier"_s << int(QAccessible::EditableText) << u"Dossier"_s
        << QString();
    QTest::newRow("base") << u"FileNameBase/edition"_s << int(QAccessible::EditableText)
                          << u"Base"_s << QString();
    QTest::newRow("parcourir") << u"FileNameBase/parcourir"_s << int(QAccessible::Button)
                               << u"Parcourir…"_s << QString();
    QTest::newRow("limite des décès")
        << u"DecesDepuis"_s << int(QAccessible::SpinBox) << u"Décédés depuis moins de :"_s
        << u"Décédés depuis moins de :"_s;
}

// Each control's role and name, and the label tied to it.
void TestAccessibilite::noms()
{
    QFETCH(QString, controle);
    QFETCH(int, role);
    QFETCH(QString, nom);
    QFETCH(QString, etiquette);

    QWidget* widget = m_fenetre.get();
    for (const QString& partie : controle.split(u'/')) {
        widget = widget->findChild<QWidget*>(partie);
        QVERIFY2(widget, qPrintable(partie));
    }
    QAccessibleInterface* interface = interfaceDe(widget);
    QVERIFY(interface);
    QCOMPARE(interface->role(), QAccessible::Role(role));
    QCOMPARE(interface->text(QAccessible::Name), nom);
    if (!etiquette.isEmpty())
        // Then, for a control in a group box, the box's title.
        QVERIFY2(etiquettes(interface).value(0) == etiquette,
                 qPrintable(etiquettes(interface).join(u" | "_s)));
}

void TestAccessibilite::arretsNommes_data()
{
    QTest::addColumn<QString>("page");

    QTest::newRow("anniversaires") << u"TabSheetAnniversaires"_s;
    QTest::newRow("paramètres") << u"TabSheetParametres"_s;
}

// Every control that Tab reaches on a page has a name a listener
// understands: none is named by its value only, none is unnamed.
void TestAccessibilite::arretsNommes()
{
    QFETCH(QString, page);

    CONTROLES(c, *m_fenetre);
    c.PageControl1->setCurrentWidget(m_fenetre->findChild<QWidget*>(page));
    QStringList arrets;
    QWidget* widget = m_fenetre.get();
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
            widget->isVisible()) {
            arrets << widget->objectName();
            QVERIFY2(!nomEntendu(widget).isEmpty(),
                     qPrintable(widget->objectName() + u" "_s +
                                QString::fromLatin1(widget->metaObject()->className())));
        }
        widget = widget->nextInFocusChain();
    } while (widget != m_fenetre.get());
    QVERIFY(arrets.size() >= (page == u"TabSheetParametres"_s ? 12 : 5));
}

void TestAccessibilite::unSeulFocus_data()
{
    QTest::addColumn<QString>("controle");

    QTest::newRow("mois") << u"ComboBoxMois"_s;
    QTest::newRow("naissances") << u"dbGridNaissances"_s;
    QTest::newRow("mariages") << u"dbGridMariages"_s;
    QTest::newRow("décès") << u"dbGridDeces"_s;
}

// Only the control with the focus says it has it: a grid without the focus
// keeps its current row selected, but reports no focused cell. (Qt marks the
// tab of the page shown as focused whatever has the focus, its way of
// telling the current tab of a tab list: left aside here.)
void TestAccessibilite::unSeulFocus()
{
    QFETCH(QString, controle);

    auto* cible = m_fenetre->findChild<QWidget*>(controle);
    QVERIFY(cible);
    cible->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), cible);

    QStringList signales;
    parcourir(interfaceDe(m_fenetre.get()), m_fenetre.get(),
              [&](QAccessibleInterface* interface, QWidget* proprietaire) {
                  if (!interface->state().focused || interface->role() == QAccessible::PageTab)
                      return;
                  // The control itself, a part of it, or what stands for it.
                  QWidget* porteur = proprietaire;
                  while (porteur && porteur != cible && porteur->focusProxy())
                      porteur = porteur->focusProxy();
                  if (porteur != cible && !cible->isAncestorOf(proprietaire))
                      signales << proprietaire->objectName() + u" "_s +
                                      interface->text(QAccessible::Name);
              });
    QVERIFY2(signales.isEmpty(), qPrintable(signales.join(u" | "_s)));
    QVERIFY(interfaceDe(cible)->state().focused);
    for (GrilleAnniversaires* grille : m_fenetre->findChildren<GrilleAnniversaires*>()) {
        if (grille->model()->rowCount() > 0)
            QVERIFY(ligneCourante(*grille) >= 0);
    }
}

QTEST_MAIN(TestAccessibilite)
#include "tst_accessibilite.moc"
