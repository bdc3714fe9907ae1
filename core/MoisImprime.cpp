/*
 * Turns anniversaries into the printed calendar's one-line texts and files each under its day of a
 * month, or with those that have no day.
 */
#include "core/MoisImprime.h"

#include "core/Calendrier.h"
#include "core/NomNoces.h"
#include "core/SautsDeLigne.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// A missing value gives an empty string. Control characters are removed and blanks collapsed, so a
// name holding line breaks prints on one line.
QString surUneLigne(const std::optional<QString>& texte)
{
    return sansCaracteresDeControle(texte.value_or(QString())).simplified();
}

QString ouSansNom(const QString& nom)
{
    return nom.isEmpty() ? u"sans nom"_s : nom;
}

// 0 and 1 take the singular: "1 an", then "2 ans".
QString ans(qint64 nombre)
{
    return nombre <= 1 ? u"%1 an"_s.arg(nombre) : u"%1 ans"_s.arg(nombre);
}

} // namespace

QString ligneImprimee(const Anniversaire& anniversaire, int annee)
{
    QString ligne;
    switch (anniversaire.genre) {
    case Genre::Naissance:
    case Genre::Deces:
        ligne = (anniversaire.genre == Genre::Naissance ? u"° "_s : u"† "_s) +
                ouSansNom((surUneLigne(anniversaire.nom) + u' ' + surUneLigne(anniversaire.prenom))
                              .trimmed());
        break;
    case Genre::Mariage:
        ligne = u"x "_s + ouSansNom(surUneLigne(anniversaire.mari)) + u" et "_s +
                ouSansNom(surUneLigne(anniversaire.femme));
        break;
    }
    if (!anniversaire.annee)
        return ligne;
    // A year of 2000 printed in 2025 gives "25 ans", and a marriage adds the name of its
    // anniversary when it has one.
    const qint64 ecoulees = qint64(annee) - *anniversaire.annee;
    // An anniversary that begins after the printed year shows only its year, such as "(2030)" in
    // 2025.
    if (ecoulees < 0)
        return ligne + u" (%1)"_s.arg(*anniversaire.annee);
    QString combien = ans(ecoulees);
    if (anniversaire.genre == Genre::Mariage) {
        // The names' table holds some with a blank at their end.
        const QString noces = NomNoces(qint32(ecoulees)).trimmed();
        if (!noces.isEmpty())
            combien += u", "_s + noces;
    }
    return ligne + u" ("_s + combien + u')';
}

void placer(MoisImprime& mois, const Anniversaire& anniversaire)
{
    const QString ligne = ligneImprimee(anniversaire, mois.annee);
    if (!anniversaire.jour) {
        mois.sansJour << ligne;
        return;
    }
    const QDate date = jourAnniversaire(mois.annee, mois.mois, *anniversaire.jour);
    // Day 31 of April cannot be placed, so it goes with the dayless lines, ending "— jour 31".
    if (!date.isValid()) {
        mois.sansJour << ligne + u" — jour %1"_s.arg(*anniversaire.jour);
        return;
    }
    // The day is at least 1 here, so the index runs from 0 to 30.
    mois.parJour[std::size_t(date.day() - 1)] << ligne;
}

} // namespace calendrino
