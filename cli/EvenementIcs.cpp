/*
 * Builds each anniversary as a libical VEVENT and turns it into text, along with the calendar
 * header and footer that surround the events. ComposeurIcs keeps the run's Releve and ManiereIcs,
 * counts the entries it cannot place, and counts per list and key how many events it has made, so
 * that a UID gets a rank suffix from the second one on. Each event is built in a component owned
 * by a unique_ptr, serialised, then hashed without its DTSTAMP line. With empreinteDansEvenement
 * the digest is added as a property and the text is produced again. uidDuDossier recognises the
 * UIDs this composer makes.
 */
#include "cli/EvenementIcs.h"

#include "core/Calendrier.h"
#include "core/SautsDeLigne.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Deleter that frees a component and everything added to it when its owning unique_ptr goes out of
// scope, early returns included.
struct LibereComposant
{
    void operator()(icalcomponent* composant) const { icalcomponent_free(composant); }
};
using Composant = std::unique_ptr<icalcomponent, LibereComposant>;

struct LibereTampon
{
    // The buffer returned by libical's _r serialisation belongs to the caller and is released with
    // icalmemory_free_buffer.
    void operator()(char* tampon) const { icalmemory_free_buffer(tampon); }
};

QByteArray enIcal(const icalcomponent* composant)
{
    const std::unique_ptr<char, LibereTampon> texte(
        icalcomponent_as_ical_string_r(const_cast<icalcomponent*>(composant)));
    // The QByteArray copies the text, so the libical buffer can be freed when this function
    // returns.
    return QByteArray(texte.get());
}

// The event's text without its DTSTAMP line, which libical never folds.
QByteArray sansHorodatage(const QByteArray& texte)
{
    // Searching with the CRLF before the name matches only a property that starts a line, never
    // the BEGIN:VEVENT first line.
    const qsizetype debut = texte.indexOf("\r\nDTSTAMP:");
    if (debut < 0)
        return texte;
    const qsizetype fin = texte.indexOf("\r\n", debut + 2);
    // Keeps the text before the CRLF that opens the DTSTAMP line and from the CRLF that ends it,
    // so one line break remains: "A\r\nDTSTAMP:x\r\nB" gives "A\r\nB".
    return texte.first(debut) + texte.sliced(fin);
}

icaltimetype jourIcal(const QDate& date)
{
    // Starts from libical's null date, which is a date without a time of day, so DTSTART and DTEND
    // are written as all-day dates.
    icaltimetype jour = icaltime_null_date();
    jour.year = date.year();
    jour.month = date.month();
    jour.day = date.day();
    return jour;
}

icaltimetype instantUtc(const QDateTime& moment)
{
    // Converted first so that the fields copied below are the UTC ones, matching the UTC zone set
    // at the end.
    const QDateTime utc = moment.toUTC();
    icaltimetype instant = icaltime_null_time();
    instant.year = utc.date().year();
    instant.month = utc.date().month();
    instant.day = utc.date().day();
    instant.hour = utc.time().hour();
    instant.minute = utc.time().minute();
    instant.second = utc.time().second();
    instant.zone = icaltimezone_get_utc_timezone();
    return instant;
}

QString texteOuVide(const std::optional<QString>& texte)
{
    // Each control character made a blank: RFC 5545 allows none in a value,
    // libical writes some as they are, drops carriage returns and takes
    // U+0000 for the end of the text.
    return sansCaracteresDeControle(texte.value_or(QString())).trimmed();
}

QString ouSansNom(const QString& nom)
{
    // Example: no first name and no name gives "sans nom", so a summary never shows an empty
    // person.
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
        // First name then name, each cleaned; empty ones are skipped so no double blank appears:
        // only "MARTIN" gives "MARTIN".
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
    // The year is dereferenced without a check; evenement calls this only after it has rejected
    // entries without a year. Example: "Anniversaire de mariage : Jean et sans nom (1980)".
    return u"Anniversaire de %1 : %2 (%3)"_s.arg(quoi, qui, QString::number(*anniversaire.annee));
}

icalproperty* repetitionAnnuelle(const QDate& origine)
{
    icalrecurrencetype regle;
    icalrecurrencetype_clear(&regle);
    regle.freq = ICAL_YEARLY_RECURRENCE;
    // Without BYMONTH and BYMONTHDAY a yearly rule repeats on DTSTART's month and day; a 29
    // February origin is instead given February and day -1, the month's last day.
    if (origine.month() == 2 && origine.day() == 29) {
        // Every year on the last day of February.
        regle.by_month[0] = 2;
        // Each array holds one value, followed by the ICAL_RECURRENCE_ARRAY_MAX marker that ends
        // it.
        regle.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        regle.by_month_day[0] = -1;
        regle.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    return icalproperty_new_rrule(regle);
}

Composant alarme(int jours, const QByteArray& description)
{
    Composant valarm(icalcomponent_new_valarm());
    icalcomponent_add_property(valarm.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(valarm.get(), icalproperty_new_description(description.constData()));
    icaltriggertype declencheur;
    declencheur.time = icaltime_null_time();
    declencheur.duration = icaldurationtype_null_duration();
    // A positive count gives a negative duration, so the alarm fires before the event starts: 3
    // gives a trigger of minus three days.
    declencheur.duration.is_neg = jours > 0 ? 1 : 0;
    declencheur.duration.days = static_cast<unsigned int>(jours);
    icalcomponent_add_property(valarm.get(), icalproperty_new_trigger(declencheur));
    return valarm;
}

} // namespace

ComposeurIcs::ComposeurIcs(const Releve& releve, const ManiereIcs& maniere)
    : m_releve(releve), m_maniere(maniere)
{}

QByteArray ComposeurIcs::enTete() const
{
    // The calendar is built with its properties only, serialised, then cut before END:VCALENDAR,
    // so that the events can be written between this header and fin().
    Composant vcalendar(icalcomponent_new_vcalendar());
    icalcomponent* calendrier = vcalendar.get();
    icalcomponent_add_property(calendrier, icalproperty_new_version("2.0"));
    icalcomponent_add_property(
        calendrier,
        icalproperty_new_prodid("-//Calendrino//calendrino-cli " CALENDRINO_VERSION "//FR"));
    icalcomponent_add_property(calendrier, icalproperty_new_calscale("GREGORIAN"));
    icalproperty* nom = icalproperty_new_x(
        u"Calendrino : anniversaires du dossier %1"_s.arg(m_releve.dossier).toUtf8().constData());
    icalproperty_set_x_name(nom, "X-WR-CALNAME");
    icalcomponent_add_property(calendrier, nom);

    const QByteArray vide = enIcal(calendrier);
    // lastIndexOf finds the END:VCALENDAR line that libical writes last; everything before it is
    // kept.
    return vide.first(vide.lastIndexOf(fin()));
}

QByteArray ComposeurIcs::fin()
{
    return "END:VCALENDAR\r\n"_ba;
}

std::optional<EvenementIcs> ComposeurIcs::evenement(const Anniversaire& anniversaire)
{
    // With the next days, joursAnniversaire lists the dates that fall in the period from
    // premierJour over `jours` days. Only the entry carrying the first of them gives an event. A
    // later occurrence returns nullopt without being counted as laid aside.
    if (m_releve.etendue == Releve::Etendue::Prochains) {
        const QDate debut = m_releve.premierJour;
        const QList<QDate> jours = joursAnniversaire(anniversaire.mois, *anniversaire.jour, debut,
                                                     debut.addDays(m_releve.jours - 1));
        if (anniversaire.date != jours.constFirst())
            return std::nullopt;
    }
    // The origin takes the entry's year, the list's month and the entry's day. A missing day or
    // year, or a day such as 31 April, gives an invalid date.
    const QDate origine = anniversaire.jour && anniversaire.annee
                              ? QDate(*anniversaire.annee, anniversaire.mois, *anniversaire.jour)
                              : QDate();
    // Dates outside years 1 to 9999 are counted and left out, as are invalid ones; iCalendar
    // writes a date's year on four digits.
    if (!origine.isValid() || origine.year() < 1 || origine.year() > 9999) {
        ++m_laissesDeCote;
        return std::nullopt;
    }
    // The first year must be a leap year for a 29 February to start in it.
    const QDate premiere = m_maniere.premiereAnnee && *m_maniere.premiereAnnee > origine.year()
                               ? QDate(*m_maniere.premiereAnnee, origine.month(), origine.day())
                               : origine;

    // An entry without a key is counted under key 0.
    const qint32 cle = anniversaire.cle.value_or(0);
    // The hash key puts the genre in the high 32 bits and the record key in the low 32, so the
    // same key in two lists keeps separate counts. The first event of a key gets rank 1, the next
    // 2, and so on.
    const int rang = ++m_occurrences[(quint64(anniversaire.genre) << 32) | quint32(cle)];
    QString uid = u"%1-%2-%3"_s.arg(nomDeListe(anniversaire.genre)).arg(m_releve.dossier).arg(cle);
    // Example: the first entry gives "naissances-1-31@calendrino" and the second of the same key
    // "naissances-1-31-2@calendrino".
    if (rang > 1)
        uid += u"-%1"_s.arg(rang);
    uid += u"@calendrino"_s;

    // Kept as bytes because the alarm reuses the same text as its description.
    const QByteArray sommaire = resume(anniversaire).toUtf8();
    Composant vevent(icalcomponent_new_vevent());
    icalcomponent* e = vevent.get();
    icalcomponent_add_property(e, icalproperty_new_uid(uid.toUtf8().constData()));
    // Every event of a run gets the same DTSTAMP, the run's start; the digest leaves it out.
    icalcomponent_add_property(e, icalproperty_new_dtstamp(instantUtc(m_releve.maintenant)));
    icalcomponent_add_property(e, icalproperty_new_dtstart(jourIcal(premiere)));
    // DTEND is the next day because an all-day event's end is exclusive.
    icalcomponent_add_property(e, icalproperty_new_dtend(jourIcal(premiere.addDays(1))));
    // The rule is chosen from the origin's day, so a 29 February keeps its last-day-of-February
    // rule whatever the first year.
    icalcomponent_add_property(e, repetitionAnnuelle(origine));
    icalcomponent_add_property(e, icalproperty_new_summary(sommaire.constData()));
    icalcomponent_add_property(
        e, icalproperty_new_description(
               sansCaracteresDeControle(sautsDeLigneAffichables(anniversaire.texte), true)
                   .toUtf8()
                   .constData()));
    // TRANSPARENT so that the anniversary does not mark the day as busy.
    icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (m_maniere.rappelJours)
        icalcomponent_add_component(e, alarme(*m_maniere.rappelJours, sommaire).release());

    QByteArray texte = enIcal(e);
    // Hashing without DTSTAMP makes two runs over unchanged data give the same digest.
    const QByteArray empreinte =
        QCryptographicHash::hash(sansHorodatage(texte), QCryptographicHash::Sha256).toHex();
    // The digest is computed before its own property is added, so it never covers itself; the text
    // is then serialised again to include it.
    if (m_maniere.empreinteDansEvenement) {
        icalproperty* marque = icalproperty_new_x(empreinte.constData());
        icalproperty_set_x_name(marque, kProprieteEmpreinte);
        icalcomponent_add_property(e, marque);
        texte = enIcal(e);
    }
    return EvenementIcs{uid, texte, empreinte};
}

bool uidDuDossier(const QString& uid, qint32 dossier)
{
    static const QRegularExpression forme(
        u"^(naissances|mariages|deces)-(\\d+)-\\d+(-\\d+)?@calendrino$"_s);
    // Example: "mariages-7-12-2@calendrino" matches for dossier 7. The dossier is compared as text
    // with its decimal form, so "07" does not match 7.
    const QRegularExpressionMatch lue = forme.match(uid);
    return lue.hasMatch() && lue.captured(2) == QString::number(dossier);
}

} // namespace calendrino
