#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace calendrino {

// The program's one connection to the genealogy database and its one
// transaction, which every list and statement shares (the window holds it as
// IBConnection1 and SQLTransaction1). It owns a Qt connection of the QIBASE
// driver under a name of its own, so that several can coexist, and removes
// it when destroyed.
//
// The driver attaches in dialect 3 with UTF8 as the connection character
// set; the server converts the database's ISO8859_1 texts, so they read as
// the database holds them. User name and password come from
// identifiantsConnexion() for a server, from the user's engine for a file.
//
// The transaction (concurrency, wait, read-write: Firebird's defaults) is
// started by demarrerTransaction(), which the lists call before each
// statement; it ends with a commit when the connection closes, and never
// otherwise. Errors are thrown as ErreurBase with the driver's text.
class Connexion : public QObject
{
    Q_OBJECT

public:
    explicit Connexion(QObject* parent = nullptr);
    ~Connexion() override;

    // A file path opens the database through the user's own engine
    // (MoteurUtilisateur), "host:/path" reaches that server with the
    // connection's user name and password. Only while closed.
    void definirNomBase(const QString& nom);
    QString nomBase() const;

    // Does nothing when already connected. On failure the connection stays
    // closed and ErreurBase carries the driver's text.
    void connecter();
    // Closes every list and statement on this connection, commits the
    // transaction and detaches. Does nothing when closed.
    void deconnecter();
    bool estConnectee() const;

    // Starts the transaction when it is not active; does nothing otherwise.
    void demarrerTransaction();
    bool transactionActive() const { return m_transactionActive; }

    // The database server's date (CURRENT_DATE), read in the transaction:
    // the clock from which the lists take the current year. Throws
    // ErreurBase.
    QDate dateDuServeur();

    // The Qt connection on which the lists prepare their statements.
    QSqlDatabase base() const;

Q_SIGNALS:
    // Sent by deconnecter() before the transaction ends: whoever runs a
    // statement on this connection releases it now.
    void fermetureDemandee();

private:
    // False with the driver's text in m_erreur.
    bool ouvrir(const QString& nomClient, const QString& utilisateur, const QString& motDePasse);

    const QString m_nomConnexion;
    QString m_nomBase;
    QString m_erreur;
    bool m_transactionActive = false;
};

} // namespace calendrino
