#include "cli/FormatIcs.h"

#include "core/SautsDeLigne.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <libical/ical.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

struct LibereComposant
{
    void operator()(icalcomponent* composant) const { icalcomponent_free(composant); }
};
using Composant = std::unique_ptr<icalcomponent, LibereComposant>;

struct LibereTampon
{
    void operator()(char* tampon) const { icalmemory_free_buffer(tampon); }
};

// libical copies the texts it is given.
QByteArray utf8(const QString& texte)
{
    return texte.toUtf8();
}

icaltimetype jourIcal(const QDate& date)
{
    icaltimetype jour = icaltime_null_date();
    jour.year = date.year();
    jour.month = date.month();
    jour.day = date.day();
    return jour;
}

icaltimetype debutDuJourUtc(const QDate& date)
{
    icaltimetype instant = icaltime_null_time();
    instant.year = date.year();
    instant.month = date.month();
    instant.day = date.day();
    instant.zone = icaltimezone_get_utc_timezone();
    return instant;
}

QString texteOuVide(const std::optional<QString>& texte)
{
    return texte.value_or(QString()).trimmed();
}

QString ouSansNom(const QString& nom)
{
    return nom.isEmpty() ? u"sans nom"_s : nom;
}

QString resume(const Anniversaire& anniversaire)
{
    QString qui;
    QString quoi;
    switch (anniversaire.genre) {
    case Genre::Naissance:
    case Genre::Deces: {
        QStringList noms;
        for (const QString& nom : {texteOuVide(anniversaire.prenom), texteOuVide(anniversaire.nom)})
            if (!nom.isEmpty())
                noms << nom;
        qui = ouSansNom(noms.join(u' '));
        quoi = anniversaire.genre == Genre::Naissance ? u"naissance"_s : u"décès"_s;
        break;
    }
    case Genre::Mariage:
        qui = ouSansNom(texteOuVide(anniversaire.mari)) + u" et "_s +
              ouSansNom(texteOuVide(anniversaire.femme));
        quoi = u"mariage"_s;
        break;
    }
    return u"Anniversaire de %1 : %2 (%3)"_s.arg(quoi, qui, QString::number(*anniversaire.annee));
}

// What identifies the entry from one export to the next.
QString identite(const Anniversaire& anniversaire, qint32 dossier, const QDate& origine)
{
    QStringList parties{nomDeListe(anniversaire.genre), QString::number(dossier),
                        origine.toString(Qt::ISODate)};
    if (anniversaire.genre == Genre::Mariage) {
        parties << QString::number(anniversaire.cleMari.value_or(0))
                << QString::number(anniversaire.cleFemme.value_or(0));
    } else {
        parties << anniversaire.nom.value_or(QString()) << anniversaire.prenom.value_or(QString());
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(parties.join(u'\x1f').toUtf8(), QCryptographicHash::Sha1).toHex());
}

icalproperty* repetitionAnnuelle(const QDate& origine)
{
    icalrecurrencetype regle;
    icalrecurrencetype_clear(&regle);
    regle.freq = ICAL_YEARLY_RECURRENCE;
    if (origine.month() == 2 && origine.day() == 29) {
        // Every year on the last day of February.
        regle.by_month[0] = 2;
        regle.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        regle.by_month_day[0] = -1;
        regle.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    return icalproperty_new_rrule(regle);
}

Composant alarme(int jours, const QString& description)
{
    Composant valarm(icalcomponent_new_valarm());
    icalcomponent_add_property(valarm.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(valarm.get(),
                               icalproperty_new_description(utf8(description).constData()));
    icaltriggertype declencheur;
    declencheur.time = icaltime_null_time();
    declencheur.duration = icaldurationtype_null_duration();
    declencheur.duration.is_neg = jours > 0 ? 1 : 0;
    declencheur.duration.days = static_cast<unsigned int>(jours);
    icalcomponent_add_property(valarm.get(), icalproperty_new_trigger(declencheur));
    return valarm;
}

Composant evenement(const Anniversaire& anniversaire, const QString& uid, const QDate& origine,
                    const QDate& aujourdhui, std::optional<int> rappelJours)
{
    const QString sommaire = resume(anniversaire);
    Composant vevent(icalcomponent_new_vevent());
    icalcomponent* e = vevent.get();
    icalcomponent_add_property(e, icalproperty_new_uid(utf8(uid).constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(debutDuJourUtc(aujourdhui)));
    icalcomponent_add_property(e, icalproperty_new_dtstart(jourIcal(origine)));
    icalcomponent_add_property(e, icalproperty_new_dtend(jourIcal(origine.addDays(1))));
    icalcomponent_add_property(e, repetitionAnnuelle(origine));
    icalcomponent_add_property(e, icalproperty_new_summary(utf8(sommaire).constData()));
    icalcomponent_add_property(e,
                               icalproperty_new_description(
                                   utf8(sautsDeLigneAffichables(anniversaire.texte)).constData()));
    icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (rappelJours)
        icalcomponent_add_component(e, alarme(*rappelJours, sommaire).release());
    return vevent;
}

// The entries in the order of the export, each once.
QList<const Anniversaire*> entrees(const Releve& releve)
{
    QList<const Anniversaire*> liste;
    QSet<QString> vues;
    for (const Anniversaire& anniversaire : releve.prochains) {
        const QString cle = u"%1 %2 %3"_s.arg(nomDeListe(anniversaire.genre))
                                .arg(anniversaire.mois)
                                .arg(anniversaire.rang);
        if (!vues.contains(cle)) {
            vues.insert(cle);
            liste << &anniversaire;
        }
    }
    for (const AnniversairesDuMois& mois : releve.mois) {
        for (const QList<Anniversaire>* anniversaires :
             {&mois.naissances, &mois.mariages, &mois.deces}) {
            for (const Anniversaire& anniversaire : *anniversaires)
                liste << &anniversaire;
        }
    }
    return liste;
}

} // namespace

CalendrierIcs enIcs(const Releve& releve, std::optional<int> rappelJours)
{
    CalendrierIcs ics;
    Composant vcalendar(icalcomponent_new_vcalendar());
    icalcomponent* calendrier = vcalendar.get();
    icalcomponent_add_property(calendrier, icalproperty_new_version("2.0"));
    icalcomponent_add_property(
        calendrier,
        icalproperty_new_prodid("-//Calendrino//calendrino-cli " CALENDRINO_VERSION "//FR"));
    icalcomponent_add_property(calendrier, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendrier, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    icalproperty* nom = icalproperty_new_x(
        utf8(u"Calendrino : anniversaires du dossier %1"_s.arg(releve.dossier)).constData());
    icalproperty_set_x_name(nom, "X-WR-CALNAME");
    icalcomponent_add_property(calendrier, nom);

    QHash<QString, int> occurrences;
    for (const Anniversaire* anniversaire : entrees(releve)) {
        const QDate origine =
            anniversaire->jour && anniversaire->annee
                ? QDate(*anniversaire->annee, anniversaire->mois, *anniversaire->jour)
                : QDate();
        if (!origine.isValid() || origine.year() < 1 || origine.year() > 9999) {
            ++ics.laissesDeCote;
            continue;
        }
        // Two entries alike in all that identifies them (a duplicate in the
        // database) keep distinct events, numbered in list order.
        const QString empreinte = identite(*anniversaire, releve.dossier, origine);
        const int rang = ++occurrences[empreinte];
        const QString uid =
            empreinte + (rang > 1 ? u"-%1"_s.arg(rang) : QString()) + u"@calendrino"_s;
        icalcomponent_add_component(
            calendrier,
            evenement(*anniversaire, uid, origine, releve.aujourdhui, rappelJours).release());
    }

    const std::unique_ptr<char, LibereTampon> texte(icalcomponent_as_ical_string_r(calendrier));
    ics.octets = QByteArray(texte.get());
    return ics;
}

} // namespace calendrino
