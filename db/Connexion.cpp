#include "db/Connexion.h"

#include "db/ArretFirebird.h"
#include "db/ErreurBase.h"
#include "db/Identifiants.h"
#include "db/MoteurEmbarque.h"

#include <QSqlError>

namespace calendrino {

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
    deconnecter();
    QSqlDatabase::removeDatabase(m_nomConnexion);
}

QSqlDatabase Connexion::base() const
{
    return QSqlDatabase::database(m_nomConnexion, false);
}

void Connexion::definirNomBase(const QString& nom)
{
    if (estConnectee())
        throw ErreurBase(QStringLiteral("Le nom de la base ne change pas pendant la connexion"));
    base().setDatabaseName(nom);
}

QString Connexion::nomBase() const
{
    return base().databaseName();
}

bool Connexion::estConnectee() const
{
    return base().isOpen();
}

void Connexion::connecter()
{
    if (estConnectee())
        return;
    preparerMoteurEmbarque();
    QSqlDatabase base = this->base();
    const Identifiants identifiants = identifiantsConnexion();
    // This form of open() hands the password to the driver without keeping it.
    if (!base.open(identifiants.utilisateur, identifiants.motDePasse)) {
        const QString message = base.lastError().text();
        base.close();
        throw ErreurBase(message);
    }
    suivreConnexion(base);
    m_transactionActive = false;
}

void Connexion::deconnecter()
{
    if (!estConnectee())
        return;
    Q_EMIT fermetureDemandee();
    QSqlDatabase base = this->base();
    oublierConnexion(base);
    if (m_transactionActive) {
        // The program never writes: a commit that fails (a lost server) loses
        // nothing, and the connection must end all the same.
        base.commit();
        m_transactionActive = false;
    }
    base.close();
}

void Connexion::demarrerTransaction()
{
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
