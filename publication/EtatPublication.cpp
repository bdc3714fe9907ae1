/*
 * Finds, reads and writes the JSON file that records what a publication sent to one calendar.
 * fichierEtat derives a short file name from the calendar, account and dossier under the state
 * folder. lireEtat turns that JSON back into an EtatPublication and falls back to an empty one
 * whenever the file cannot be used. ecrireEtat writes the same shape compactly through
 * RemplacementFichier and turns every failure into an ErreurPublication of cause Etat.
 */
#include "publication/EtatPublication.h"

#include "plateforme/FichierSortie.h"
#include "publication/ErreurPublication.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString dossierEtat()
{
    // An empty or relative XDG_STATE_HOME is ignored in favour of the home fallback, since the XDG
    // base directory rules only accept absolute paths.
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + u"/calendrino"_s;
    return QDir::homePath() + u"/.local/state/calendrino"_s;
}

} // namespace

QString fichierEtat(const QString& calendrier, const QString& utilisateur, qint32 dossier)
{
    // The newlines keep the parts apart, so ("ab", "c") and ("a", "bc") give different keys.
    const QByteArray cle =
        (calendrier + u'\n' + utilisateur + u'\n' + QString::number(dossier)).toUtf8();
    // Only the first 16 hex digits (64 bits) of the SHA-256 digest name the file, so the name
    // stays short and holds neither the URL nor the account in clear.
    const QByteArray nom =
        QCryptographicHash::hash(cle, QCryptographicHash::Sha256).toHex().first(16);
    return dossierEtat() + u"/publication-"_s + QString::fromLatin1(nom) + u".json"_s;
}

EtatPublication lireEtat(const QString& fichier)
{
    EtatPublication etat;
    QFile lu(fichier);
    if (!lu.open(QIODevice::ReadOnly))
        return etat;
    // Malformed JSON gives a null document whose object() is empty, so a broken file also reads as
    // an empty state. A missing field reads as an empty string.
    const QJsonObject racine = QJsonDocument::fromJson(lu.readAll()).object();
    etat.calendrier = racine.value(u"calendrier"_s).toString();
    const QJsonObject envois = racine.value(u"evenements"_s).toObject();
    for (auto it = envois.begin(); it != envois.end(); ++it) {
        const QJsonObject envoi = it.value().toObject();
        // Digest and ETag are kept as JSON strings through fromLatin1 in ecrireEtat and toLatin1
        // here, which maps each byte to one character and back unchanged.
        etat.envois.insert(it.key(), {envoi.value(u"chemin"_s).toString(),
                                      envoi.value(u"empreinte"_s).toString().toLatin1(),
                                      envoi.value(u"etag"_s).toString().toLatin1()});
    }
    return etat;
}

void ecrireEtat(const QString& fichier, const EtatPublication& etat)
{
    QJsonObject envois;
    for (auto it = etat.envois.begin(); it != etat.envois.end(); ++it) {
        envois.insert(it.key(), QJsonObject{
                                    {u"chemin"_s, it->chemin},
                                    {u"empreinte"_s, QString::fromLatin1(it->empreinte)},
                                    {u"etag"_s, QString::fromLatin1(it->etag)},
                                });
    }
    const QByteArray octets =
        QJsonDocument(QJsonObject{{u"calendrier"_s, etat.calendrier}, {u"evenements"_s, envois}})
            .toJson(QJsonDocument::Compact);

    // The lambda only builds the exception, so each failure point below throws it with its own
    // reason.
    const auto echec = [&fichier](const QString& raison) {
        return ErreurPublication(
            ErreurPublication::Cause::Etat,
            u"Impossible d'écrire l'état de la publication « %1 » : %2"_s.arg(fichier, raison));
    };
    const QString dossier = QFileInfo(fichier).path();
    if (!QDir().mkpath(dossier))
        throw echec(u"le dossier ne peut être créé."_s);
    // The three steps are chained with ||, so the first one that fails skips the rest, and its
    // raison() is the one reported.
    RemplacementFichier remplacement;
    if (!remplacement.ouvrir(QFile::encodeName(fichier)) || !remplacement.ecrire(octets) ||
        !remplacement.terminer())
        throw echec(remplacement.raison());
}

} // namespace calendrino
