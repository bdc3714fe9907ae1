#pragma once

#include "db/Ligne.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace calendrino {

class Connexion;

// The statement that lists a couple's children (the window holds it as
// SQLQueryEnfants): every person whose father and mother are the two given
// persons, in ascending order of year of birth, with the columns NOM and
// NAISSANCE. It runs in the connection's transaction; the statement stays
// prepared, with its last result, until the next run or the connection's
// closing.
class RequeteEnfants : public QObject
{
    Q_OBJECT

public:
    // The statement's six lines, joined by CR LF (none after the last).
    static QString texte();

    // The connection must outlive the statement's use of it.
    explicit RequeteEnfants(Connexion& connexion, QObject* parent = nullptr);

    // Closes the previous result, binds position 0 (cle_pere) and 1
    // (cle_mere), runs the statement and returns its rows. Throws ErreurBase
    // with the driver's text on failure.
    QList<Ligne> executer(qint32 clePere, qint32 cleMere);
    // Releases the statement and its result without ending the transaction.
    void fermer();

private:
    QPointer<Connexion> m_connexion;
    std::optional<QSqlQuery> m_requete;
};

} // namespace calendrino
