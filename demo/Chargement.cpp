/*
 * Turns a generated tree into a Firebird database. creerBase builds the empty file by feeding
 * isql-fb a temporary script: a CREATE DATABASE statement followed by the schema. chargerArbre
 * then opens the file through the QIBASE driver and writes every dossier, person, birth and death
 * event, union and marriage event in one transaction. Names, towns and descriptions are looked up
 * from the indexes the tree holds, and unknown days, keys and values go in as typed NULLs.
 * creerBase must run before chargerArbre on the same file, and both throw std::runtime_error at
 * the first failure.
 */
#include "demo/Chargement.h"

#include "demo/Noms.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <stdexcept>

namespace calendrino {

namespace {

[[noreturn]] void echec(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString texte(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An unknown day makes the whole SQL date NULL, though the year and month are still written to
// their own columns.
QVariant dateSql(const Date& date)
{
    if (date.jour == 0)
        return QVariant(QMetaType::fromType<QDate>());
    return QDate(date.annee, date.mois, date.jour);
}

// Writes the date in French, with kMois indexed by month − 1: 3 March 1700 gives "3 mars 1700",
// and without a day "mars 1700".
QString dateEcrite(const Date& date)
{
    QString ecrite = texte(kMois[date.mois - 1]) + u' ' + QString::number(date.annee);
    return date.jour == 0 ? ecrite : QString::number(date.jour) + u' ' + ecrite;
}

// A NULL typed as int, for the integer columns.
QVariant nul()
{
    return QVariant(QMetaType::fromType<int>());
}

// Key 0 means an unknown parent and is stored as NULL rather than 0.
QVariant cleOuNul(int cle)
{
    return cle == 0 ? nul() : QVariant(cle);
}

// One prepared insert, executed once per row.
class Insertion
{
public:
    // Prepared once; a statement that fails to prepare throws at once instead of at the first row.
    Insertion(const QSqlDatabase& base, const QString& sql) : m_requete(base)
    {
        if (!m_requete.prepare(sql))
            echec(m_requete.lastError().text());
    }

    // Values bind by position 0, 1, … in the order of the statement's placeholders, so each list
    // must match its statement.
    void executer(const QVariantList& valeurs)
    {
        for (int i = 0; i < valeurs.size(); ++i)
            m_requete.bindValue(i, valeurs[i]);
        if (!m_requete.exec())
            echec(m_requete.lastError().text());
    }

private:
    QSqlQuery m_requete;
};

void chargerDans(QSqlDatabase& base, const Arbre& arbre)
{
    Insertion dossier(
        base, QStringLiteral("INSERT INTO DOSSIER (CLE_DOSSIER, NOM_DOSSIER) VALUES (?, ?)"));
    // Dossiers are numbered from 1 like the tree's; their names cycle through kNoms when there are
    // more dossiers than names.
    for (int d = 1; d <= arbre.dossiers; ++d)
        dossier.executer(
            {d, QStringLiteral("Famille ") + texte(kNoms[(d - 1) % std::size(kNoms)])});

    Insertion individu(
        base, QStringLiteral("INSERT INTO INDIVIDU (CLE_FICHE, KLE_DOSSIER, NOM, PRENOM, SEXE, "
                             "DECEDE, DATE_NAISSANCE, "
                             "DATE_DECES, ANNEE_NAISSANCE, AGE_AU_DECES, CLE_PERE, CLE_MERE) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Insertion evenement(base, QStringLiteral("INSERT INTO EVENEMENTS_IND (EV_IND_CLEF, "
                                             "EV_IND_KLE_FICHE, EV_IND_KLE_DOSSIER, EV_IND_TYPE, "
                                             "EV_IND_DATE, EV_IND_DATE_YEAR, EV_IND_DATE_MOIS, "
                                             "EV_IND_DATE_WRITEN, EV_IND_VILLE, EV_IND_CP) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Event keys run from 1 across births and deaths together, in the order of the persons.
    int cleEvenement = 0;
    for (const Personne& p : arbre.personnes) {
        const char* prenom = p.sexe == 1 ? kPrenomsHommes[p.prenom] : kPrenomsFemmes[p.prenom];
        // DECEDE is 1 or NULL, and DATE_DECES and AGE_AU_DECES stay NULL for the living;
        // DATE_NAISSANCE holds the written date, not an SQL date.
        individu.executer(
            {p.cle, p.dossier, texte(kNoms[p.nom]), texte(prenom), p.sexe,
             p.decede ? QVariant(1) : nul(), dateEcrite(p.naissance),
             p.decede ? QVariant(dateEcrite(p.deces)) : QVariant(QMetaType::fromType<QString>()),
             p.naissance.annee, p.decede ? QVariant(p.ageAuDeces) : nul(), cleOuNul(p.pere),
             cleOuNul(p.mere)});
        const Ville& naissance = kVilles[p.villeNaissance];
        // Every person gets a BIRT event.
        evenement.executer({++cleEvenement, p.cle, p.dossier, QStringLiteral("BIRT"),
                            dateSql(p.naissance), p.naissance.annee, p.naissance.mois,
                            dateEcrite(p.naissance), texte(naissance.nom),
                            texte(naissance.codePostal)});
        // Persons recorded as dead without a death event keep DECEDE and the written death date in
        // INDIVIDU but get no DEAT row.
        if (p.decede && p.evenementDeces) {
            const Ville& deces = kVilles[p.villeDeces];
            evenement.executer({++cleEvenement, p.cle, p.dossier, QStringLiteral("DEAT"),
                                dateSql(p.deces), p.deces.annee, p.deces.mois, dateEcrite(p.deces),
                                texte(deces.nom), texte(deces.codePostal)});
        }
    }

    Insertion couple(base, QStringLiteral("INSERT INTO T_UNION (UNION_CLEF, UNION_MARI, "
                                          "UNION_FEMME, KLE_DOSSIER) VALUES (?, ?, ?, ?)"));
    Insertion mariage(
        base, QStringLiteral("INSERT INTO EVENEMENTS_FAM (EV_FAM_CLEF, EV_FAM_KLE_FAMILLE, "
                             "EV_FAM_KLE_DOSSIER, EV_FAM_TYPE, "
                             "EV_FAM_DATE, EV_FAM_DATE_YEAR, EV_FAM_DATE_MOIS, EV_FAM_DATE_WRITEN, "
                             "EV_FAM_VILLE, EV_FAM_CP, "
                             "EV_FAM_DESCRIPTION) VALUES (?, ?, ?, 'MARR', ?, ?, ?, ?, ?, ?, ?)"));
    // Marriage event keys are numbered on their own, and only for the unions that have a marriage.
    int cleMariage = 0;
    for (const Couple& c : arbre.couples) {
        // Every couple gets a union row, married or not; EV_FAM_KLE_FAMILLE then ties the marriage
        // event to that union's key.
        couple.executer({c.cle, c.mari, c.femme, c.dossier});
        if (!c.mariage)
            continue;
        const Ville& ville = kVilles[c.ville];
        mariage.executer({++cleMariage, c.cle, c.dossier, dateSql(c.date), c.date.annee,
                          c.date.mois, dateEcrite(c.date), texte(ville.nom),
                          texte(ville.codePostal),
                          c.description < 0 ? QVariant(QMetaType::fromType<QString>())
                                            : QVariant(texte(kDescriptions[c.description]))});
    }
}

} // namespace

void creerBase(const QString& fichier, const QString& schema)
{
    // The schema file is opened first, so a missing one fails before anything is created.
    QFile source(schema);
    if (!source.open(QIODevice::ReadOnly))
        echec(QStringLiteral("%1 : %2").arg(schema, source.errorString()));
    QTemporaryFile script;
    if (!script.open())
        echec(script.errorString());
    // Quotes in the path are doubled for the SQL literal: a path containing l'atelier becomes
    // l''atelier.
    script.write(QStringLiteral(
                     "SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey' "
                     "PAGE_SIZE 8192 DEFAULT CHARACTER SET ISO8859_1;\n")
                     .arg(QString(fichier).replace(u'\'', QStringLiteral("''")))
                     .toUtf8());
    script.write(source.readAll());
    // Flushed so that isql-fb reads the whole script; the temporary file is removed only when
    // `script` goes out of scope, after isql-fb has finished.
    script.flush();

    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -b makes isql-fb stop at the first error with a non-zero exit code, and -ch UTF8 sets the
    // character set it uses.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                QStringLiteral("UTF8"), QStringLiteral("-i"), script.fileName()});
    if (!isql.waitForStarted())
        echec(QStringLiteral("isql-fb : ") + isql.errorString());
    // No time limit: a large schema takes as long as it needs.
    isql.waitForFinished(-1);
    // The merged output becomes the message of the error.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        echec(QStringLiteral("isql-fb : ") + QString::fromUtf8(isql.readAll()));
}

void chargerArbre(const QString& fichier, const Arbre& arbre)
{
    // A named connection, so the application's default connection is left alone.
    const QString nom = QStringLiteral("chargement");
    {
        // The block ends the QSqlDatabase object before removeDatabase, which must find no live
        // handle on the connection.
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nom);
        base.setDatabaseName(fichier);
        base.setUserName(QStringLiteral("SYSDBA"));
        base.setPassword(QStringLiteral("masterkey"));
        if (!base.open())
            echec(base.lastError().text());
        if (!base.transaction())
            echec(base.lastError().text());
        // Any failed insert throws out of the block before the commit, so nothing of the load is
        // committed.
        chargerDans(base, arbre);
        if (!base.commit())
            echec(base.lastError().text());
        base.close();
    }
    QSqlDatabase::removeDatabase(nom);
}

} // namespace calendrino
