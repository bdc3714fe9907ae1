/*
 * Drives one anniversary list from an SQL statement into packed rows that a Qt table model
 * exposes. The statement is read through a forward-only cursor. ouvrir() prepares and binds the
 * statement, resets the model and reads a first batch. Later batches come from lirePlusDeLignes(),
 * which fetchMore() calls for a view and avancer() calls for the current-row walk;
 * annoncerLignes() then inserts the new rows into the model. The cursor lives only until the last
 * row is read, while the packed rows and the current index stay until fermer() or the connection's
 * closing request.
 */
#include "db/ListeAnniversaires.h"

#include "db/Connexion.h"
#include "db/ErreurBase.h"

#include <QScopeGuard>
#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// As many rows as a grid shows several times over, in one go.
constexpr int kLignesParLecture = 255;

const QString kJour = u"JOUR"_s;

} // namespace

ListeAnniversaires::ListeAnniversaires(Connexion& connexion, QObject* parent)
    : QAbstractTableModel(parent), m_connexion(&connexion)
{
    // The list closes itself when the connection asks for it, so no open statement outlives that
    // request.
    connect(&connexion, &Connexion::fermetureDemandee, this, &ListeAnniversaires::fermer);
}

void ListeAnniversaires::definirRequete(const QString& texte)
{
    if (m_ouverte)
        throw ErreurBase(u"La requête d'une liste ouverte ne change pas"_s);
    m_requete = texte;
}

void ListeAnniversaires::lier(int position, qint32 valeur)
{
    if (position < 0 || position >= int(m_valeurs.size()))
        throw ErreurBase(u"Paramètre %1 inexistant"_s.arg(position));
    m_valeurs[std::size_t(position)] = valeur;
}

void ListeAnniversaires::ouvrir()
{
    if (m_ouverte)
        return;
    if (!m_connexion)
        throw ErreurBase(u"Liste sans connexion"_s);
    if (m_requete.isEmpty())
        throw ErreurBase(u"Liste sans requête"_s);
    m_connexion->demarrerTransaction();

    QSqlQuery requete(m_connexion->base());
    requete.setForwardOnly(true);
    if (!requete.prepare(m_requete))
        throw ErreurBase(requete.lastError().text());
    for (std::size_t position = 0; position < m_valeurs.size(); ++position) {
        const std::optional<qint32>& valeur = m_valeurs[position];
        // A missing value is bound as a null typed as a 32-bit integer, so both positions are
        // bound on every run even when lier() was never called for one.
        requete.bindValue(int(position),
                          valeur ? QVariant(*valeur) : QVariant(QMetaType::fromType<qint32>()));
    }
    if (!requete.exec())
        throw ErreurBase(requete.lastError().text());

    // Everything up to endResetModel() rebuilds the rows, so views see one reset rather than a
    // reset followed by insertions.
    beginResetModel();
    m_lignes = LignesCompactes(requete.record());
    // Sized once per opening to the statement's column count, then reused for every row read.
    m_valeursLues.resize(std::size_t(m_lignes.colonnes().count()));
    // indexOf gives -1 when the statement has no JOUR column; positionnerSur() then throws instead
    // of reading.
    m_colonneJour = m_lignes.colonnes().indexOf(kJour);
    m_curseur.emplace(std::move(requete));
    m_toutLu = false;
    lirePlusDeLignes();
    // A failure in the first batch leaves the list empty and closed; the reset is ended before
    // throwing so no view stays inside a reset.
    if (!m_erreurLecture.isEmpty()) {
        const QString message = m_erreurLecture;
        vider();
        endResetModel();
        throw ErreurBase(message);
    }
    // The first batch counts as already shown because it is part of the reset; only later batches
    // go through annoncerLignes().
    m_lignesMontrees = m_lignes.nombre();
    m_ouverte = true;
    endResetModel();
    // The end flag and current index are set after the reset ends, so the signal reaches views
    // that already see the new rows.
    m_fin = estVide();
    changerIndexCourant(estVide() ? -1 : 0);
}

void ListeAnniversaires::fermer()
{
    if (!m_ouverte)
        return;
    beginResetModel();
    vider();
    endResetModel();
    m_ouverte = false;
    m_fin = true;
    changerIndexCourant(-1);
}

void ListeAnniversaires::vider()
{
    m_curseur.reset();
    m_lignes = LignesCompactes();
    m_valeursLues.clear();
    m_lignesMontrees = 0;
    m_colonneJour = -1;
    m_erreurLecture.clear();
    // With m_toutLu true, canFetchMore() answers false and lirePlusDeLignes() never reaches the
    // released cursor.
    m_toutLu = true;
}

void ListeAnniversaires::lirePlusDeLignes()
{
    for (int lues = 0; !m_toutLu && lues < kLignesParLecture; ++lues) {
        // next() returns false both at the end and on a failed fetch; only lastError() tells them
        // apart.
        if (!m_curseur->next()) {
            if (m_curseur->lastError().isValid())
                m_erreurLecture = m_curseur->lastError().text();
            m_toutLu = true;
            break;
        }
        for (std::size_t colonne = 0; colonne < m_valeursLues.size(); ++colonne)
            m_valeursLues[colonne] = m_curseur->value(int(colonne));
        m_lignes.ajouter(m_valeursLues);
    }
    // Past the last row the statement has nothing more to give.
    if (m_toutLu)
        m_curseur.reset();
}

void ListeAnniversaires::annoncerLignes()
{
    // Example: with 255 rows shown and 510 held, rows 255 to 509 are inserted; with nothing new,
    // no insertion is signalled, since the range would be empty.
    if (m_lignes.nombre() == m_lignesMontrees)
        return;
    beginInsertRows({}, m_lignesMontrees, m_lignes.nombre() - 1);
    m_lignesMontrees = m_lignes.nombre();
    endInsertRows();
}

int ListeAnniversaires::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_lignesMontrees;
}

int ListeAnniversaires::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lignes.colonnes().count());
}

QVariant ListeAnniversaires::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Any other role, such as tooltips or decoration, gets an empty value.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_lignes.valeur(index.row(), index.column());
}

bool ListeAnniversaires::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_toutLu;
}

void ListeAnniversaires::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    lirePlusDeLignes();
    annoncerLignes();
}

void ListeAnniversaires::premier()
{
    m_fin = estVide();
    changerIndexCourant(estVide() ? -1 : 0);
}

bool ListeAnniversaires::avancer()
{
    // With no current row (closed or empty list) nothing moves.
    if (m_courant < 0) {
        m_fin = true;
        return false;
    }
    // On the last shown row a new batch is read first, so the walk goes past the rows a view has
    // fetched so far.
    if (m_courant + 1 >= rowCount()) {
        lirePlusDeLignes();
        annoncerLignes();
    }
    if (m_courant + 1 >= rowCount()) {
        m_fin = true;
        // A read failure surfaces here, only once the rows read before it are used up.
        if (!m_erreurLecture.isEmpty())
            throw ErreurBase(m_erreurLecture);
        return false;
    }
    ++m_courant;
    return true;
}

void ListeAnniversaires::suivant()
{
    if (avancer())
        Q_EMIT indexCourantChange(m_courant);
}

void ListeAnniversaires::definirIndexCourant(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    m_fin = false;
    changerIndexCourant(index);
}

void ListeAnniversaires::changerIndexCourant(int index)
{
    if (index == m_courant)
        return;
    m_courant = index;
    Q_EMIT indexCourantChange(index);
}

Ligne ListeAnniversaires::ligneCourante() const
{
    if (!m_ouverte || m_courant < 0)
        return Ligne();
    return m_lignes.ligne(m_courant);
}

void ListeAnniversaires::positionnerSur(int jourDuMois)
{
    if (estVide())
        return;
    if (m_colonneJour < 0)
        throw ErreurChampIntrouvable(kJour);
    const auto jourCourant = [this] {
        const QVariant jour = m_lignes.valeur(m_courant, m_colonneJour);
        return jour.isNull() ? 0 : jour.toInt();
    };
    const int depart = m_courant;
    // The walk restarts from row 0 without signalling; the guard reports only the final position.
    m_courant = 0;
    m_fin = false;
    // The grid follows wherever the walk stops, a failed fetch included.
    const auto signaler = qScopeGuard([&] {
        if (m_courant != depart)
            Q_EMIT indexCourantChange(m_courant);
    });
    // Example: with JOUR 3, 10 and 15 in rows 0 to 2 and jourDuMois 12, the walk stops on row 2;
    // if every JOUR is below, avancer() sets m_fin on the last row and the walk stops there.
    while (!m_fin && jourCourant() < jourDuMois)
        avancer();
}

} // namespace calendrino
