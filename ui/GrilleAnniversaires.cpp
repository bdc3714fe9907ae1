#include "ui/GrilleAnniversaires.h"

#include "db/ListeAnniversaires.h"
#include "ui/Polices.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace calendrino {

namespace {

constexpr int kLargeurIndicateur = 12;
constexpr int kHauteurLigne = 17;

} // namespace

GrilleAnniversaires::GrilleAnniversaires(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabKeyNavigation(true);
    // A day of two digits fills the narrow day column: clipped by a pixel it
    // still reads, where an ellipsis would hide it.
    setTextElideMode(Qt::ElideNone);
    setFont(policeTahoma(false));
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
                if (m_liste && courant.isValid() && courant.row() != m_liste->indexCourant())
                    m_liste->definirIndexCourant(courant.row());
            });
}

void GrilleAnniversaires::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    QTableView::mouseDoubleClickEvent(evenement);
    Q_EMIT doubleClic();
}

void GrilleAnniversaires::suivreLigneCourante()
{
    const int ligne = m_liste ? m_liste->indexCourant() : -1;
    if (ligne < 0 || ligne >= model()->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model()->index(ligne, 0);
    if (selectionModel()->currentIndex().row() != ligne)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    scrollTo(index);
}

} // namespace calendrino
