#include "ui/GrilleAnniversaires.h"

#include "db/ListeAnniversaires.h"
#include "ui/Polices.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace calendrino {

namespace {

constexpr int kLargeurIndicateur = 12;
constexpr int kHauteurLigne = 17;
// Space between a column title and the edges of its section: the style's own
// margin would cut the bold titles of the narrow columns ("Agé(e)" in 42
// pixels).
constexpr int kMargeTitre = 2;

class StyleEnTete : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric mesure, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (mesure == PM_HeaderMargin)
            return kMargeTitre;
        return QProxyStyle::pixelMetric(mesure, option, widget);
    }
};

// A cell shows the beginning of its text on one line, cut at its edge; when
// the text does not fit, the cell's tooltip holds all of it. Elsewhere the
// grid's own hint shows.
class DelegueCellule : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* evenement, QAbstractItemView* vue,
                   const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (evenement->type() != QEvent::ToolTip || !index.isValid())
            return false;
        const QString texte = index.data(Qt::DisplayRole).toString();
        if (texte.isEmpty() || sizeHint(option, index).width() <= option.rect.width())
            return false;
        QToolTip::showText(evenement->globalPos(), texte, vue->viewport(), option.rect);
        return true;
    }
};

} // namespace

GrilleAnniversaires::GrilleAnniversaires(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabKeyNavigation(true);
    // One line per row: a long name is cut at the cell's edge, not wrapped
    // onto a second line that the row's height would hide. A day of two
    // digits fills the narrow day column: clipped by a pixel it still reads,
    // where an ellipsis would hide it.
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new DelegueCellule(this));
    setFont(policeTahoma(false));
    auto* styleEnTete = new StyleEnTete;
    styleEnTete->setParent(this);
    horizontalHeader()->setStyle(styleEnTete);
    horizontalHeader()->setFont(policeTahoma(true));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // The day column is narrower than the style's smallest section.
    horizontalHeader()->setMinimumSectionSize(kLargeurIndicateur);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    verticalHeader()->setMinimumWidth(kLargeurIndicateur);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);
    // The indicator cell of a row stands for the row.
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int ligne) { m_pressee = model() ? model()->index(ligne, 0) : QModelIndex(); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int ligne) {
        const QModelIndex pressee = std::exchange(m_pressee, {});
        if (pressee.isValid())
            setCurrentIndex(pressee);
        else if (model() && ligne >= 0 && ligne < model()->rowCount())
            setCurrentIndex(model()->index(ligne, 0));
        Q_EMIT doubleClic();
    });

    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    setPalette(palette);
}
void GrilleAnniversaires::afficher(ListeAnniversaires& liste, QList<ColonneGrille> colonnes)
{
    m_liste = &liste;
    auto* modele = new ModeleGrille(liste, std::move(colonnes), this);
    setModel(modele);
    for (int colonne = 0; colonne < modele->colonnes().size(); ++colonne)
        setColumnWidth(colonne, modele->colonnes().at(colonne).largeur);

    connect(modele, &QAbstractItemModel::modelReset, this,
            &GrilleAnniversaires::suivreLigneCourante);
    connect(&liste, &ListeAnniversaires::indexCourantChange, this,
            &GrilleAnniversaires::suivreLigneCourante);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant) {
                if (m_liste && courant.isValid() && courant.row() != m_liste->indexCourant()) {
                    const QScopedValueRollback suivi(m_ligneChoisieIci, true);
                    m_liste->definirIndexCourant(courant.row());
                }
            });
}

bool GrilleAnniversaires::event(QEvent* evenement)
{
    const bool traite = QTableView::event(evenement);
    // Over the grid's frame, which its header, rows and scroll bar leave
    // uncovered.
    if (evenement->type() == QEvent::Paint && hasFocus()) {
        const int epaisseur = std::max(1, frameWidth());
        QPainter peintre(this);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(palette().color(QPalette::Active, QPalette::Highlight));
        const QRect cadre = rect();
        peintre.drawRect(cadre.x(), cadre.y(), cadre.width(), epaisseur);
        peintre.drawRect(cadre.x(), cadre.bottom() + 1 - epaisseur, cadre.width(), epaisseur);
        peintre.drawRect(cadre.x(), cadre.y(), epaisseur, cadre.height());
        peintre.drawRect(cadre.right() + 1 - epaisseur, cadre.y(), epaisseur, cadre.height());
    }
    return traite;
}

void GrilleAnniversaires::focusInEvent(QFocusEvent* evenement)
{
    // Back on the selected row, before the view would take its first cell.
    const QModelIndexList lignes =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (!currentIndex().isValid() && !lignes.isEmpty())
        selectionModel()->setCurrentIndex(model()->index(lignes.first().row(), m_colonne),
                                          QItemSelectionModel::NoUpdate);
    QTableView::focusInEvent(evenement);
}

void GrilleAnniversaires::focusOutEvent(QFocusEvent* evenement)
{
    QTableView::focusOutEvent(evenement);
    if (selectionModel() && currentIndex().isValid()) {
        m_colonne = currentIndex().column();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void GrilleAnniversaires::keyPressEvent(QKeyEvent* evenement)
{
    const Qt::KeyboardModifiers touches = evenement->modifiers();
    const int touche = evenement->key();
    if ((touches & Qt::ControlModifier) && (touche == Qt::Key_Tab || touche == Qt::Key_Backtab)) {
        const bool suivant = touche == Qt::Key_Tab && !(touches & Qt::ShiftModifier);
        // Past the grid's own Tab handling, which moves between its cells.
        QWidget::focusNextPrevChild(suivant);
        evenement->accept();
        return;
    }
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
        (touches & ~Qt::KeypadModifier) == Qt::NoModifier) {
        evenement->accept();
        Q_EMIT doubleClic();
        return;
    }
    QTableView::keyPressEvent(evenement);
}

void GrilleAnniversaires::mousePressEvent(QMouseEvent* evenement)
{
    m_pressee = indexAt(evenement->position().toPoint());
    QTableView::mousePressEvent(evenement);
}

void GrilleAnniversaires::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    // Every double-click follows the press of its first click, which made
    // its row current: the row now under the pointer may be another one.
    const QModelIndex pressee = m_pressee;
    if (pressee.isValid())
        setCurrentIndex(pressee);
    else
        QTableView::mouseDoubleClickEvent(evenement);
    m_pressee = QPersistentModelIndex();
    Q_EMIT doubleClic();
}

void GrilleAnniversaires::suivreLigneCourante()
{
    // A row chosen on the grid is shown already; the view scrolls to it
    // itself, after a click only once no double-click can follow.
    if (m_ligneChoisieIci)
        return;
    const int ligne = m_liste ? m_liste->indexCourant() : -1;
    if (ligne < 0 || ligne >= model()->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model()->index(ligne, 0);
    constexpr QItemSelectionModel::SelectionFlags kLigne =
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (!hasFocus())
        selectionModel()->select(index, kLigne);
    else if (selectionModel()->currentIndex().row() != ligne)
        selectionModel()->setCurrentIndex(index, kLigne);
    scrollTo(index);
}

} // namespace calendrino
