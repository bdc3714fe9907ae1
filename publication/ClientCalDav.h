#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace calendrino {

// What a publication needs of a CalDAV server (RFC 4791), one request at a
// time, each waited for in an event loop of its own: the calendar
// collection at `collection`, its resources with their ETags, some of them
// read, and conditional writes. Basic authentication sent with each request
// when there is an account. HTTPS with the system's certificates and the
// extra ones given. A stop asked (`arret` gives its signal) aborts the
// request under way and throws PublicationArretee; no answer, a TLS failure
// or an answer the server should not give throws ErreurPublication with the
// URL and the server's answer.
class ClientCalDav
{
public:
    struct Compte
    {
        QString utilisateur;
        QString motDePasse;
    };

    ClientCalDav(const QUrl& collection, std::optional<Compte> compte,
                 const QList<QSslCertificate>& autorites, std::function<int()> arret);

    // The collection ends with a slash.
    const QUrl& collection() const { return m_collection; }
    // The URL as messages show it: without an account.
    QString adresse() const;

    // Makes the calendar collection when absent; true when it made it.
    bool assurerCalendrier();

    // The resources of the collection (their paths, percent-decoded) with
    // their ETags.
    QHash<QString, QByteArray> lister();

    struct Ressource
    {
        QByteArray etag;
        QByteArray donnees; // the iCalendar text
    };
    // The resources at those paths that exist, read in a few requests.
    QHash<QString, Ressource> lire(const QStringList& chemins);

    enum class Condition { Absente, EtiquetteEgale };
    struct Ecriture
    {
        bool faite = false; // false: the precondition failed (412)
        QByteArray etag;    // the new ETag when the server gives it
    };
    // PUT with If-None-Match: * (Absente) or If-Match: etag.
    Ecriture deposer(const QString& chemin, const QByteArray& donnees, Condition condition,
                     const QByteArray& etag = {});
    // DELETE with If-Match: etag; a resource already gone counts as done.
    Ecriture supprimer(const QString& chemin, const QByteArray& etag);

    // The path of a resource named `nom` in the collection.
    QString cheminDe(const QString& nom) const;

private:
    struct Reponse
    {
        int statut = 0;
        QByteArray etag;
        QByteArray corps;
    };
    Reponse envoyer(const QByteArray& methode, const QString& chemin, const QByteArray& corps,
                    const QList<std::pair<QByteArray, QByteArray>>& entetes);
    [[noreturn]] void refus(const QByteArray& methode, const QString& chemin,
                            const Reponse& reponse) const;

    QUrl m_collection;
    std::optional<Compte> m_compte;
    QList<QSslCertificate> m_autorites;
    std::function<int()> m_arret;
    QNetworkAccessManager m_reseau;
};

} // namespace calendrino
