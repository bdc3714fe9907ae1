/*
 * Reads a database's own content into lines that can be compared. lireContenuBase opens a fresh
 * QIBASE connection and lets lire walk the user tables and then the user procedures. It then
 * removes the connection again.
 */
#include "tests/support/ContenuBase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {

QString erreur(const QSqlQuery& requete)
{
    return requete.lastError().text() + u"\n"_s + requete.lastQuery();
}

QString texte(const QVariant& valeur)
{
    // This keeps a NULL apart from an empty string, which stays empty.
    return valeur.isNull() ? u"<null>"_s : valeur.toString();
}

QString lire(QSqlDatabase& base, QStringList& contenu)
{
    QSqlQuery tables(base);
    // coalesce counts a NULL system flag as a user relation, and trim drops the padding of the
    // CHAR names.
    if (!tables.exec(u"select trim(rdb$relation_name) from rdb$relations "
                     u"where coalesce(rdb$system_flag, 0) = 0 order by 1"_s))
        return erreur(tables);
    QStringList noms;
    while (tables.next())
        noms << tables.value(0).toString();
    for (const QString& table : noms) {
        QSqlQuery lignes(base);
        // The quoted name finds tables whose stored name is mixed case or reserved.
        if (!lignes.exec(u"select * from \"%1\""_s.arg(table)))
            return erreur(lignes);
        QStringList deLaTable;
        while (lignes.next()) {
            // Each line starts with its table name, for example "CLIENT|1|<null>".
            QStringList valeurs{table};
            for (int colonne = 0; colonne < lignes.record().count(); ++colonne)
                valeurs << texte(lignes.value(colonne));
            deLaTable << valeurs.join(u'|');
        }
        // The sort fixes the row order, since select * gives none.
        deLaTable.sort();
        contenu << deLaTable;
    }
    QSqlQuery procedures(base);
    if (!procedures.exec(u"select trim(rdb$procedure_name), rdb$procedure_source from "
                         u"rdb$procedures where coalesce(rdb$system_flag, 0) = 0 order by 1"_s))
        return erreur(procedures);
    while (procedures.next())
        contenu << u"PROCEDURE|%1|%2"_s.arg(procedures.value(0).toString(),
                                            texte(procedures.value(1)));
    return {};
}

} // namespace

QString lireContenuBase(const QString& nomBase, const QString& motDePasse, QStringList& contenu)
{
    contenu.clear();
    static int compteur = 0;
    // The counter gives each call its own connection name, so no name still registered is reused.
    const QString nomConnexion = u"contenu-base-%1"_s.arg(++compteur);
    QString resultat;
    {
        // The handle lives only in this block because removeDatabase needs every handle gone
        // first.
        QSqlDatabase base = QSqlDatabase::addDatabase(u"QIBASE"_s, nomConnexion);
        base.setDatabaseName(nomBase);
        if (base.open(u"SYSDBA"_s, motDePasse))
            resultat = lire(base, contenu);
        else
            resultat = base.lastError().text();
        base.close();
    }
    QSqlDatabase::removeDatabase(nomConnexion);
    return resultat;
}
