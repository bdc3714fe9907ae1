/*
 * Creates the security database through the Firebird C API. A CREATE DATABASE executed with empty
 * handles attaches to the new file. One transaction then creates SYSDBA with the given password,
 * and the handle is detached. Each call's status vector is checked and turned into an exception
 * holding all its messages.
 */
#include "moteur/BaseSecurite.h"

#include "db/DossierMoteur.h"

#include <QFile>

#include <ibase.h>

#include <stdexcept>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

[[noreturn]] void echecFirebird(const ISC_STATUS* etat)
{
    std::string message;
    char ligne[1024];
    const ISC_STATUS* suite = etat;
    // fb_interpret advances `suite` through the status vector, one message per call, and the
    // messages are joined with " ; ".
    while (fb_interpret(ligne, sizeof ligne, &suite) > 0) {
        if (!message.empty())
            message += " ; ";
        message += ligne;
    }
    throw std::runtime_error(message);
}

void executer(ISC_STATUS* etat, isc_db_handle* base, isc_tr_handle* transaction,
              const QByteArray& instruction)
{
    // Dialect 3 statements (SQL_DIALECT_V6).
    if (isc_dsql_execute_immediate(etat, base, transaction, 0, instruction.constData(),
                                   SQL_DIALECT_V6, nullptr))
        echecFirebird(etat);
}

QString entreApostrophes(QString texte)
{
    // Doubles each quote inside the text and wraps it in quotes, making it an SQL string literal
    // for the path and the password.
    return u'\'' + texte.replace(u'\'', u"''"_s) + u'\'';
}

} // namespace

void creerBaseSecurite(const DossierMoteur& dossier, const QString& motDePasse)
{
    // Any earlier file is removed, as CREATE DATABASE fails on an existing file.
    QFile::remove(dossier.securite());
    ISC_STATUS_ARRAY etat{};
    isc_db_handle base = 0;
    isc_tr_handle transaction = 0;
    executer(
        etat, &base, &transaction,
        u"CREATE DATABASE %1 USER 'SYSDBA'"_s.arg(entreApostrophes(dossier.securite())).toUtf8());
    // The configuration names this database as its own security database:
    // the user lands in it.
    if (isc_start_transaction(etat, &transaction, 1, &base, 0, nullptr))
        echecFirebird(etat);
    executer(etat, &base, &transaction,
             u"CREATE USER SYSDBA PASSWORD %1 USING PLUGIN Srp"_s.arg(entreApostrophes(motDePasse))
                 .toUtf8());
    if (isc_commit_transaction(etat, &transaction))
        echecFirebird(etat);
    if (isc_detach_database(etat, &base))
        echecFirebird(etat);
}

} // namespace calendrino
