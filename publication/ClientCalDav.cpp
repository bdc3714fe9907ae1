/*
 * Talks to one CalDAV collection with synchronous requests. envoyer builds each request and waits
 * in a local event loop that a timer leaves when the stop callback asks; it returns the status,
 * ETag and body. refus turns a status that is not accepted into an ErreurPublication.
 * assurerCalendrier creates the collection when PROPFIND finds none. lister and lire read ETags
 * and event data from multistatus answers parsed by lireMultistatus. deposer and supprimer write
 * on an ETag condition and report a 412 as a lost race rather than an error.
 */
#include "publication/ClientCalDav.h"

#include "publication/ErreurPublication.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kDav = u"DAV:"_s;
const QString kCalDav = u"urn:ietf:params:xml:ns:caldav"_s;

// A stop is seen within that many milliseconds.
constexpr int kVeilleArret = 50;
// A server that sends nothing for that long is taken as gone: a daily run
// must not wait for ever. Radicale answers a new event in a 5,000-event
// calendar in under a second.
constexpr int kSilenceMax = 120000;
// Paths read by one calendar-multiget.
constexpr qsizetype kLectureParRequete = 100;

// One <response> of a multistatus.
struct ReponseDav
{
    QString chemin;
    QByteArray etag;
    QByteArray donnees;
    bool collection = false;
    bool trouvee = true; // false when its properties' status is no 200
};

QString cheminDecode(const QString& href)
{
    // An href may be a whole URL or a path.
    return QUrl::fromPercentEncoding(QUrl(href).path(QUrl::FullyEncoded).toUtf8());
}

QList<ReponseDav> lireMultistatus(const QByteArray& xml)
{
    QList<ReponseDav> reponses;
    QXmlStreamReader lecteur(xml);
    // One response is built at a time: it is reset at its start tag and appended at its end tag,
    // so elements outside any response are ignored.
    ReponseDav courante;
    bool dansReponse = false;
    while (!lecteur.atEnd()) {
        lecteur.readNext();
        if (lecteur.isStartElement()) {
            const QStringView nom = lecteur.name();
            const QStringView espace = lecteur.namespaceUri();
            if (espace == kDav && nom == u"response") {
                courante = ReponseDav();
                dansReponse = true;
            } else if (dansReponse && espace == kDav && nom == u"href") {
                courante.chemin = cheminDecode(lecteur.readElementText());
            } else if (dansReponse && espace == kDav && nom == u"getetag") {
                courante.etag = lecteur.readElementText().trimmed().toUtf8();
            } else if (dansReponse && espace == kDav && nom == u"collection") {
                courante.collection = true;
            } else if (dansReponse && espace == kDav && nom == u"status") {
                const QString statut = lecteur.readElementText();
                // A status reads like HTTP/1.1 404 Not Found; any status without " 200 " marks the
                // whole response not found, even when another propstat of it had 200.
                if (!statut.contains(u" 200 "_s))
                    courante.trouvee = false;
            } else if (dansReponse && espace == kCalDav && nom == u"calendar-data") {
                courante.donnees = lecteur.readElementText().toUtf8();
            }
        } else if (lecteur.isEndElement() && lecteur.namespaceUri() == kDav &&
                   lecteur.name() == u"response") {
            reponses << courante;
            dansReponse = false;
        }
    }
    // Callers catch this runtime_error and throw it again as an ErreurPublication that names the
    // request.
    if (lecteur.hasError())
        throw std::runtime_error(lecteur.errorString().toStdString());
    return reponses;
}

QString texteXml(const QString& texte)
{
    // Escapes &, <, > and ", which is enough for XML text.
    return texte.toHtmlEscaped();
}

// What the common refusals mean for a publication.
QString sensDuStatut(int statut)
{
    // An empty text makes refus leave out the parenthesis.
    switch (statut) {
    case 401:
        return u"identifiant ou mot de passe refusé"_s;
    case 403:
        return u"accès refusé à ce compte"_s;
    case 404:
        return u"calendrier introuvable"_s;
    case 405:
        return u"ce n'est pas un calendrier et il ne peut y être créé"_s;
    case 409:
        return u"le dossier qui doit le contenir n'existe pas"_s;
    case 412:
        return u"l'événement a changé sur le serveur entre-temps"_s;
    case 507:
        return u"plus de place sur le serveur"_s;
    default:
        return {};
    }
}

} // namespace

ClientCalDav::ClientCalDav(const QUrl& collection, std::optional<Compte> compte,
                           const QList<QSslCertificate>& autorites, std::function<int()> arret)
    : m_collection(collection), m_compte(std::move(compte)), m_autorites(autorites),
      m_arret(std::move(arret))
{
    // Without the slash, cheminDe would join /cal and x.ics into /calx.ics.
    QString chemin = m_collection.path();
    if (!chemin.endsWith(u'/'))
        m_collection.setPath(chemin + u'/');
    // Each reply is the request's own (unique_ptr).
    m_reseau.setAutoDeleteReplies(false);
}

QString ClientCalDav::adresse() const
{
    // User info is dropped, so credentials written in the URL never reach a message.
    return m_collection.toString(QUrl::RemoveUserInfo);
}

QString ClientCalDav::cheminDe(const QString& nom) const
{
    return m_collection.path() + nom;
}

ClientCalDav::Reponse ClientCalDav::envoyer(const QByteArray& methode, const QString& chemin,
                                            const QByteArray& corps,
                                            const QList<std::pair<QByteArray, QByteArray>>& entetes)
{
    QUrl url = m_collection;
    url.setPath(chemin);
    // Credentials go only through the Authorization header built from m_compte.
    url.setUserInfo({});
    QNetworkRequest requete(url);
    // Redirects are followed except from https to http.
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The transfer is aborted once no data has moved for kSilenceMax milliseconds.
    requete.setTransferTimeout(kSilenceMax);
    if (m_compte) {
        const QByteArray jeton = (m_compte->utilisateur + u':' + m_compte->motDePasse).toUtf8();
        // Basic authentication sends the base64 of user:password in UTF-8: the user a with the
        // password b gives YTpi.
        requete.setRawHeader("Authorization", "Basic " + jeton.toBase64());
    }
    for (const auto& [nom, valeur] : entetes)
        requete.setRawHeader(nom, valeur);
    // The extra authorities are added to the default ones, and only for https.
    if (url.scheme() == u"https" && !m_autorites.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_autorites);
        requete.setSslConfiguration(tls);
    }

    // The unique_ptr deletes the reply on every way out, including the throws below.
    const std::unique_ptr<QNetworkReply> reponse(
        m_reseau.sendCustomRequest(requete, methode, corps));
    QEventLoop boucle;
    QObject::connect(reponse.get(), &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    QTimer veille;
    // Every kVeilleArret milliseconds the stop callback is asked; a nonzero answer leaves the loop
    // while the reply is still unfinished.
    QObject::connect(&veille, &QTimer::timeout, &boucle, [this, &boucle] {
        if (m_arret())
            boucle.quit();
    });
    veille.start(kVeilleArret);
    // When the reply is already finished the loop is skipped, since its finished signal would not
    // come again to quit it.
    if (!reponse->isFinished())
        boucle.exec();
    // A reply still unfinished means the loop was left for a stop: the request is aborted and the
    // callback's value travels in PublicationArretee.
    if (!reponse->isFinished()) {
        reponse->abort();
        throw PublicationArretee{m_arret()};
    }

    Reponse lue;
    lue.statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    lue.etag = reponse->rawHeader("ETag");
    lue.corps = reponse->readAll();
    // Status 0 means no HTTP answer came at all; any HTTP status, even an error, is returned for
    // the caller to judge.
    if (lue.statut == 0) {
        // No HTTP answer: the connection, the name or TLS failed.
        const QString raison = reponse->errorString();
        const bool tls = reponse->error() == QNetworkReply::SslHandshakeFailedError;
        throw ErreurPublication(
            ErreurPublication::Cause::Serveur,
            u"Publication impossible sur « %1 » : %2 (%3)."_s.arg(
                adresse(), tls ? u"échec de la connexion TLS"_s : u"le serveur ne répond pas"_s,
                raison));
    }
    return lue;
}

// refus always throws, so the code after each call to it runs only for an accepted status. A 412
// on PUT gives, for example, "PUT 412 (l'événement a changé sur le serveur entre-temps)".
void ClientCalDav::refus(const QByteArray& methode, const QString& chemin,
                         const Reponse& reponse) const
{
    QUrl url = m_collection;
    url.setPath(chemin);
    const QString sens = sensDuStatut(reponse.statut);
    throw ErreurPublication(ErreurPublication::Cause::Serveur,
                            u"Publication impossible sur « %1 » : %2 %3%4."_s.arg(
                                url.toString(QUrl::RemoveUserInfo), QString::fromLatin1(methode),
                                QString::number(reponse.statut),
                                sens.isEmpty() ? QString() : u" ("_s + sens + u')'));
}

bool ClientCalDav::assurerCalendrier()
{
    // Depth 0 asks about the collection alone.
    const QByteArray demande = R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:"><d:prop><d:resourcetype/></d:prop></d:propfind>)";
    const Reponse lue =
        envoyer("PROPFIND", m_collection.path(), demande,
                {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}});
    // Any 207 counts as an existing calendar, and the resource type in it is not read. The
    // function returns true only when the collection was just made.
    if (lue.statut == 207)
        return false;
    // Only a 404 leads to MKCALENDAR, which must answer 201.
    if (lue.statut != 404)
        refus("PROPFIND", m_collection.path(), lue);
    const Reponse creation = envoyer("MKCALENDAR", m_collection.path(), {}, {});
    if (creation.statut != 201)
        refus("MKCALENDAR", m_collection.path(), creation);
    return true;
}

QHash<QString, QByteArray> ClientCalDav::lister()
{
    // Depth 1 lists the collection and its direct members.
    const QByteArray demande = R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>)";
    const Reponse lue =
        envoyer("PROPFIND", m_collection.path(), demande,
                {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
    if (lue.statut != 207)
        refus("PROPFIND", m_collection.path(), lue);
    QHash<QString, QByteArray> ressources;
    try {
        for (const ReponseDav& reponse : lireMultistatus(lue.corps)) {
            // The collection itself, and members whose status is not 200, are left out; the result
            // maps each decoded path to its ETag.
            if (!reponse.collection && reponse.trouvee)
                ressources.insert(reponse.chemin, reponse.etag);
        }
    } catch (const std::runtime_error& erreur) {
        throw ErreurPublication(
            ErreurPublication::Cause::Serveur,
            u"Publication impossible sur « %1 » : réponse illisible à "
            u"PROPFIND (%2)."_s.arg(adresse(), QString::fromUtf8(erreur.what())));
    }
    return ressources;
}

QHash<QString, ClientCalDav::Ressource> ClientCalDav::lire(const QStringList& chemins)
{
    QHash<QString, Ressource> lues;
    // Paths go in batches of kLectureParRequete: 250 paths make three REPORTs, of 100, 100 and 50.
    for (qsizetype debut = 0; debut < chemins.size(); debut += kLectureParRequete) {
        QString demande = uR"(<?xml version="1.0" encoding="utf-8"?>
<c:calendar-multiget xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">
<d:prop><d:getetag/><c:calendar-data/></d:prop>
)"_s;
        // Each path is percent-encoded with / and @ kept, then escaped for XML: /cal/a b.ics
        // becomes /cal/a%20b.ics.
        for (const QString& chemin : chemins.mid(debut, kLectureParRequete))
            demande += u"<d:href>"_s +
                       texteXml(QString::fromUtf8(QUrl::toPercentEncoding(chemin, "/@"))) +
                       u"</d:href>\n"_s;
        demande += u"</c:calendar-multiget>\n"_s;
        const Reponse lue =
            envoyer("REPORT", m_collection.path(), demande.toUtf8(),
                    {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
        if (lue.statut != 207)
            refus("REPORT", m_collection.path(), lue);
        try {
            for (const ReponseDav& reponse : lireMultistatus(lue.corps)) {
                // Paths the server did not find, or answered without calendar data, are simply
                // missing from the result.
                if (reponse.trouvee && !reponse.donnees.isEmpty())
                    lues.insert(reponse.chemin, Ressource{reponse.etag, reponse.donnees});
            }
        } catch (const std::runtime_error& erreur) {
            throw ErreurPublication(
                ErreurPublication::Cause::Serveur,
                u"Publication impossible sur « %1 » : réponse illisible à REPORT (%2)."_s.arg(
                    adresse(), QString::fromUtf8(erreur.what())));
        }
    }
    return lues;
}

ClientCalDav::Ecriture ClientCalDav::deposer(const QString& chemin, const QByteArray& donnees,
                                             Condition condition, const QByteArray& etag)
{
    // Absente writes only when nothing is there yet (If-None-Match: *); any other condition
    // replaces only the version that has this ETag.
    const Reponse lue =
        envoyer("PUT", chemin, donnees,
                {{"Content-Type", "text/calendar; charset=utf-8"},
                 condition == Condition::Absente ? std::pair{"If-None-Match"_ba, "*"_ba}
                                                 : std::pair{"If-Match"_ba, etag}});
    // 412 means the condition failed; {false, {}} leaves the conflict to the caller instead of
    // throwing.
    if (lue.statut == 412)
        return {false, {}};
    if (lue.statut != 201 && lue.statut != 204 && lue.statut != 200)
        refus("PUT", chemin, lue);
    // The new ETag comes from the response header and is empty when the server sends none.
    return {true, lue.etag};
}

ClientCalDav::Ecriture ClientCalDav::supprimer(const QString& chemin, const QByteArray& etag)
{
    const Reponse lue = envoyer("DELETE", chemin, {}, {{"If-Match", etag}});
    if (lue.statut == 412)
        return {false, {}};
    // 404 counts as done, since the event is already gone.
    if (lue.statut != 204 && lue.statut != 200 && lue.statut != 404)
        refus("DELETE", chemin, lue);
    return {true, {}};
}

} // namespace calendrino
