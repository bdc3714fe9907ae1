/*
 * Writes JSON by hand into m_texte as Export's calls come: commencer, then per month debutMois and
 * finMois, per list debutListe and finListe, each entry, and terminer. An Objet counts its pairs
 * so that commas go between them; m_objetDesListes points at the document or at the current
 * month's object. m_retraitDuTableau and m_elements describe the array being filled. The text goes
 * to Sortie once it reaches about 16K characters after an entry, and at the end.
 */
#include "cli/FormatJson.h"

#include "cli/Sortie.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Handed to the output by texts of about this many characters.
constexpr qsizetype kEnvoi = 16 * 1024;

QString echappement(char16_t c)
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

void chaine(QString& texte, QStringView valeur)
{
    texte += u'"';
    qsizetype debut = 0; // the characters from here on go as they are
    for (qsizetype i = 0; i < valeur.size(); ++i) {
        const char16_t c = valeur[i].unicode();
        // Characters that need no escape are copied in runs, from `debut` up to the next one that
        // does.
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        texte += valeur.sliced(debut, i - debut);
        texte += echappement(c);
        debut = i + 1;
    }
    texte += valeur.sliced(debut);
    texte += u'"';
}

// A key and the colon that follows it.
void etiquette(QString& texte, QStringView nom)
{
    chaine(texte, nom);
    texte += u": "_s;
}

void valeur(QString& texte, const std::optional<QString>& valeur)
{
    if (valeur)
        chaine(texte, *valeur);
    else
        texte += u"null"_s;
}

void valeur(QString& texte, const std::optional<qint32>& valeur)
{
    if (valeur)
        texte += QString::number(*valeur);
    else
        texte += u"null"_s;
}

void date(QString& texte, const QDate& jour)
{
    chaine(texte, jour.toString(Qt::ISODate));
}

} // namespace

ExportJson::ExportJson(const Releve& releve, Sortie& sortie) : m_releve(releve), m_sortie(sortie) {}

void ExportJson::ouvrir(Objet& objet)
{
    objet.paires = 0;
    m_texte += u"{\n"_s;
}

void ExportJson::cle(Objet& objet, QStringView nom)
{
    // A comma and line break go before every pair but the first of its object.
    if (objet.paires++ > 0)
        m_texte += u",\n"_s;
    m_texte += objet.retrait;
    m_texte += u"    "_s;
    etiquette(m_texte, nom);
}

void ExportJson::fermer(const Objet& objet)
{
    m_texte += u'\n';
    m_texte += objet.retrait;
    m_texte += u'}';
}

void ExportJson::commencer()
{
    ouvrir(m_document);
    cle(m_document, u"date");
    date(m_texte, m_releve.aujourdhui());
    switch (m_releve.etendue) {
    case Releve::Etendue::UnMois:
        cle(m_document, u"mois");
        m_texte += QString::number(m_releve.mois);
        cle(m_document, u"dossier");
        m_texte += QString::number(m_releve.dossier);
        // One month and the next days put their arrays straight under the document, so entries are
        // indented by four blanks.
        m_retraitDuTableau = u"    "_s;
        break;
    case Releve::Etendue::TousLesMois:
        cle(m_document, u"dossier");
        m_texte += QString::number(m_releve.dossier);
        cle(m_document, u"calendrier");
        // The calendrier array is opened here; debutMois adds each month's object into it.
        m_texte += u"[\n"_s;
        break;
    case Releve::Etendue::Prochains:
        cle(m_document, u"jours");
        m_texte += QString::number(m_releve.jours);
        cle(m_document, u"dossier");
        m_texte += QString::number(m_releve.dossier);
        cle(m_document, u"anniversaires");
        m_retraitDuTableau = u"    "_s;
        // The single anniversaires array has no debutListe, so its count is reset here; the first
        // entry opens it.
        m_elements = 0;
        break;
    }
}

void ExportJson::debutMois(int mois)
{
    if (m_releve.etendue != Releve::Etendue::TousLesMois)
        return;
    // A comma goes between month objects, never before the first.
    if (m_moisEcrits++ > 0)
        m_texte += u",\n"_s;
    // Indents the month object's opening brace, then its pairs and lists go under that
    // indentation.
    m_texte += u"        "_s;
    m_mois.retrait = u"        "_s;
    ouvrir(m_mois);
    cle(m_mois, u"mois");
    m_texte += QString::number(mois);
    m_objetDesListes = &m_mois;
    m_retraitDuTableau = u"            "_s;
}

void ExportJson::debutListe(Genre genre)
{
    // Only the key is written here; the first entry opens its array, or fermerTableau writes [] if
    // none comes.
    cle(*m_objetDesListes, nomDeListe(genre));
    m_elements = 0;
}

// An array of one-line objects, one per line, indented under its key.
void ExportJson::entree(const Anniversaire& anniversaire)
{
    // The first entry opens the array on the key's line; each later one follows a comma, each on
    // its own line.
    m_texte += m_elements++ > 0 ? u",\n"_s : u"[\n"_s;
    m_texte += m_retraitDuTableau;
    m_texte += u"    {"_s;
    if (m_releve.etendue == Releve::Etendue::Prochains) {
        etiquette(m_texte, u"date");
        date(m_texte, anniversaire.date);
        m_texte += u", "_s;
        etiquette(m_texte, u"liste");
        chaine(m_texte, nomDeListe(anniversaire.genre));
        m_texte += u", "_s;
    }
    champs(anniversaire);
    m_texte += u'}';
    // Flushed only after a whole entry, so each chunk handed out ends between entries.
    if (m_texte.size() >= kEnvoi)
        envoyer();
}

void ExportJson::fermerTableau()
{
    // An empty list is written [] right after its key.
    if (m_elements == 0) {
        m_texte += u"[]"_s;
        return;
    }
    m_texte += u'\n';
    m_texte += m_retraitDuTableau;
    m_texte += u']';
}

void ExportJson::finListe()
{
    fermerTableau();
}

void ExportJson::finMois()
{
    if (m_releve.etendue == Releve::Etendue::TousLesMois)
        fermer(m_mois);
}

void ExportJson::terminer()
{
    // Closes the calendrier array, indented under the document.
    if (m_releve.etendue == Releve::Etendue::TousLesMois)
        m_texte += u"\n    ]"_s;
    else if (m_releve.etendue == Releve::Etendue::Prochains)
        fermerTableau();
    fermer(m_document);
    m_texte += u'\n';
    envoyer();
}

// The keys of an entry of its list, in their order, on one line.
void ExportJson::champs(const Anniversaire& anniversaire)
{
    // Each key after the first is preceded by a comma and blank, keeping an entry on one line.
    const auto suivante = [this](QStringView nom) {
        m_texte += u", "_s;
        etiquette(m_texte, nom);
    };
    etiquette(m_texte, u"jour");
    valeur(m_texte, anniversaire.jour);
    if (anniversaire.genre == Genre::Mariage) {
        suivante(u"mari");
        valeur(m_texte, anniversaire.mari);
        suivante(u"femme");
        valeur(m_texte, anniversaire.femme);
        suivante(u"annee");
        valeur(m_texte, anniversaire.annee);
        suivante(u"noce");
        valeur(m_texte, anniversaire.noce);
    } else {
        suivante(u"nom");
        valeur(m_texte, anniversaire.nom);
        suivante(u"prenom");
        valeur(m_texte, anniversaire.prenom);
        suivante(u"annee");
        valeur(m_texte, anniversaire.annee);
        suivante(u"age");
        valeur(m_texte, anniversaire.age);
    }
    suivante(u"titre");
    chaine(m_texte, anniversaire.titre);
    suivante(u"texte");
    chaine(m_texte, anniversaire.texte);
}

void ExportJson::envoyer()
{
    m_sortie.ecrire(m_texte);
    m_texte.resize(0);
}

} // namespace calendrino
