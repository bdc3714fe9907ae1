#include "ListeAnniversaires.h"

#include "Connexion.h"
#include "ErreurBase.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

ListeAnniversaires::ListeAnniversaires(Connexion& connexion, QObject* parent)
    : QSqlQueryModel(parent), m_connexion(&connexion)
{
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
    if (!requete.prepare(m_requete))
        throw ErreurBase(requete.lastError().text());
    for (std::size_t position = 0; position < m_valeurs.size(); ++position) {
        const std::optional<qint32>& valeur = m_valeurs[position];
        requete.bindValue(int(position),
                          valeur ? QVariant(*valeur) : QVariant(QMetaType::fromType<qint32>()));
    }
    if (!requete.exec())
        throw ErreurBase(requete.lastError().text());

    setQuery(std::move(requete));
    if (lastError().isValid()) {
        const QString message = lastError().text();
        beginResetModel();
        clear();
        endResetModel();
        throw ErreurBase(message);
    }
    m_ouverte = true;
    m_fin = estVide();
    changerIndexCourant(estVide() ? -1 : 0);
}

void ListeAnniversaires::fermer()
{
    if (!m_ouverte)
        return;
    beginResetModel();
    clear();
    endResetModel();
    m_ouverte = false;
    m_fin = true;
    changerIndexCourant(-1);
}

void ListeAnniversaires::premier()
{
    m_fin = estVide();
    changerIndexCourant(estVide() ? -1 : 0);
}

bool ListeAnniversaires::avancer()
{
    if (m_courant < 0) {
        m_fin = true;
        return false;
    }
    if (m_courant + 1 >= rowCount() && canFetchMore())
        fetchMore();
    if (m_courant + 1 >= rowCount()) {
        m_fin = true;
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
    return Ligne(record(m_courant));
}

void ListeAnniversaires::positionnerSur(int jourDuMois)
{
    if (estVide())
        return;
    const QString jour = u"JOUR"_s;
    if (record().indexOf(jour) < 0)
        throw ErreurChampIntrouvable(jour);
    const int depart = m_courant;
    m_courant = 0;
    m_fin = false;
    while (!m_fin && ligneCourante().entier(jour) < jourDuMois)
        avancer();
    if (m_courant != depart)
        Q_EMIT indexCourantChange(m_courant);
}

} // namespace calendrino
