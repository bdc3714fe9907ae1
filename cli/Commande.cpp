#include "cli/Commande.h"

#include "cli/EchecCommande.h"
#include "cli/Environnement.h"
#include "cli/FormatCsv.h"
#include "cli/FormatIcs.h"
#include "cli/FormatJson.h"
#include "cli/FormatPdf.h"
#include "cli/FormatTexte.h"
#include "cli/LigneDeCommande.h"
#include "cli/Notification.h"
#include "cli/Options.h"
#include "cli/Publier.h"
#include "cli/Sortie.h"
#include "core/Collecte.h"
#include "core/Export.h"
#include "core/MessageConnexion.h"
#include "core/SessionAnniversaires.h"
#include "db/DossierMoteur.h"
#include "db/ErreurBase.h"
#include "db/FamilleProche.h"
#include "db/MoteurUtilisateur.h"
#include "plateforme/Notifications.h"
#include "plateforme/Processus.h"
#include "settings/ErreurRegistre.h"
#include "settings/Registre.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Brings the session up as the window does, with the command line's
// overrides in place of the stored settings, but never writes the store: the
// host program's keys serve this run only, and with --base that database
// alone is tried. With `avecCles`, the lists give each row's record key.
// Gives the dossier number and the database opened.
struct Demarre
{
    qint32 dossier = 0;
    QString base;
};

Demarre demarrer(SessionAnniversaires& session, const Options& options, bool avecCles,
                 const Environnement& environnement, const QDate& aujourdhui, int mois)
{
    DemandeDemarrage demande;
    demande.aujourdhui = aujourdhui;
    demande.mois = mois;
    demande.delaiAttente = options.attendre;
    demande.repli = options.base ? PolitiqueRepli::Aucun : PolitiqueRepli::PourCetteExecution;
    demande.nomBase = options.base;
    demande.dossier = options.dossier;
    demande.naissances = options.naissances;
    demande.mariages = options.mariages;
    demande.decesDepuis = options.decesDepuis;
    demande.avecCles = avecCles;

    const std::unique_ptr<Registre> registre = environnement.registre();
    const ResultatDemarrage resultat = session.demarrer(demande, *registre, environnement.attendre);
    switch (resultat.issue) {
    case ResultatDemarrage::Issue::Ouverte:
        break;
    case ResultatDemarrage::Issue::ReglagesEnEchec:
        throw EchecCommande(Statut::Registre, resultat.erreurReglages);
    case ResultatDemarrage::Issue::Interrompue:
        throw Interruption{environnement.arret()};
    case ResultatDemarrage::Issue::BaseFermee: {
        // The database the user asked for, and why it did not open: what a
        // fallback tried after it says little.
        const EchecConnexion& echec = resultat.echecs.constFirst();
        throw EchecCommande(Statut::Base, u"%1 « %2 » : %3"_s.arg(messageConnexionImpossible(),
                                                                  echec.base, echec.raison));
    }
    case ResultatDemarrage::Issue::ListesFermees:
        throw ErreurBase(resultat.erreurListes);
    }
    return Demarre{resultat.dossier, resultat.nomBase};
}

QString baseLue()
{
    return u"la base de données lue"_s;
}

// The entries of the days a notification covers, gathered for it.
class EntreesDuJour : public Export
{
public:
    void commencer() override {}
    void entree(const Anniversaire& anniversaire) override { m_entrees << anniversaire; }
    void terminer() override {}
    const QList<Anniversaire>& entrees() const { return m_entrees; }

private:
    QList<Anniversaire> m_entrees;
};

// isql-fb on a local database through the user's engine, in place of this
// process; returns only on failure.
[[noreturn]] void lancerIsql(const QStringList& demande)
{
    const QString& base = demande.constFirst();
    if (!estFichierLocal(base)) {
        throw EchecCommande(Statut::Option,
                            u"--isql : « %1 » n'est pas une base locale ; isql-fb l'ouvre "
                            u"lui-même."_s.arg(base));
    }
    AccesMoteur acces;
    try {
        acces = rejoindreMoteur();
    } catch (const ErreurBase& erreur) {
        throw EchecCommande(Statut::Base, erreur.message());
    }
    // The command line's own bytes, file names that are not UTF-8 included.
    QList<QByteArray> arguments;
    for (const QString& argument : QStringList{u"-user"_s, acces.utilisateur, u"-fetch_password"_s,
                                               DossierMoteur::duProcessus().motDePasse()} +
                                       demande.mid(1) +
                                       QStringList{nomPourMoteur(acces.adresse, base)})
        arguments << nomSysteme(argument);
    const QString raison = remplacerProcessus(u"isql-fb"_s, arguments);
    throw EchecCommande(Statut::Base, u"isql-fb : %1"_s.arg(raison));
}

// The close family that --famille asks for, read once the session is open.
std::optional<FamilleProche> familleDemandee(SessionAnniversaires& session, const Options& options,
                                             qint32 dossier)
{
    if (!options.famille)
        return std::nullopt;
    std::optional<FamilleProche> famille;
    try {
        famille = lireFamilleProche(session.connexion(), *options.famille, dossier, options.degres);
    } catch (const ErreurBase& erreur) {
        throw EchecCommande(Statut::Base, erreur.message());
    }
    if (!famille) {
        throw EchecCommande(Statut::Option,
                            u"--famille : aucune personne de clé %1 dans le dossier %2."_s.arg(
                                QString::number(*options.famille), QString::number(dossier)));
    }
    return famille;
}

// Reads the lists that `releve` covers and hands their entries to
// `destination`.
void exporter(Collecte& collecte, const Releve& releve, Export& destination)
{
    destination.commencer();
    switch (releve.etendue) {
    case Releve::Etendue::UnMois:
        collecte.mois(releve.mois, destination);
        break;
    case Releve::Etendue::TousLesMois:
        for (int mois = 1; mois <= 12; ++mois)
            collecte.mois(mois, destination);
        break;
    case Releve::Etendue::Prochains:
        collecte.prochains(releve.premierJour, releve.jours, destination);
        break;
    }
    destination.terminer();
}

// The entries that a calendar could not place, counted on standard error.
void signalerLaissesDeCote(int laissesDeCote, const Environnement& environnement)
{
    if (laissesDeCote > 0) {
        environnement.erreur(
            laissesDeCote == 1
                ? u"1 anniversaire sans jour ou sans année n'a pu être placé dans le calendrier."_s
                : u"%1 anniversaires sans jour ou sans année n'ont pu être placés dans le "
                  u"calendrier."_s.arg(laissesDeCote));
    }
}

int executer(const QStringList& arguments, const Environnement& environnement)
{
    const LectureOptions lecture = lireOptions(arguments);
    switch (lecture.demande) {
    case LectureOptions::Demande::Erreur:
        throw EchecCommande(Statut::Option, lecture.texte);
    case LectureOptions::Demande::Aide:
    case LectureOptions::Demande::Version: {
        Sortie sortie({}, environnement.sortie);
        sortie.ecrire(lecture.texte + u'\n');
        sortie.terminer();
        return int(Statut::Reussite);
    }
    case LectureOptions::Demande::Isql:
        lancerIsql(lecture.isql);
    case LectureOptions::Demande::Executer:
        break;
    }
    const Options& options = lecture.options;
    if (options.enregistrerMotDePasse)
        return enregistrerMotDePasseCalendrier(options, environnement);
    // The calendar and its password are checked before the database opens.
    std::optional<CiblePublication> publication;
    if (options.publier)
        publication = preparerPublication(options);
    // What can be known before the database opens is refused before the
    // output is opened: a named pipe's reader is then not kept waiting.
    if (options.sortie) {
        if (const std::optional<QByteArray> registre = environnement.fichierRegistre())
            refuserSortieSur(*options.sortie, *registre, u"le fichier des réglages"_s);
        if (options.base)
            refuserSortieSur(*options.sortie, nomSysteme(*options.base), baseLue());
    }
    if (options.format == Format::Pdf && !options.sortie && environnement.sortieEstUnTerminal())
        throw EchecCommande(Statut::Option,
                            u"Un PDF ne s'écrit pas sur un terminal : donnez --sortie FICHIER ou "
                            u"redirigez la sortie standard."_s);
    Sortie sortie(options.sortie, environnement.sortie);

    Releve releve;
    releve.maintenant = environnement.maintenant();
    releve.mois = options.mois.value_or(releve.aujourdhui().month());
    if (options.tousLesMois || (publication && !options.mois && !options.prochains)) {
        releve.etendue = Releve::Etendue::TousLesMois;
        releve.mois = 1;
    } else if (options.prochains || options.notifier) {
        releve.etendue = Releve::Etendue::Prochains;
        releve.jours = options.prochains.value_or(1);
        releve.mois = releve.aujourdhui().month();
    }

    // The calendar's UIDs are made of the record keys, and the close family
    // is told by them.
    const bool avecCles = options.format == Format::Ics || options.famille.has_value();
    SessionAnniversaires session;
    const Demarre demarre =
        demarrer(session, options, avecCles, environnement, releve.aujourdhui(), releve.mois);
    releve.dossier = demarre.dossier;
    // The database the stored settings or the host's keys named; nothing has
    // been written yet.
    if (options.sortie)
        refuserSortieSur(*options.sortie, nomSysteme(demarre.base), baseLue());
    if (releve.etendue == Releve::Etendue::Prochains) {
        try {
            releve.premierJour = session.connexion().dateDuServeur();
        } catch (const ErreurBase& erreur) {
            throw EchecCommande(Statut::Base, erreur.message());
        }
    }
    const std::optional<FamilleProche> famille = familleDemandee(session, options, releve.dossier);
    Collecte collecte(session, avecCles, [&environnement] {
        if (const int signal = environnement.arret())
            throw Interruption{signal};
    });
    if (famille)
        collecte.garderSeulement(*famille);
    if (options.notifier) {
        EntreesDuJour duJour;
        exporter(collecte, releve, duJour);
        if (const std::optional<Notification> notification =
                composerNotification(duJour.entrees(), releve.premierJour, releve.jours)) {
            if (const std::optional<QString> raison =
                    afficherNotification(notification->titre, notification->lignes)) {
                // D-Bus's own reasons sometimes end with a period, sometimes not.
                throw EchecCommande(Statut::Ecriture,
                                    u"Notification impossible : "_s + *raison +
                                        (raison->endsWith(u'.') ? u""_s : u"."_s));
            }
        }
        return int(Statut::Reussite);
    }

    if (publication) {
        ExportPublication aPublier(releve, options.rappel);
        exporter(collecte, releve, aPublier);
        publier(*publication, aPublier.evenements(), releve.dossier, sortie, environnement);
        signalerLaissesDeCote(aPublier.laissesDeCote(), environnement);
        return int(Statut::Reussite);
    }

    int laissesDeCote = 0;
    switch (options.format) {
    case Format::Texte: {
        ExportTexte texte(releve, sortie);
        exporter(collecte, releve, texte);
        break;
    }
    case Format::Csv: {
        ExportCsv csv(releve, sortie);
        exporter(collecte, releve, csv);
        break;
    }
    case Format::Json: {
        ExportJson json(releve, sortie);
        exporter(collecte, releve, json);
        break;
    }
    case Format::Ics: {
        ExportIcs ics(releve, options.rappel, sortie);
        exporter(collecte, releve, ics);
        laissesDeCote = ics.laissesDeCote();
        break;
    }
    case Format::Pdf: {
        ExportPdf pdf(options.annee.value_or(releve.aujourdhui().year()),
                      options.papierLettre ? ExportPdf::Papier::Lettre : ExportPdf::Papier::A4,
                      sortie);
        exporter(collecte, releve, pdf);
        break;
    }
    }
    sortie.terminer();
    signalerLaissesDeCote(laissesDeCote, environnement);
    return int(Statut::Reussite);
}

// The status of the failure being handled, after its message.
int rapporterEchec(const Environnement& environnement)
{
    try {
        throw;
    } catch (const EchecCommande& echec) {
        environnement.erreur(echec.message());
        if (echec.statut() == Statut::Option)
            environnement.erreur(u"Voir calendrino-cli --aide."_s);
        return int(echec.statut());
    } catch (const ErreurRegistre& erreur) {
        environnement.erreur(QString::fromUtf8(erreur.what()));
        return int(Statut::Registre);
    } catch (const ErreurBase& erreur) {
        environnement.erreur(u"Erreur BASE : Impossible de lire les anniversaires : "_s +
                             erreur.message());
        return int(Statut::Base);
    } catch (const std::exception& erreur) {
        environnement.erreur(u"Erreur : "_s + QString::fromUtf8(erreur.what()));
        return int(Statut::Base);
    } catch (...) {
        environnement.erreur(u"Erreur inconnue."_s);
        return int(Statut::Base);
    }
}

} // namespace

int executerCommande(const QStringList& arguments, const Environnement& environnement)
{
    try {
        return executer(arguments, environnement);
    } catch (const Interruption& interruption) {
        // As a shell reports a program that a signal ended.
        return 128 + interruption.signal;
    } catch (...) {
        // A stop cancels the statement under way, which then fails: that
        // failure is the stop's.
        if (const int signal = environnement.arret())
            return 128 + signal;
        return rapporterEchec(environnement);
    }
}

} // namespace calendrino
