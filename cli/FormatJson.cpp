#include "FormatJson.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

QString chaine(const QString& texte)
{
    QString echappe = u"\""_s;
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case u'"':
            echappe += u"\\\""_s;
            break;
        case u'\\':
            echappe += u"\\\\"_s;
            break;
        case u'\b':
            echappe += u"\\b"_s;
            break;
        case u'\f':
            echappe += u"\\f"_s;
            break;
        case u'\n':
            echappe += u"\\n"_s;
            break;
        case u'\r':
            echappe += u"\\r"_s;
            break;
        case u'\t':
            echappe += u"\\t"_s;
            break;
        default:
            if (c.unicode() < 0x20)
                echappe += u"\\u%1"_s.arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                echappe += c;
        }
    }
    return echappe + u'"';
}

QString valeur(const std::optional<QString>& texte)
{
    return texte ? chaine(*texte) : u"null"_s;
}

QString valeur(const std::optional<qint32>& entier)
{
    return entier ? QString::number(*entier) : u"null"_s;
}

QString paire(const QString& cle, const QString& valeurJson)
{
    return chaine(cle) + u": "_s + valeurJson;
}

QString date(const QDate& jour)
{
    return chaine(jour.toString(Qt::ISODate));
}

// The keys of an entry of its list, in their order.
QStringList champs(const Anniversaire& anniversaire)
{
    QStringList paires{paire(u"jour"_s, valeur(anniversaire.jour))};
    if (anniversaire.genre == Genre::Mariage) {
        paires << paire(u"mari"_s, valeur(anniversaire.mari))
               << paire(u"femme"_s, valeur(anniversaire.femme))
               << paire(u"annee"_s, valeur(anniversaire.annee))
               << paire(u"noce"_s, valeur(anniversaire.noce));
    } else {
        paires << paire(u"nom"_s, valeur(anniversaire.nom))
               << paire(u"prenom"_s, valeur(anniversaire.prenom))
               << paire(u"annee"_s, valeur(anniversaire.annee))
               << paire(u"age"_s, valeur(anniversaire.age));
    }
    return paires << paire(u"titre"_s, chaine(anniversaire.titre))
                  << paire(u"texte"_s, chaine(anniversaire.texte));
}

QString objet(const QStringList& paires)
{
    return u"{"_s + paires.join(u", "_s) + u"}"_s;
}

// An array of one-line objects, one per line, indented under its key.
QString tableau(const QList<QString>& objets, const QString& retrait)
{
    if (objets.isEmpty())
        return u"[]"_s;
    QStringList lignes;
    for (const QString& o : objets)
        lignes << retrait + u"    "_s + o;
    return u"[\n"_s + lignes.join(u",\n"_s) + u"\n"_s + retrait + u"]"_s;
}

QString liste(const QList<Anniversaire>& anniversaires, const QString& retrait)
{
    QList<QString> objets;
    for (const Anniversaire& anniversaire : anniversaires)
        objets << objet(champs(anniversaire));
    return tableau(objets, retrait);
}

// The three lists of a month as pairs, indented by `retrait`.
QStringList troisListes(const AnniversairesDuMois& mois, const QString& retrait)
{
    return {paire(u"naissances"_s, liste(mois.naissances, retrait)),
            paire(u"mariages"_s, liste(mois.mariages, retrait)),
            paire(u"deces"_s, liste(mois.deces, retrait))};
}

// An object written over several lines, its pairs indented by `retrait`.
QString objetSurLignes(const QStringList& paires, const QString& retrait)
{
    QStringList lignes;
    for (const QString& p : paires)
        lignes << retrait + u"    "_s + p;
    return u"{\n"_s + lignes.join(u",\n"_s) + u"\n"_s + retrait + u"}"_s;
}

QStringList unMois(const Releve& releve)
{
    const AnniversairesDuMois& mois = releve.mois.constFirst();
    return QStringList{paire(u"date"_s, date(releve.aujourdhui)),
                       paire(u"mois"_s, QString::number(mois.mois)),
                       paire(u"dossier"_s, QString::number(releve.dossier))} +
           troisListes(mois, u"    "_s);
}

QStringList tousLesMois(const Releve& releve)
{
    const QString retrait = u"            "_s;
    QStringList objets;
    for (const AnniversairesDuMois& mois : releve.mois) {
        const QStringList paires =
            QStringList{paire(u"mois"_s, QString::number(mois.mois))} + troisListes(mois, retrait);
        objets << u"        "_s + objetSurLignes(paires, u"        "_s);
    }
    return {paire(u"date"_s, date(releve.aujourdhui)),
            paire(u"dossier"_s, QString::number(releve.dossier)),
            paire(u"calendrier"_s, u"[\n"_s + objets.join(u",\n"_s) + u"\n    ]"_s)};
}

QStringList prochains(const Releve& releve)
{
    QList<QString> objets;
    for (const Anniversaire& anniversaire : releve.prochains) {
        objets << objet(QStringList{paire(u"date"_s, date(anniversaire.date)),
                                    paire(u"liste"_s, chaine(nomDeListe(anniversaire.genre)))} +
                        champs(anniversaire));
    }
    return {paire(u"date"_s, date(releve.aujourdhui)),
            paire(u"jours"_s, QString::number(releve.jours)),
            paire(u"dossier"_s, QString::number(releve.dossier)),
            paire(u"anniversaires"_s, tableau(objets, u"    "_s))};
}

} // namespace

QByteArray enJson(const Releve& releve)
{
    QStringList paires;
    switch (releve.etendue) {
    case Releve::Etendue::UnMois:
        paires = unMois(releve);
        break;
    case Releve::Etendue::TousLesMois:
        paires = tousLesMois(releve);
        break;
    case Releve::Etendue::Prochains:
        paires = prochains(releve);
        break;
    }
    return (objetSurLignes(paires, QString()) + u'\n').toUtf8();
}

} // namespace calendrino
