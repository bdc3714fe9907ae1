/*
 * Wraps one named QIBASE connection and its single transaction. connecter picks the route: the
 * user's engine for a local file, the client's credentials otherwise. It then registers the open
 * handle so that a stop can cancel it, and clears the transaction flag. demarrerTransaction starts
 * the transaction lazily before statements. deconnecter announces the close, unregisters the
 * handle, commits any open transaction and closes. Every failure surfaces as ErreurBase.
 */
#include "db/Connexion.h"

#include "db/ArretFirebird.h"
#include "db/DossierMoteur.h"
#include "db/ErreurBase.h"
#include "db/Identifiants.h"
#include "db/MoteurUtilisateur.h"

#include <QSqlError>
#include <QSqlQuery>

namespace calendrino {

// Gives each instance its own Qt connection name, e.g. calendrino-1 and then calendrino-2, so that
// several can sit in QSqlDatabase's registry at once.
static QString nouveauNomDeConnexion()
{
    static int compteur = 0;
    return QStringLiteral("calendrino-%1").arg(++compteur);
}

Connexion::Connexion(QObject* parent) : QObject(parent), m_nomConnexion(nouveauNomDeConnexion())
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomConnexion);
}

Connexion::~Connexion()
{
    // Closed before removal, so the signal, the unregistering and the commit of deconnecter still
    // happen.
    deconnecter();
    QSqlDatabase::removeDatabase(m_nomConnexion);
}

QSqlDatabase Connexion::base() const
{
    // Looks the connection up by name without opening it (the false argument); the connection is
    // registered once, by the constructor.
    return QSqlDatabase::database(m_nomConnexion, false);
}

void Connexion::definirNomBase(const QString& nom)
{
    if (estConnectee())
        throw ErreurBase(QStringLiteral("Le nom de la base ne change pas pendant la connexion"));
    m_nomBase = nom;
}

QString Connexion::nomBase() const
{
    return m_nomBase;
}

bool Connexion::estConnectee() const
{
    return base().isOpen();
}

bool Connexion::ouvrir(const QString& nomClient, const QString& utilisateur,
                       const QString& motDePasse)
{
    QSqlDatabase base = this->base();
    base.setDatabaseName(nomClient);
    // This form of open() hands the password to the driver without keeping it.
    if (base.open(utilisateur, motDePasse))
        return true;
    // Kept for the exception connecter throws; the failed connection is closed so that
    // estConnectee stays false.
    m_erreur = base.lastError().text();
    base.close();
    return false;
}

void Connexion::connecter()
{
    if (estConnectee())
        return;
    suivreArretsFirebird();
    bool ouverte = false;
    // A local file goes through the user's engine, whose address and credentials rejoindreMoteur
    // gives.
    if (estFichierLocal(m_nomBase)) {
        AccesMoteur acces = rejoindreMoteur();
        ouverte =
            ouvrir(nomPourMoteur(acces.adresse, m_nomBase), acces.utilisateur, acces.motDePasse);
        // The engine may have stopped, idle, between reading its address and
        // the connection: a new one is then at another address.
        if (!ouverte) {
            const AccesMoteur nouveau = rejoindreMoteur();
            // Retried only when the address changed; otherwise the second attempt would fail the
            // same way, and m_erreur keeps the first failure's text.
            if (nouveau.adresse != acces.adresse)
                ouverte = ouvrir(nomPourMoteur(nouveau.adresse, m_nomBase), nouveau.utilisateur,
                                 nouveau.motDePasse);
        }
    } else {
        const Identifiants identifiants = identifiantsConnexion();
        ouverte = ouvrir(m_nomBase, identifiants.utilisateur, identifiants.motDePasse);
    }
    if (!ouverte)
        throw ErreurBase(m_erreur);
    // Registered only after a successful open, paired with oublierConnexion in deconnecter.
    suivreConnexion(base());
    // A fresh connection has no transaction, whatever the flag held before.
    m_transactionActive = false;
}

void Connexion::deconnecter()
{
    if (!estConnectee())
        return;
    // Emitted while still open, so listeners release their statements before the commit and the
    // close.
    Q_EMIT fermetureDemandee();
    QSqlDatabase base = this->base();
    // Unregistered before the close, so interrompreRequetes, which holds the same lock, never
    // cancels on a handle being closed.
    oublierConnexion(base);
    if (m_transactionActive) {
        // The program never writes: a commit that fails (a lost server) loses
        // nothing, and the connection must end all the same.
        base.commit();
        m_transactionActive = false;
    }
    base.close();
}

QDate Connexion::dateDuServeur()
{
    demarrerTransaction();
    QSqlQuery requete(base());
    if (!requete.exec(QStringLiteral("select current_date from rdb$database")) || !requete.next())
        throw ErreurBase(requete.lastError().text());
    // The single column of the single row; the query's statement ends when it goes out of scope.
    return requete.value(0).toDate();
}

void Connexion::demarrerTransaction()
{
    // Returns at once when active, which lets the lists call it before every statement.
    if (m_transactionActive)
        return;
    if (!estConnectee())
        throw ErreurBase(QStringLiteral("Base non connectée : %1").arg(nomBase()));
    QSqlDatabase base = this->base();
    if (!base.transaction())
        throw ErreurBase(base.lastError().text());
    m_transactionActive = true;
}

} // namespace calendrino
