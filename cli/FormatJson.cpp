#include "cli/FormatJson.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The document, written from its start to its end into one text: a month of
// a large tree makes megabytes, which are not worth copying level by level.
class Json
{
public:
    QString texte;

    void chaine(QStringView valeur)
    {
        texte += u'"';
        qsizetype debut = 0; // the characters from here on go as they are
        for (qsizetype i = 0; i < valeur.size(); ++i) {
            const char16_t c = valeur[i].unicode();
            if (c >= 0x20 && c != u'"' && c != u'\\')
                continue;
            texte += valeur.sliced(debut, i - debut);
            texte += echappement(c);
            debut = i + 1;
        }
        texte += valeur.sliced(debut);
        texte += u'"';
    }

    void cle(QStringView nom)
    {
        chaine(nom);
        texte += u": "_s;
    }

    void valeur(const std::optional<QString>& valeur)
    {
        if (valeur)
            chaine(*valeur);
        else
            texte += u"null"_s;
    }

    void valeur(const std::optional<qint32>& valeur)
    {
        if (valeur)
            texte += QString::number(*valeur);
        else
            texte += u"null"_s;
    }

    void nombre(int valeur) { texte += QString::number(valeur); }
    void date(const QDate& jour) { chaine(jour.toString(Qt::ISODate)); }

private:
    static QString echappement(char16_t c)
    {
        switch (c) {
        case u'"':
            return u"\\\""_s;
        case u'\\':
            return u"\\\\"_s;
        case u'\b':
            return u"\\b"_s;
        case u'\f':
            return u"\\f"_s;
        case u'\n':
            return u"\\n"_s;
        case u'\r':
            return u"\\r"_s;
        case u'\t':
            return u"\\t"_s;
        default:
            return u"\\u%1"_s.arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
};

// An object written over several lines, its pairs indented by `retrait`
// plus four blanks.
class ObjetSurLignes
{
public:
    ObjetSurLignes(Json& json, QString retrait) : m_json(json), m_retrait(std::move(retrait))
    {
        m_json.texte += u"{\n"_s;
    }

    void cle(QStringView nom)
    {
        if (m_paires++ > 0)
            m_json.texte += u",\n"_s;
        m_json.texte += m_retrait;
        m_json.texte += u"    "_s;
        m_json.cle(nom);
    }

    void fermer()
    {
        m_json.texte += u'\n';
        m_json.texte += m_retrait;
        m_json.texte += u'}';
    }

private:
    Json& m_json;
    QString m_retrait;
    int m_paires = 0;
};

// The keys of an entry of its list, in their order, on one line.
void champs(Json& json, const Anniversaire& anniversaire)
{
    const auto suivante = [&json](QStringView nom) {
        json.texte += u", "_s;
        json.cle(nom);
    };
    json.cle(u"jour");
    json.valeur(anniversaire.jour);
    if (anniversaire.genre == Genre::Mariage) {
        suivante(u"mari");
        json.valeur(anniversaire.mari);
        suivante(u"femme");
        json.valeur(anniversaire.femme);
        suivante(u"annee");
        json.valeur(anniversaire.annee);
        suivante(u"noce");
        json.valeur(anniversaire.noce);
    } else {
        suivante(u"nom");
        json.valeur(anniversaire.nom);
        suivante(u"prenom");
        json.valeur(anniversaire.prenom);
        suivante(u"annee");
        json.valeur(anniversaire.annee);
        suivante(u"age");
        json.valeur(anniversaire.age);
    }
    suivante(u"titre");
    json.chaine(anniversaire.titre);
    suivante(u"texte");
    json.chaine(anniversaire.texte);
}

// An array of one-line objects, one per line, indented under its key;
// `ecrireObjet(i)` writes the pairs of the i-th.
template <typename EcrireObjet>
void tableau(Json& json, qsizetype nombre, QStringView retrait, EcrireObjet ecrireObjet)
{
    if (nombre == 0) {
        json.texte += u"[]"_s;
        return;
    }
    json.texte += u"[\n"_s;
    for (qsizetype i = 0; i < nombre; ++i) {
        if (i > 0)
            json.texte += u",\n"_s;
        json.texte += retrait;
        json.texte += u"    {"_s;
        ecrireObjet(i);
        json.texte += u'}';
    }
    json.texte += u'\n';
    json.texte += retrait;
    json.texte += u']';
}

void liste(Json& json, const QList<Anniversaire>& anniversaires, QStringView retrait)
{
    tableau(json, anniversaires.size(), retrait,
            [&](qsizetype i) { champs(json, anniversaires.at(i)); });
}

// The three lists of a month as pairs, indented by `retrait`.
void troisListes(Json& json, ObjetSurLignes& objet, const AnniversairesDuMois& mois,
                 QStringView retrait)
{
    objet.cle(u"naissances");
    liste(json, mois.naissances, retrait);
    objet.cle(u"mariages");
    liste(json, mois.mariages, retrait);
    objet.cle(u"deces");
    liste(json, mois.deces, retrait);
}

void unMois(Json& json, ObjetSurLignes& objet, const Releve& releve)
{
    const AnniversairesDuMois& mois = releve.mois.constFirst();
    objet.cle(u"date");
    json.date(releve.aujourdhui);
    objet.cle(u"mois");
    json.nombre(mois.mois);
    objet.cle(u"dossier");
    json.nombre(releve.dossier);
    troisListes(json, objet, mois, u"    ");
}

void tousLesMois(Json& json, ObjetSurLignes& objet, const Releve& releve)
{
    objet.cle(u"date");
    json.date(releve.aujourdhui);
    objet.cle(u"dossier");
    json.nombre(releve.dossier);
    objet.cle(u"calendrier");
    json.texte += u"[\n"_s;
    bool premier = true;
    for (const AnniversairesDuMois& mois : releve.mois) {
        if (!premier)
            json.texte += u",\n"_s;
        premier = false;
        json.texte += u"        "_s;
        ObjetSurLignes objetDuMois(json, u"        "_s);
        objetDuMois.cle(u"mois");
        json.nombre(mois.mois);
        troisListes(json, objetDuMois, mois, u"            ");
        objetDuMois.fermer();
    }
    json.texte += u"\n    ]"_s;
}

void prochains(Json& json, ObjetSurLignes& objet, const Releve& releve)
{
    objet.cle(u"date");
    json.date(releve.aujourdhui);
    objet.cle(u"jours");
    json.nombre(releve.jours);
    objet.cle(u"dossier");
    json.nombre(releve.dossier);
    objet.cle(u"anniversaires");
    tableau(json, releve.prochains.size(), u"    ", [&](qsizetype i) {
        const Anniversaire& anniversaire = releve.prochains.at(i);
        json.cle(u"date");
        json.date(anniversaire.date);
        json.texte += u", "_s;
        json.cle(u"liste");
        json.chaine(nomDeListe(anniversaire.genre));
        json.texte += u", "_s;
        champs(json, anniversaire);
    });
}

} // namespace

QByteArray enJson(const Releve& releve)
{
    Json json;
    ObjetSurLignes document(json, QString());
    switch (releve.etendue) {
    case Releve::Etendue::UnMois:
        unMois(json, document, releve);
        break;
    case Releve::Etendue::TousLesMois:
        tousLesMois(json, document, releve);
        break;
    case Releve::Etendue::Prochains:
        prochains(json, document, releve);
        break;
    }
    document.fermer();
    json.texte += u'\n';
    return json.texte.toUtf8();
}

} // namespace calendrino
