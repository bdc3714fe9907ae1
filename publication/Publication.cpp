/*
 * Brings a CalDAV collection to a list of events. publier makes sure the collection exists, lists
 * its resources with their ETags, and rebuilds m_etat from the state file and from resources read
 * back. It then sorts the events into new, changed and unchanged ones, and its own entries that
 * are no longer given into deletions. deposer and supprimer carry these out and keep m_etat and
 * m_bilan current, while avancer saves the state now and then and reports progress.
 */
#include "publication/Publication.h"

#include "publication/ClientCalDav.h"
#include "publication/ErreurPublication.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The state file is written after that many writes, so that a run killed
// outright loses little (what it lost is found again on the server).
constexpr int kEcrituresParEtat = 50;

QString nomDeRessource(const QString& uid)
{
    return uid + u".ics"_s;
}

} // namespace

MarquesEvenement marquesEvenement(const QByteArray& donnees)
{
    // Unfolds lines as iCalendar folds them: CRLF becomes LF, and a line break followed by a space
    // or a tab is removed, joining the continuation to its line.
    QByteArray deplie = donnees;
    deplie.replace("\r\n", "\n");
    deplie.replace("\n ", "").replace("\n\t", "");
    MarquesEvenement marques;
    bool dansEvenement = false;
    // Only the first VEVENT is read: properties count after its BEGIN, and the loop stops at its
    // END.
    for (const QByteArray& ligne : deplie.split('\n')) {
        if (ligne == "BEGIN:VEVENT") {
            dansEvenement = true;
        } else if (ligne == "END:VEVENT") {
            break;
        } else if (dansEvenement) {
            const qsizetype deuxPoints = ligne.indexOf(':');
            if (deuxPoints < 0)
                continue;
            // The name stops at the first ';' and is upper-cased, so "uid;X-A=b:abc" gives the
            // name "UID" and the value "abc".
            const QByteArray nom = ligne.first(deuxPoints).split(';').constFirst().toUpper();
            const QByteArray valeur = ligne.sliced(deuxPoints + 1);
            if (nom == "UID")
                marques.uid = QString::fromUtf8(valeur);
            else if (nom == "X-CALENDRINO-EMPREINTE")
                marques.empreinte = valeur.trimmed();
        }
    }
    return marques;
}

Publication::Publication(ClientCalDav& client, QString fichierEtat,
                         std::function<bool(const QString& uid)> estANous,
                         std::function<void(int faits, int total)> progression)
    : m_client(client), m_fichierEtat(std::move(fichierEtat)), m_estANous(std::move(estANous)),
      m_progression(std::move(progression))
{}

BilanPublication Publication::publier(const QList<EvenementPublie>& evenements)
{
    // The tally and the state are rebuilt on every call, so nothing carries over from an earlier
    // run of this object.
    m_bilan = {};
    m_bilan.calendrierCree = m_client.assurerCalendrier();
    const QHash<QString, QByteArray> presentes = m_client.lister();
    const EtatPublication ancien = lireEtat(m_fichierEtat);

    // Ours, by UID: what the state file holds and the server still has as
    // it was sent, then what the server holds otherwise, read back.
    m_etat = {m_client.adresse(), {}};
    QSet<QString> connues;
    for (auto it = ancien.envois.begin(); it != ancien.envois.end(); ++it) {
        const auto etag = presentes.constFind(it->chemin);
        // An old entry is kept only when the server still has its path with exactly the ETag
        // recorded. An entry recorded without an ETag is always read back. For example, a recorded
        // "e1" against a current "e2" sends the resource to aLire.
        if (etag != presentes.constEnd() && !it->etag.isEmpty() && *etag == it->etag) {
            m_etat.envois.insert(it.key(), *it);
            connues.insert(it->chemin);
        }
    }
    // Every other resource present is read, other clients' ones included, so that ours can be told
    // from theirs.
    QStringList aLire;
    for (auto it = presentes.begin(); it != presentes.end(); ++it) {
        if (!connues.contains(it.key()))
            aLire << it.key();
    }
    QSet<QString> autres; // the paths of the resources that are not ours
    const QHash<QString, ClientCalDav::Ressource> lues = m_client.lire(aLire);
    for (auto it = lues.begin(); it != lues.end(); ++it) {
        const MarquesEvenement marques = marquesEvenement(it->donnees);
        // A resource without a digest, or whose UID estANous rejects, belongs to someone else; its
        // path is kept so that no new event is written over it. An adopted entry takes the digest
        // the resource carries, so an event edited elsewhere that keeps its digest compares as
        // unchanged.
        if (marques.empreinte.isEmpty() || !m_estANous(marques.uid))
            autres.insert(it.key());
        else
            m_etat.envois.insert(marques.uid, {it.key(), marques.empreinte, it->etag});
    }

    // What to send.
    struct Envoi
    {
        // Points into `evenements`, which outlives every use of this list.
        const EvenementPublie* evenement;
        QString chemin;
        bool existante;
        QByteArray etag;
    };
    QList<Envoi> envois;
    QSet<QString> donnes;
    for (const EvenementPublie& evenement : evenements) {
        donnes.insert(evenement.uid);
        const auto notre = m_etat.envois.constFind(evenement.uid);
        if (notre == m_etat.envois.constEnd()) {
            const QString chemin = m_client.cheminDe(nomDeRessource(evenement.uid));
            // A new event whose default path holds someone else's resource is counted as left
            // alone and not written.
            if (autres.contains(chemin))
                ++m_bilan.laisses;
            else
                envois << Envoi{&evenement, chemin, false, {}};
        } else if (notre->empreinte == evenement.empreinte) {
            ++m_bilan.inchanges;
        } else {
            envois << Envoi{&evenement, notre->chemin, true, notre->etag};
        }
    }
    // Entries are copied out first because supprimer removes them from m_etat.
    QList<std::pair<QString, EtatPublication::Envoi>> suppressions;
    for (auto it = m_etat.envois.begin(); it != m_etat.envois.end(); ++it) {
        if (!donnes.contains(it.key()))
            suppressions << std::pair{it.key(), *it};
    }

    m_faits = 0;
    // Counts every planned request, conflicts included, since avancer runs after each one; for
    // example, 3 sends and 2 deletions give 5.
    m_total = int(envois.size() + suppressions.size());
    try {
        for (const Envoi& envoi : envois) {
            switch (deposer(*envoi.evenement, envoi.chemin, envoi.existante, envoi.etag)) {
            case Issue::Faite:
                ++(envoi.existante ? m_bilan.modifies : m_bilan.ajoutes);
                break;
            case Issue::DejaAJour:
                ++m_bilan.inchanges;
                break;
            case Issue::Conflit:
                break;
            }
            avancer();
        }
        for (const auto& [uid, envoi] : suppressions) {
            if (supprimer(uid, envoi) == Issue::Faite)
                ++m_bilan.supprimes;
            avancer();
        }
    } catch (...) {
        // What was done is kept, for the next run; the failure is the
        // server's or the stop's, whatever the state file says.
        try {
            // A failure to save the state here is swallowed, so the exception that stopped the run
            // is still the one rethrown.
            ecrireEtat(m_fichierEtat, m_etat);
        } catch (const ErreurPublication&) {
        }
        throw;
    }
    ecrireEtat(m_fichierEtat, m_etat);
    return m_bilan;
}

void Publication::avancer()
{
    ++m_faits;
    // For example, 120 requests save the state after the 50th and the 100th, then publier saves
    // once more at the end. A throw here leaves publier through its catch, which tries the save
    // again.
    if (m_faits % kEcrituresParEtat == 0)
        ecrireEtat(m_fichierEtat, m_etat);
    if (m_progression)
        m_progression(m_faits, m_total);
}

Publication::Issue Publication::deposer(const EvenementPublie& evenement, const QString& chemin,
                                        bool existante, const QByteArray& etag)
{
    using Condition = ClientCalDav::Condition;
    ClientCalDav::Ecriture ecriture =
        m_client.deposer(chemin, evenement.donnees,
                         existante ? Condition::EtiquetteEgale : Condition::Absente, etag);
    if (!ecriture.faite) {
        // Changed in between: read again, once.
        const QHash<QString, ClientCalDav::Ressource> lue = m_client.lire({chemin});
        // The resource is gone since it was listed, so the write is retried as a creation.
        if (lue.isEmpty()) {
            ecriture = m_client.deposer(chemin, evenement.donnees, Condition::Absente);
        } else {
            const ClientCalDav::Ressource& ressource = lue.constBegin().value();
            const MarquesEvenement marques = marquesEvenement(ressource.donnees);
            // The path now holds another client's resource or another UID: the entry is dropped so
            // the program no longer claims it, and the resource is left untouched.
            if (marques.empreinte.isEmpty() || marques.uid != evenement.uid) {
                m_etat.envois.remove(evenement.uid);
                m_bilan.conflits << u"%1 : la place de l'événement %2 est prise par un autre "
                                    u"client ; laissée telle quelle."_s.arg(chemin, evenement.uid);
                return Issue::Conflit;
            }
            // The server already holds this content, so its current ETag is adopted without
            // writing.
            if (marques.empreinte == evenement.empreinte) {
                m_etat.envois.insert(evenement.uid, {chemin, marques.empreinte, ressource.etag});
                return Issue::DejaAJour;
            }
            ecriture = m_client.deposer(chemin, evenement.donnees, Condition::EtiquetteEgale,
                                        ressource.etag);
        }
        if (!ecriture.faite) {
            m_bilan.conflits << u"%1 : PUT 412, l'événement %2 change sur le serveur pendant "
                                u"l'envoi."_s.arg(chemin, evenement.uid);
            return Issue::Conflit;
        }
    }
    // The ETag may be empty when the server gives none; the next run then reads this resource
    // back.
    m_etat.envois.insert(evenement.uid, {chemin, evenement.empreinte, ecriture.etag});
    return Issue::Faite;
}

Publication::Issue Publication::supprimer(const QString& uid, const EtatPublication::Envoi& envoi)
{
    ClientCalDav::Ecriture ecriture = m_client.supprimer(envoi.chemin, envoi.etag);
    if (!ecriture.faite) {
        const QHash<QString, ClientCalDav::Ressource> lue = m_client.lire({envoi.chemin});
        if (!lue.isEmpty()) {
            const ClientCalDav::Ressource& ressource = lue.constBegin().value();
            const MarquesEvenement marques = marquesEvenement(ressource.donnees);
            // Unlike deposer, giving the path up to someone else adds no message to conflits.
            if (marques.empreinte.isEmpty() || marques.uid != uid) {
                m_etat.envois.remove(uid);
                return Issue::Conflit;
            }
            // Retried once with the ETag just read.
            ecriture = m_client.supprimer(envoi.chemin, ressource.etag);
        }
        if (!ecriture.faite) {
            m_bilan.conflits << u"%1 : DELETE 412, l'événement %2 change sur le serveur pendant "
                                u"la suppression."_s.arg(envoi.chemin, uid);
            return Issue::Conflit;
        }
    }
    m_etat.envois.remove(uid);
    return Issue::Faite;
}

} // namespace calendrino
