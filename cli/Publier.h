#pragma once

#include "cli/EvenementIcs.h"
#include "core/Export.h"
#include "publication/ClientCalDav.h"
#include "publication/Publication.h"

#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include <optional>

namespace calendrino {

struct Environnement;
struct Options;
class Sortie;

// Where --publier sends the events, and as whom, checked before the
// database opens: an http or https URL without a password in it, the
// account's password from the keyring or CALENDRINO_MOT_DE_PASSE, the
// certificate of --ca. Throws EchecCommande (Statut::Option) naming what
// is wrong or missing.
struct CiblePublication
{
    QUrl calendrier;
    std::optional<ClientCalDav::Compte> compte;
    QList<QSslCertificate> autorites;
};
CiblePublication preparerPublication(const Options& options);

// The events of the ics export made calendar resources, one per event, each
// starting in a recent year and carrying its digest; kept until the lists
// are read.
class ExportPublication : public Export
{
public:
    ExportPublication(const Releve& releve, std::optional<int> rappelJours);

    void commencer() override {}
    void entree(const Anniversaire& anniversaire) override;
    void terminer() override {}

    const QList<EvenementPublie>& evenements() const { return m_evenements; }
    int laissesDeCote() const { return m_composeur.laissesDeCote(); }

private:
    ComposeurIcs m_composeur;
    QByteArray m_enTete;
    QList<EvenementPublie> m_evenements;
};

// The first year of every published event whose origin is older: a leap
// year, so that a 29 February can start in it, and recent, so that a
// server asked for a month expands a few years only. Fixed, so that an
// event stays the same from one year to the next.
inline constexpr int kPremiereAnneePubliee = 2020;

// Publishes `evenements` of dossier `dossier` to `cible`; on a terminal
// shows the progress, then writes one line to `sortie`: so many added,
// changed, deleted, unchanged. Throws EchecCommande (Statut::Base for the
// server, Statut::Ecriture for the state file) or Interruption on a stop.
void publier(const CiblePublication& cible, const QList<EvenementPublie>& evenements,
             qint32 dossier, Sortie& sortie, const Environnement& environnement);

// --enregistrer-mot-de-passe: asks the account's password on the terminal,
// without echo, and stores it in the keyring. The exit status.
int enregistrerMotDePasseCalendrier(const Options& options, const Environnement& environnement);

} // namespace calendrino
