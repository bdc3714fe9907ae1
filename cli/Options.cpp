/*
 * Turns the command-line arguments into a LectureOptions: a request for help, the version, isql,
 * an error, or a run with its Options. lireOptions declares every option to QCommandLineParser,
 * answers the requests that stop early, and refuses stray positional arguments and repeated
 * options. It then calls options(), which reads each value and checks how the options combine.
 */
#include "cli/Options.h"

#include "settings/EntierStrict.h"

#include <QCommandLineParser>

#include <limits>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// The version text comes from the CALENDRINO_VERSION macro, set when the program is built.
const QString kVersion = QStringLiteral(CALENDRINO_VERSION);
// The upper bound for the counts and keys that may take any non-negative qint32.
constexpr qint32 kEntierMax = std::numeric_limits<qint32>::max();

const QString kDescription =
    u"Les anniversaires d'un dossier de la base généalogique, sans fenêtre : les mêmes "
    u"réglages, la même connexion, les mêmes listes et les mêmes textes que la fenêtre de "
    u"Calendrino. Sans option, ceux du mois courant, en texte.\n"
    u"\n"
    u"Formats :\n"
    u"  texte  la ligne du jour puis les trois listes, colonnes alignées ;\n"
    u"  csv    RFC 4180, UTF-8, une ligne d'en-tête, une ligne par anniversaire dont la "
    u"première colonne nomme la liste ; un texte qui commence par =, +, -, @, une tabulation "
    u"ou un retour chariot est précédé d'une apostrophe, pour qu'un tableur ne le prenne pas "
    u"pour une formule ;\n"
    u"  json   un objet par anniversaire, avec le titre et le texte des fenêtres de "
    u"détail ;\n"
    u"  ics    un calendrier iCalendar : un événement annuel d'une journée par "
    u"anniversaire, depuis sa date d'origine, avec le même identifiant d'un export à "
    u"l'autre, fait des seules clés de la base, si bien qu'un nouvel import met à jour au "
    u"lieu de dédoubler, même après la correction d'un nom ou d'une date ;\n"
    u"  pdf    un calendrier à imprimer : une page A4 à l'italienne par mois, les jours du "
    u"lundi au dimanche, chacun avec ses anniversaires (° une naissance et l'âge atteint, x un "
    u"mariage, ses années et le nom des noces, † un décès et les années écoulées) ; ce qui ne "
    u"tient pas dans son jour, et ce qui n'a pas de jour, suit dans les cases libres du mois "
    u"ou sur une page de suite. "
    u"Il ne s'écrit pas sur un terminal : --sortie FICHIER ou une redirection.\n"
    u"\n"
    u"Un 29 février tombe le 28 février les années communes (--prochains, ics et pdf). Avec "
    u"--prochains, les anniversaires sans jour ne figurent pas, et l'âge ou les années de "
    u"mariage sont ceux atteints le jour dit (vides sans année connue). Un calendrier ics "
    u"ne peut placer un anniversaire sans jour ou sans année : il est laissé de côté et "
    u"compté sur la sortie d'erreur.\n"
    u"\n"
    u"Avec --notifier, aucune liste n'est écrite : une notification de bureau donne le "
    u"nombre d'anniversaires du jour et une ligne pour chacun (le nom, l'âge, ou les années "
    u"de mariage et le nom des noces) ; aucune notification quand il n'y en a aucun. Avec "
    u"--prochains J, les anniversaires des J jours qui viennent, chacun précédé du jour où il "
    u"tombe (« aujourd'hui », « demain », « dans 3 jours », puis le jour et la date).\n"
    u"\n"
    u"Codes de sortie : 0 réussite (listes vides comprises) ; 1 base impossible à ouvrir "
    u"ou liste impossible à lire, ou serveur du calendrier qui refuse ou ne répond pas ; 2 "
    u"option ou valeur incorrecte ; 3 échec du registre des réglages ; 4 sortie impossible à "
    u"écrire, notification impossible à envoyer ou état de la publication impossible à écrire ; "
    u"128 + N arrêt par le signal N (143 SIGTERM, 130 SIGINT, 129 SIGHUP).\n"
    u"\n"
    u"Une base locale est ouverte par le moteur Firebird de l'utilisateur, que Calendrino "
    u"démarre au besoin. calendrino-cli --isql BASE [-- OPTIONS] ouvre isql-fb sur BASE par "
    u"ce moteur, en même temps que Calendrino."_s;

// A value that the option does not take; the message names both.
class ValeurIncorrecte : public std::runtime_error
{
public:
    // The message names the option, the value given and what was expected. For example, --mois 13
    // gives "Valeur incorrecte pour --mois : « 13 » (un entier de 1 à 12).".
    ValeurIncorrecte(const QString& option, const QString& valeur, const QString& attendu)
        : std::runtime_error(
              u"Valeur incorrecte pour --%1 : « %2 » (%3)."_s.arg(option, valeur, attendu)
                  .toStdString())
    {}
};

// Raised for options that cannot go together; its message is written out in full by the thrower.
class OptionsIncompatibles : public std::runtime_error
{
public:
    explicit OptionsIncompatibles(const QString& message)
        : std::runtime_error(message.toStdString())
    {}
};

// A value entierStrict cannot read and a value outside minimum..maximum raise the same error, so
// --mois abc and --mois 0 look alike to the user.
qint32 entierEntre(const QCommandLineParser& parseur, const QString& option, qint32 minimum,
                   qint32 maximum, const QString& attendu)
{
    const QString valeur = parseur.value(option);
    const std::optional<qint32> entier = entierStrict(valeur.toStdString());
    if (!entier || *entier < minimum || *entier > maximum)
        throw ValeurIncorrecte(option, valeur, attendu);
    return *entier;
}

// vivants maps to 0 and tous to 1. The comparison is exact, so any other text, including "Tous",
// is refused.
int selection(const QCommandLineParser& parseur, const QString& option)
{
    const QString valeur = parseur.value(option);
    if (valeur == u"vivants")
        return 0;
    if (valeur == u"tous")
        return 1;
    throw ValeurIncorrecte(option, valeur, u"vivants ou tous"_s);
}

// Only the five lower-case names are accepted; anything else is refused with the list of valid
// names.
Format format(const QCommandLineParser& parseur)
{
    const QString valeur = parseur.value(u"format"_s);
    if (valeur == u"texte")
        return Format::Texte;
    if (valeur == u"csv")
        return Format::Csv;
    if (valeur == u"json")
        return Format::Json;
    if (valeur == u"ics")
        return Format::Ics;
    if (valeur == u"pdf")
        return Format::Pdf;
    throw ValeurIncorrecte(u"format"_s, valeur, u"texte, csv, json, ics ou pdf"_s);
}

Options options(const QCommandLineParser& parseur)
{
    Options lues;
    // An option left unset keeps the value of a default-constructed Options, so its default is not
    // decided here.
    if (parseur.isSet(u"attendre"_s))
        lues.attendre = entierEntre(parseur, u"attendre"_s, 0, kEntierMax,
                                    u"un nombre de secondes, entier positif ou nul"_s);
    if (parseur.isSet(u"base"_s))
        lues.base = parseur.value(u"base"_s);
    if (parseur.isSet(u"dossier"_s))
        lues.dossier = entierEntre(parseur, u"dossier"_s, 0, kEntierMax,
                                   u"un numéro de dossier, entier positif ou nul"_s);
    if (parseur.isSet(u"mois"_s))
        lues.mois = entierEntre(parseur, u"mois"_s, 1, 12, u"un entier de 1 à 12"_s);
    // --tous-les-mois and --notifier are flags, so only their presence is read.
    lues.tousLesMois = parseur.isSet(u"tous-les-mois"_s);
    if (parseur.isSet(u"prochains"_s))
        lues.prochains =
            entierEntre(parseur, u"prochains"_s, 1, 366, u"un nombre de jours de 1 à 366"_s);
    if (parseur.isSet(u"naissances"_s))
        lues.naissances = selection(parseur, u"naissances"_s);
    if (parseur.isSet(u"mariages"_s))
        lues.mariages = selection(parseur, u"mariages"_s);
    if (parseur.isSet(u"deces-depuis"_s))
        lues.decesDepuis = entierEntre(parseur, u"deces-depuis"_s, 0, kEntierMax,
                                       u"un nombre d'années, entier positif ou nul"_s);
    if (parseur.isSet(u"format"_s))
        lues.format = format(parseur);
    if (parseur.isSet(u"rappel"_s))
        lues.rappel = entierEntre(parseur, u"rappel"_s, 0, 365, u"un nombre de jours de 0 à 365"_s);
    lues.notifier = parseur.isSet(u"notifier"_s);
    if (parseur.isSet(u"annee"_s))
        lues.annee = entierEntre(parseur, u"annee"_s, 1, 9999, u"une année de 1 à 9999"_s);
    // Only a4 and letter are accepted, and papierLettre is true only for letter.
    if (parseur.isSet(u"papier"_s)) {
        const QString papier = parseur.value(u"papier"_s);
        if (papier != u"a4" && papier != u"letter")
            throw ValeurIncorrecte(u"papier"_s, papier, u"a4 ou letter"_s);
        lues.papierLettre = papier == u"letter";
    }
    if (parseur.isSet(u"sortie"_s)) {
        lues.sortie = parseur.value(u"sortie"_s);
        // --sortie= with nothing after it is refused, with an empty value quoted in the message.
        if (lues.sortie->isEmpty())
            throw ValeurIncorrecte(u"sortie"_s, QString(), u"un nom de fichier"_s);
    }

    // --famille and --degres each require the other. This test catches --famille without --degres,
    // and the next one catches --degres without --famille, since lues.famille is only set just
    // above.
    if (parseur.isSet(u"famille"_s)) {
        lues.famille = entierEntre(parseur, u"famille"_s, 0, kEntierMax,
                                   u"la clé d'une fiche, entier positif ou nul"_s);
        if (!parseur.isSet(u"degres"_s))
            throw OptionsIncompatibles(
                u"--famille demande --degres N, le nombre de pas de 1 à 10."_s);
    }
    if (parseur.isSet(u"degres"_s)) {
        if (!lues.famille)
            throw OptionsIncompatibles(u"--degres ne s'emploie qu'avec --famille."_s);
        // The value of --degres is read only after the pairing is checked, so a lone --degres
        // reports the pairing rather than its value.
        lues.degres = entierEntre(parseur, u"degres"_s, 1, 10, u"un nombre de pas de 1 à 10"_s);
    }
    if (parseur.isSet(u"publier"_s))
        lues.publier = parseur.value(u"publier"_s);
    if (parseur.isSet(u"utilisateur"_s))
        lues.utilisateur = parseur.value(u"utilisateur"_s);
    if (parseur.isSet(u"ca"_s))
        lues.ca = parseur.value(u"ca"_s);
    lues.enregistrerMotDePasse = parseur.isSet(u"enregistrer-mot-de-passe"_s);
    // --publier implies the ics format, so --notifier, --sortie and any explicit --format are
    // refused with it. The account options only make sense with --publier and are refused
    // otherwise.
    if (lues.publier) {
        if (lues.notifier || parseur.isSet(u"format"_s) || lues.sortie)
            throw OptionsIncompatibles(
                u"--publier envoie les événements du format ics au calendrier : --notifier, "
                u"--format et --sortie ne s'y emploient pas."_s);
        // The test above uses isSet rather than lues.format, so even --format ics is refused with
        // --publier. The format is set only after that test.
        lues.format = Format::Ics;
    } else if (lues.utilisateur || lues.ca || lues.enregistrerMotDePasse) {
        throw OptionsIncompatibles(
            u"--utilisateur, --ca et --enregistrer-mot-de-passe ne s'emploient qu'avec "
            u"--publier."_s);
    }
    // Even with --publier, saving a password needs an account name to save it under.
    if (lues.enregistrerMotDePasse && !lues.utilisateur)
        throw OptionsIncompatibles(
            u"--enregistrer-mot-de-passe enregistre le mot de passe du compte que nomme "
            u"--utilisateur."_s);

    // Counts the extents requested: --mois 3 --prochains 7 gives 2 and is refused below.
    const int etendues =
        int(lues.mois.has_value()) + int(lues.tousLesMois) + int(lues.prochains.has_value());
    // This is tested before the count, so --notifier with --mois and --prochains reports the
    // notifier message, not the exclusion.
    if (lues.notifier && (lues.mois || lues.tousLesMois))
        throw OptionsIncompatibles(
            u"--notifier donne les anniversaires du jour, ou des prochains jours avec "
            u"--prochains : --mois et --tous-les-mois ne s'y emploient pas."_s);
    if (etendues > 1)
        throw OptionsIncompatibles(u"--mois, --tous-les-mois et --prochains s'excluent."_s);
    // The parser is asked about --format rather than lues.format, so an explicit --format texte is
    // also refused with --notifier.
    if (lues.notifier &&
        (parseur.isSet(u"format"_s) || lues.rappel.has_value() || lues.sortie.has_value()))
        throw OptionsIncompatibles(
            u"--notifier n'écrit aucune liste : --format, --rappel et --sortie ne s'y "
            u"emploient pas."_s);
    // With --publier the format is already ics at this point, so --tous-les-mois passes there.
    if (lues.tousLesMois && lues.format == Format::Texte)
        throw OptionsIncompatibles(
            u"--tous-les-mois ne s'emploie qu'avec --format csv, json, ics ou pdf."_s);
    // Since --publier forces ics, --annee and --papier are refused with it as well.
    if ((lues.annee || parseur.isSet(u"papier"_s)) && lues.format != Format::Pdf)
        throw OptionsIncompatibles(u"--annee et --papier ne s'emploient qu'avec --format pdf."_s);
    // A span of days has no place in the month pages of the pdf format.
    if (lues.prochains && lues.format == Format::Pdf)
        throw OptionsIncompatibles(
            u"--format pdf imprime un mois ou les douze : --prochains ne s'y emploie pas."_s);
    // --rappel passes with --publier, because the format was set to ics above.
    if (lues.rappel && lues.format != Format::Ics)
        throw OptionsIncompatibles(u"--rappel ne s'emploie qu'avec --format ics."_s);
    return lues;
}

// An Erreur request carries only its message; the Options and the isql arguments are left empty.
LectureOptions erreur(const QString& message)
{
    return {LectureOptions::Demande::Erreur, {}, message, {}};
}

} // namespace

LectureOptions lireOptions(const QStringList& arguments)
{
    QCommandLineParser parseur;
    parseur.setApplicationDescription(kDescription);
    // Help answers to -h, --aide and --help, all three names of one option.
    const QCommandLineOption aide({u"h"_s, u"aide"_s, u"help"_s}, u"Affiche cette aide."_s);
    const QCommandLineOption version(u"version"_s, u"Affiche la version."_s);
    // The value of --isql is the database, and the arguments after -- come back as positional
    // arguments to be handed to isql-fb.
    const QCommandLineOption isql(
        u"isql"_s,
        u"Ouvre isql-fb sur la base locale BASE par le moteur de l'utilisateur, en même temps que "
        u"Calendrino ; les arguments après -- vont à isql-fb."_s,
        u"BASE"_s);
    parseur.addOptions({
        aide,
        version,
        isql,
        {u"attendre"_s,
         u"Réessaie la connexion toutes les 5 secondes pendant S secondes avant d'abandonner "
         u"(par défaut une seule tentative)."_s,
         u"S"_s},
        {u"base"_s,
         u"La base à ouvrir au lieu de celle des réglages ; seule celle-ci est essayée et rien "
         u"n'est enregistré."_s,
         u"CHEMIN"_s},
        {u"dossier"_s, u"Le numéro du dossier au lieu de celui des réglages."_s, u"N"_s},
        {u"mois"_s, u"Le mois, de 1 à 12 (par défaut le mois courant)."_s, u"M"_s},
        {u"tous-les-mois"_s, u"Les douze mois (formats csv, json, ics et pdf)."_s},
        {u"prochains"_s,
         u"Les anniversaires des J prochains jours, aujourd'hui compris, par date (1 à 366)."_s,
         u"J"_s},
        {u"naissances"_s,
         u"Les naissances des seuls vivants ou de tous (par défaut selon les réglages)."_s,
         u"vivants|tous"_s},
        {u"mariages"_s,
         u"Les mariages des seuls couples vivants ou de tous (par défaut selon les réglages)."_s,
         u"vivants|tous"_s},
        {u"deces-depuis"_s,
         u"Seulement les décès de moins de N ans, 0 pour tous (par défaut selon les "
         u"réglages)."_s,
         u"N"_s},
        {u"format"_s, u"Le format de sortie (par défaut texte)."_s, u"texte|csv|json|ics|pdf"_s},
        {u"annee"_s,
         u"Format pdf : l'année du calendrier, dont les âges et les années sont ceux atteints "
         u"(par défaut l'année courante)."_s,
         u"A"_s},
        {u"papier"_s, u"Format pdf : la taille des pages (par défaut a4)."_s, u"a4|letter"_s},
        {u"rappel"_s, u"Format ics : une alarme J jours avant chaque anniversaire (0 à 365)."_s,
         u"J"_s},
        {u"sortie"_s,
         u"Écrit dans FICHIER au lieu de la sortie standard : un fichier ordinaire est remplacé "
         u"d'un seul coup, ou laissé tel quel en cas d'échec ; un tube nommé, un terminal ou un "
         u"périphérique reçoit l'export sans être remplacé. FICHIER ne peut être la base lue ni "
         u"le fichier des réglages."_s,
         u"FICHIER"_s},
        {u"famille"_s,
         u"Seulement les anniversaires de la personne de clé CLE et de ses proches à --degres "
         u"pas au plus, un pas allant d'une personne à son père, à sa mère, à un enfant ou à "
         u"un conjoint ; un mariage en est quand l'un des époux en est."_s,
         u"CLE"_s},
        {u"degres"_s, u"Avec --famille, le nombre de pas, de 1 à 10."_s, u"N"_s},
        {u"notifier"_s,
         u"Envoie une notification de bureau des anniversaires du jour (ou des prochains jours "
         u"avec --prochains) au lieu d'écrire les "
         u"listes."_s},
        {u"publier"_s,
         u"Publie les anniversaires de l'export ics (par défaut les douze mois) dans le calendrier "
         u"CalDAV à cette adresse, créé au besoin : n'envoie que ce qui a changé, ne touche "
         u"jamais aux autres événements du calendrier."_s,
         u"URL"_s},
        {u"utilisateur"_s,
         u"Avec --publier : le compte sur le serveur. Son mot de passe vient du trousseau du "
         u"bureau ou de la variable CALENDRINO_MOT_DE_PASSE, jamais de la ligne de commande."_s,
         u"NOM"_s},
        {u"enregistrer-mot-de-passe"_s,
         u"Avec --publier et --utilisateur : demande le mot de passe du compte, sans l'afficher, "
         u"et l'enregistre dans le trousseau du bureau."_s},
        {u"ca"_s,
         u"Avec --publier : fait confiance en plus au certificat de FICHIER (PEM), celui d'un "
         u"serveur de la maison."_s,
         u"FICHIER"_s},
    });

    // Unknown options and missing values stop here, with Qt's own message.
    if (!parseur.parse(arguments))
        return erreur(parseur.errorText());
    // Requests are tested in a fixed order: help, then version, then isql. Each returns without
    // reading any other option, so -h together with a bad --mois still shows the help.
    if (parseur.isSet(aide)) {
        // Qt's usage line names the program by the path it was started with.
        const QString suite = parseur.helpText().section(u'\n', 1);
        // section(u'\n', 1) keeps everything from the second line on, so only Qt's first usage
        // line is replaced.
        return {LectureOptions::Demande::Aide,
                {},
                u"Utilisation : calendrino-cli [options]\n"_s + suite,
                {}};
    }
    if (parseur.isSet(version))
        return {LectureOptions::Demande::Version, {}, u"calendrino-cli "_s + kVersion, {}};
    // isql is handled before the positional check, because its arguments after -- arrive as
    // positional arguments. The database comes first in the list handed on.
    if (parseur.isSet(isql))
        return {LectureOptions::Demande::Isql,
                {},
                {},
                QStringList{parseur.value(isql)} + parseur.positionalArguments()};
    // Any other positional argument is refused, and the message names the first one.
    if (!parseur.positionalArguments().isEmpty())
        return erreur(u"Argument inattendu : « %1 »."_s.arg(parseur.positionalArguments().first()));
    // optionNames lists a name once for each time it was given, so a count above one means a
    // repeat. A one-letter name is shown with one dash, as in -h, and the others with two.
    for (const QString& option : parseur.optionNames()) {
        if (parseur.optionNames().count(option) > 1)
            return erreur(u"L'option %1%2 est donnée plus d'une fois."_s.arg(
                option.size() == 1 ? u"-"_s : u"--"_s, option));
    }
    // Both exception classes derive from std::runtime_error, so this single catch turns any
    // refusal in options() into an Erreur request carrying its message.
    try {
        return {LectureOptions::Demande::Executer, options(parseur), {}, {}};
    } catch (const std::runtime_error& refus) {
        return erreur(QString::fromUtf8(refus.what()));
    }
}

} // namespace calendrino
