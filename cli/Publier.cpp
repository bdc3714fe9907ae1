/*
 * Checks the --publier address and gathers the account and extra certificates into a
 * CiblePublication, then turns each exported anniversary into a complete calendar resource and
 * hands the list to Publication through a CalDAV client. On a terminal it shows progress with a
 * time estimate, then writes one summary line to the output. Server and state-file failures become
 * EchecCommande, and a stop becomes Interruption. The same address and user rules also serve
 * --enregistrer-mot-de-passe, which stores the password in the keyring under the same account key
 * that preparerPublication reads.
 */
#include "cli/Publier.h"

#include "cli/EchecCommande.h"
#include "cli/Environnement.h"
#include "cli/Options.h"
#include "cli/Sortie.h"
#include "plateforme/Terminal.h"
#include "publication/ErreurPublication.h"
#include "publication/EtatPublication.h"
#include "publication/MotDePasse.h"

#include <QElapsedTimer>
#include <QSsl>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// StrictMode rejects malformed addresses instead of repairing them; a user name in the address is
// allowed, a password never is.
QUrl adresseVerifiee(const QString& texte)
{
    const QUrl url(texte, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
        url.host().isEmpty())
        throw EchecCommande(Statut::Option,
                            u"Valeur incorrecte pour --publier : « %1 » (l'adresse http:// ou "
                            u"https:// d'un calendrier CalDAV)."_s.arg(texte));
    if (!url.password().isEmpty())
        throw EchecCommande(
            Statut::Option,
            u"--publier : le mot de passe ne se donne pas dans l'adresse ; il vient "
            u"du trousseau (--enregistrer-mot-de-passe) ou de "
            u"CALENDRINO_MOT_DE_PASSE."_s);
    return url;
}

// --utilisateur wins over the user name written in the address; empty when neither gives one, and
// then no account is used.
QString utilisateurDe(const Options& options, const QUrl& url)
{
    return options.utilisateur.value_or(url.userName());
}

// The address without user info, used both in messages and as the keyring account's address, so
// that the same calendar maps to one entry whether or not the URL holds a user name.
QString adresseAffichee(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

// "3 ajoutés", "1 modifié", "0 supprimé".
QString nombre(int n, const QString& participe)
{
    // Only counts above 1 take the plural "s", so 0 and 1 stay singular, as French writes them.
    return u"%1 %2%3"_s.arg(n).arg(participe, n > 1 ? u"s"_s : QString());
}

QString dureeRestante(qint64 millisecondes)
{
    // Rounded up to whole seconds, then to whole minutes: 59 001 ms gives 60 s, shown as "1 min";
    // 61 000 ms gives 61 s, shown as "2 min".
    const qint64 secondes = (millisecondes + 999) / 1000;
    if (secondes < 60)
        return u"%1 s"_s.arg(secondes);
    return u"%1 min"_s.arg((secondes + 59) / 60);
}

} // namespace

CiblePublication preparerPublication(const Options& options)
{
    CiblePublication cible;
    cible.calendrier = adresseVerifiee(*options.publier);
    if (options.ca) {
        // A list that comes back empty means the file could not be read or held no PEM
        // certificate; both are refused.
        cible.autorites = QSslCertificate::fromPath(*options.ca, QSsl::Pem);
        if (cible.autorites.isEmpty())
            throw EchecCommande(Statut::Option,
                                u"Valeur incorrecte pour --ca : « %1 » (un fichier lisible de "
                                u"certificats PEM)."_s.arg(*options.ca));
    }
    const QString utilisateur = utilisateurDe(options, cible.calendrier);
    // Without a user name no password is looked up and `compte` stays empty, so the client
    // connects without credentials.
    if (!utilisateur.isEmpty()) {
        const QString adresse = adresseAffichee(cible.calendrier);
        const LectureMotDePasse lecture = lireMotDePasse(compteCalendrier(utilisateur, adresse));
        if (!lecture.motDePasse)
            throw EchecCommande(
                Statut::Option,
                u"Aucun mot de passe pour « %1 » sur « %2 » (%3). Enregistrez-le avec "
                u"calendrino-cli --publier URL --utilisateur NOM --enregistrer-mot-de-passe, ou "
                u"donnez-le dans la variable CALENDRINO_MOT_DE_PASSE."_s.arg(utilisateur, adresse,
                                                                             lecture.raison));
        // Kept only after the password was found; a missing one fails here, before the database
        // opens.
        cible.compte = ClientCalDav::Compte{utilisateur, *lecture.motDePasse};
    }
    return cible;
}

// m_enTete is taken from m_composeur, which the header declares first, so the composer is built
// before it.
ExportPublication::ExportPublication(const Releve& releve, std::optional<int> rappelJours)
    : m_composeur(releve, ManiereIcs{rappelJours, kPremiereAnneePubliee, true}),
      m_enTete(m_composeur.enTete())
{}

void ExportPublication::entree(const Anniversaire& anniversaire)
{
    // Anniversaries the composer gives no event for are skipped; each kept one becomes a whole
    // calendar object of header, event and end.
    if (std::optional<EvenementIcs> evenement = m_composeur.evenement(anniversaire)) {
        m_evenements << EvenementPublie{evenement->uid,
                                        m_enTete + evenement->texte + ComposeurIcs::fin(),
                                        evenement->empreinte};
    }
}

void publier(const CiblePublication& cible, const QList<EvenementPublie>& evenements,
             qint32 dossier, Sortie& sortie, const Environnement& environnement)
{
    ClientCalDav client(cible.calendrier, cible.compte, cible.autorites, environnement.arret);
    QElapsedTimer chrono;
    // The clock starts after the first send, so `elapsed` covers `faits - 1` sends: with 5 of 21
    // done after 8000 ms the estimate is 8000 × 16 / 4 = 32 000 ms, shown as "32 s". At the last
    // send the progress line is cleared.
    const auto progression = [&environnement, &chrono](int faits, int total) {
        if (faits == 1)
            chrono.start();
        if (faits >= total) {
            environnement.progression({});
            return;
        }
        QString texte = u"Publication : %1 sur %2 envois faits"_s.arg(faits).arg(total);
        if (faits > 1)
            texte += u", encore environ "_s +
                     dureeRestante(chrono.elapsed() * (total - faits) / (faits - 1));
        environnement.progression(texte);
    };
    // The state file is kept per calendar address, user and dossier, and only uids of this dossier
    // are treated as its own.
    Publication publication(
        client,
        fichierEtat(client.adresse(), cible.compte ? cible.compte->utilisateur : QString(),
                    dossier),
        [dossier](const QString& uid) { return uidDuDossier(uid, dossier); }, progression);

    BilanPublication bilan;
    try {
        bilan = publication.publier(evenements);
    } catch (const PublicationArretee& arret) {
        // The progress line is cleared before any failure is reported, so it is not left on the
        // terminal.
        environnement.progression({});
        throw Interruption{arret.signal};
    } catch (const ErreurPublication& erreur) {
        environnement.progression({});
        // A failure of the local state file is a write error; every other cause is treated as a
        // server failure.
        throw EchecCommande(erreur.cause() == ErreurPublication::Cause::Etat ? Statut::Ecriture
                                                                             : Statut::Base,
                            erreur.message());
    }

    QString ligne = u"Publication sur « %1 » : %2, %3, %4, %5"_s.arg(
        client.adresse(), nombre(bilan.ajoutes, u"ajouté"_s), nombre(bilan.modifies, u"modifié"_s),
        nombre(bilan.supprimes, u"supprimé"_s), nombre(bilan.inchanges, u"inchangé"_s));
    if (bilan.laisses > 0)
        ligne += u", "_s + nombre(bilan.laisses, u"laissé"_s) +
                 u" à la place prise par un autre client"_s;
    // The summary is written and the output finished before conflicts are reported, so the counts
    // still appear on an incomplete publication.
    sortie.ecrire(ligne + u".\n"_s);
    sortie.terminer();
    if (!bilan.conflits.isEmpty()) {
        // Each refused event is reported on its own, then the run fails with the number of them.
        for (const QString& conflit : bilan.conflits)
            environnement.erreur(conflit);
        throw EchecCommande(Statut::Base,
                            u"Publication incomplète sur « %1 » : %2 refusé deux fois (412), "
                            u"l'événement changeant sur le serveur."_s.arg(
                                client.adresse(), nombre(int(bilan.conflits.size()), u"envoi"_s)));
    }
}

int enregistrerMotDePasseCalendrier(const Options& options, const Environnement& environnement)
{
    const QUrl url = adresseVerifiee(*options.publier);
    const QString adresse = adresseAffichee(url);
    const QString utilisateur = utilisateurDe(options, url);
    const std::optional<QString> motDePasse =
        lireSansEcho(u"Mot de passe de « %1 » sur « %2 » : "_s.arg(utilisateur, adresse));
    // Nothing read, for example when the input is not a terminal, and an empty password are
    // refused alike.
    if (!motDePasse || motDePasse->isEmpty())
        throw EchecCommande(Statut::Option,
                            u"--enregistrer-mot-de-passe : aucun mot de passe lu (il se tape sur "
                            u"un terminal)."_s);
    // A returned reason means the keyring refused the password; no reason means it was stored.
    if (const std::optional<QString> raison =
            enregistrerMotDePasse(compteCalendrier(utilisateur, adresse), *motDePasse))
        throw EchecCommande(Statut::Ecriture,
                            u"Le trousseau n'a pu enregistrer le mot de passe : %1"_s.arg(*raison));
    // The confirmation goes to the error stream, so standard output stays free.
    environnement.erreur(u"Mot de passe de « %1 » sur « %2 » enregistré dans le trousseau."_s.arg(
        utilisateur, adresse));
    return int(Statut::Reussite);
}

} // namespace calendrino
