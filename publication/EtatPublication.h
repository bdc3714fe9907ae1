#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace calendrino {

// What a publication sent to one calendar, by UID: the resource's path, the
// digest of the content sent and the ETag the server gave it. Kept between
// runs in a small JSON file so that a run sends only what changed.
struct EtatPublication
{
    struct Envoi
    {
        QString chemin;
        QByteArray empreinte;
        QByteArray etag;
    };

    QString calendrier; // the URL, for the person who opens the file
    QHash<QString, Envoi> envois;
};

// The state file of the calendar `calendrier` published by `utilisateur`
// for dossier `dossier`: $XDG_STATE_HOME/calendrino/ (~/.local/state/...),
// one file per calendar, account and dossier.
QString fichierEtat(const QString& calendrier, const QString& utilisateur, qint32 dossier);

// The state kept in `fichier`; empty when there is none or it cannot be
// read (the server then tells what is there).
EtatPublication lireEtat(const QString& fichier);

// Writes `etat` to `fichier` whole or not at all (a new file flushed to the
// disk, then renamed over the old one), its folder made when absent. Throws
// ErreurPublication (Cause::Etat) with the system's reason.
void ecrireEtat(const QString& fichier, const EtatPublication& etat);

} // namespace calendrino
