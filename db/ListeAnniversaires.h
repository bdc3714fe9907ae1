#pragma once

#include "db/Ligne.h"
#include "db/LignesCompactes.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace calendrino {

class Connexion;

// One anniversary list (births, marriages or deaths), as a dataset on the
// shared connection and transaction and as the read-only model its grid
// shows. It owns its statement text, the two values bound by position
// (0 the month, 1 the dossier; they survive closing and reopening), and,
// while open, the running statement and a current row.
//
// Rows are fetched lazily, 255 at a time: moving to the next row, the
// positioning and the grid fetch more when they need it. The statement runs
// forward only and the list keeps the fetched rows packed (LignesCompactes),
// a small part of what the driver's own cache of variants would take.
// Closing the connection closes the list. Failures throw ErreurBase.
class ListeAnniversaires : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The connection must outlive the list's use of it; once it is gone
    // ouvrir() fails.
    explicit ListeAnniversaires(Connexion& connexion, QObject* parent = nullptr);

    // Only while closed.
    void definirRequete(const QString& texte);
    // Position 0 or 1; takes effect at the next opening.
    void lier(int position, qint32 valeur);

    // Runs the statement in the connection's transaction (starting it when
    // needed) and makes the first row current. Does nothing when open.
    void ouvrir();
    // Releases the statement; the transaction goes on. Does nothing when closed.
    void fermer();
    bool estOuverte() const { return m_ouverte; }
    bool estVide() const { return rowCount() == 0; }

    void premier();
    // Moves to the next row, fetching more when needed; past the last row it
    // stays on the last one and fin() becomes true.
    void suivant();
    // True when a move has run past the last row, or the list holds no row.
    bool fin() const { return m_fin; }

    // Index of the current row in the model, -1 when there is none.
    int indexCourant() const { return m_courant; }
    // Makes `index` current (a selection in the grid); an index out of the
    // fetched rows is ignored.
    void definirIndexCourant(int index);
    // The current row; without one (closed or empty list) every read of it
    // throws ErreurChampIntrouvable naming the column.
    Ligne ligneCourante() const;

    // From the first row, moves forward while the current row's JOUR (a null
    // reads 0) is below `jourDuMois` and no move has run past the last row.
    // An empty list is not moved.
    void positionnerSur(int jourDuMois);

    // The columns of the open statement, without values; empty when closed.
    QSqlRecord record() const { return m_lignes.colonnes(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    // For a view: a failed fetch ends the rows there, since nothing may be
    // thrown into the event loop; a move over them reports it.
    void fetchMore(const QModelIndex& parent = {}) override;

Q_SIGNALS:
    void indexCourantChange(int index);

private:
    void changerIndexCourant(int index);
    bool avancer();
    // Fetches the next rows into m_lignes; a failure ends the rows and keeps
    // the driver's message.
    void lirePlusDeLignes();
    // Shows the rows fetched since the last call to the model's users.
    void annoncerLignes();
    void vider();

    QPointer<Connexion> m_connexion;
    QString m_requete;
    std::array<std::optional<qint32>, 2> m_valeurs;
    std::optional<QSqlQuery> m_curseur;
    LignesCompactes m_lignes;
    std::vector<QVariant> m_valeursLues; // one row on its way into m_lignes
    int m_lignesMontrees = 0;            // rows the model has announced
    int m_colonneJour = -1;
    QString m_erreurLecture;
    bool m_toutLu = true;
    bool m_ouverte = false;
    bool m_fin = true;
    int m_courant = -1;
};

} // namespace calendrino
