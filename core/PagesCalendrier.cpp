/*
 * Paints each month as one page. entete draws the title and key and returns the space between
 * them. grille lays a seven-column week grid in that space and has jour fill each day cell,
 * collecting the lines that overflow a cell. Lines of no day are added after those. suite then
 * dry-runs couler over the grid's free cells and paints there only if everything fits; otherwise
 * it adds three-column continuation pages until every line is placed. One QPainter stays active
 * across all pages.
 */
#include "core/PagesCalendrier.h"

#include "core/NomsDesMois.h"
#include "core/Tahoma.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

// Monday comes first, matching QDate::dayOfWeek's 1-for-Monday numbering, so dayOfWeek() - 1
// indexes this array directly.
const std::array<QString, 7> kJoursDeLaSemaine{
    u"Lundi"_s, u"Mardi"_s, u"Mercredi"_s, u"Jeudi"_s, u"Vendredi"_s, u"Samedi"_s, u"Dimanche"_s};

// In points: the text of the days and of what follows them, the gap between
// two lines, a cell's inner margin.
constexpr double kTexte = 7.0;
constexpr double kInterligne = 0.8;
constexpr double kMarge = 2.0;
// Continuation pages split the space between title and key into this many columns, kEntreColonnes
// points apart.
constexpr int kColonnesDeSuite = 3;
constexpr double kEntreColonnes = 14.0;

// The same flags serve to measure with boundingRect and to draw, so the measured heights match
// what is painted.
constexpr int kRetour = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QString titreDuMois(const MoisImprime& mois)
{
    return nomDuMois(mois.mois) + u' ' + QString::number(mois.annee);
}

QString autres(qsizetype nombre)
{
    // Singular only for exactly one. The count covers the line that did not fit and every line
    // after it.
    return nombre == 1 ? u"(1 autre : voir la suite)"_s
                       : u"(%1 autres : voir la suite)"_s.arg(nombre);
}

} // namespace

PagesCalendrier::PagesCalendrier(QPagedPaintDevice& appareil) : m_appareil(appareil)
{
    // If chargerTahoma reports failure, DejaVu Sans is used; police also sets a sans-serif style
    // hint.
    m_famille = chargerTahoma() ? u"Tahoma"_s : u"DejaVu Sans"_s;
    // Device units per point. At 300 logical dpi, one point is 300/72 ≈ 4.17 units, the factor
    // pt() multiplies by.
    m_unite = appareil.logicalDpiY() / 72.0;
    // Painting begins here, so if begin fails, imprimer does nothing and terminer returns false.
    m_peintre.begin(&appareil);
}

PagesCalendrier::~PagesCalendrier()
{
    // The device is still finished if the owner never calls terminer; after terminer, the painter
    // is inactive and nothing is done.
    if (m_peintre.isActive())
        m_peintre.end();
}

bool PagesCalendrier::terminer()
{
    // end() runs at most once; a second call returns false.
    return m_peintre.isActive() && m_peintre.end();
}

QFont PagesCalendrier::police(double points, bool gras) const
{
    QFont police(m_famille);
    police.setStyleHint(QFont::SansSerif);
    police.setPointSizeF(points);
    police.setBold(gras);
    return police;
}

void PagesCalendrier::nouvellePage()
{
    // The device already stands on a blank first page, so only later pages call newPage. Without
    // this flag, the output would open with an empty page.
    if (!m_premierePage)
        m_appareil.newPage();
    m_premierePage = false;
}

void PagesCalendrier::imprimer(const MoisImprime& mois)
{
    if (!m_peintre.isActive())
        return;
    nouvellePage();
    QList<Suite> lignes;
    // The header is painted first and yields the zone grille lays out in. Lines that overflow a
    // cell come back in lignes, in day order.
    const QRectF libre = grille(mois, entete(titreDuMois(mois), mois.annee), lignes);
    // Lines of no day go after all overflow, under day 0, which couler titles "Sans jour connu".
    for (const QString& ligne : mois.sansJour)
        lignes.append({0, ligne});
    suite(mois, lignes, libre);
}

QRectF PagesCalendrier::entete(const QString& titre, int annee)
{
    const QRectF page(0, 0, m_appareil.width(), m_appareil.height());
    m_peintre.setPen(Qt::black);

    const QFont grand = police(16, true);
    m_peintre.setFont(grand);
    // The metrics are taken on the device, so heights are in its units rather than the screen's.
    const double hauteurTitre = QFontMetricsF(grand, &m_appareil).height();
    m_peintre.drawText(QRectF(page.left(), page.top(), page.width(), hauteurTitre),
                       Qt::AlignHCenter | Qt::AlignTop, titre);

    const QFont cle = police(kTexte, false);
    m_peintre.setFont(cle);
    const double hauteurCle = QFontMetricsF(cle, &m_appareil).height();
    m_peintre.drawText(QRectF(page.left(), page.bottom() - hauteurCle, page.width(), hauteurCle),
                       Qt::AlignLeft | Qt::AlignBottom,
                       u"° naissance (âge atteint en %1)      x mariage (années de mariage, "
                       u"noces)      † décès (années écoulées)"_s.arg(annee));

    // The space returned starts 6 points below the title and stops 4 points above the key.
    const double haut = page.top() + hauteurTitre + pt(6);
    return QRectF(page.left(), haut, page.width(), page.bottom() - hauteurCle - pt(4) - haut);
}

QRectF PagesCalendrier::grille(const MoisImprime& mois, const QRectF& zone, QList<Suite>& suite)
{
    const QDate premier(mois.annee, mois.mois, 1);
    // Monday-based offset: a month starting on a Wednesday (dayOfWeek 3) leaves 2 blank cells
    // before day 1.
    const int decalage = premier.dayOfWeek() - 1;
    const int jours = premier.daysInMonth();
    // Ceiling division: offset 5 with 31 days needs (5+31+6)/7 = 6 rows, while offset 0 with 28
    // days needs exactly 4.
    const int semaines = (decalage + jours + 6) / 7;

    const QFont nomsDesJours = police(8, true);
    m_peintre.setFont(nomsDesJours);
    // The row of day names is one and a half lines tall; the week rows share the rest of the
    // height equally.
    const double hauteurNoms = QFontMetricsF(nomsDesJours, &m_appareil).height() * 1.5;
    const double largeur = zone.width() / 7;
    const double hauteur = (zone.height() - hauteurNoms) / semaines;
    for (int colonne = 0; colonne < 7; ++colonne) {
        m_peintre.drawText(
            QRectF(zone.left() + colonne * largeur, zone.top(), largeur, hauteurNoms),
            Qt::AlignCenter, kJoursDeLaSemaine[std::size_t(colonne)]);
    }

    for (int semaine = 0; semaine < semaines; ++semaine) {
        for (int colonne = 0; colonne < 7; ++colonne) {
            const QRectF case_(zone.left() + colonne * largeur,
                               zone.top() + hauteurNoms + semaine * hauteur, largeur, hauteur);
            // With offset 2, row 0 column 2 gives day 1. Cells that give a number below 1 or above
            // the month's length are padding.
            const int numero = semaine * 7 + colonne - decalage + 1;
            if (numero < 1 || numero > jours) {
                m_peintre.fillRect(case_, QColor(235, 235, 235));
            } else {
                // parJour is indexed from zero by day number, so it needs an entry for each day of
                // the month.
                jour(case_, numero, mois.parJour[std::size_t(numero - 1)], suite);
            }
            m_peintre.setPen(QPen(Qt::black, pt(0.5)));
            m_peintre.setBrush(Qt::NoBrush);
            // The border is drawn last, with no brush, over both the grey fill and the day's text.
            m_peintre.drawRect(case_);
        }
    }

    const auto cases = [&](int semaine, int premiere, int nombre) {
        return QRectF(zone.left() + premiere * largeur,
                      zone.top() + hauteurNoms + semaine * hauteur, nombre * largeur, hauteur);
    };
    // These are the empty cells after the last day. Offset 2 with 30 days gives 5 rows and 35 - 2
    // - 30 = 3, the last three columns of row 4.
    const int apres = semaines * 7 - decalage - jours;
    if (apres > 0)
        return cases(semaines - 1, 7 - apres, apres);
    // Only a month ending on a Sunday falls back on the leading blanks of row 0. A month that also
    // starts on a Monday has no free block.
    if (decalage > 0)
        return cases(0, 0, decalage);
    return {};
}

void PagesCalendrier::jour(const QRectF& case_, int numero, const QList<QString>& lignes,
                           QList<Suite>& suite)
{
    const QRectF interieur = case_.adjusted(pt(kMarge), pt(kMarge), -pt(kMarge), -pt(kMarge));
    m_peintre.save();
    // Clipping keeps wrapped text inside the cell. save and restore undo the clip, pen and font
    // before the next cell.
    m_peintre.setClipRect(case_);
    m_peintre.setPen(Qt::black);

    const QFont chiffre = police(9, true);
    m_peintre.setFont(chiffre);
    m_peintre.drawText(interieur, Qt::AlignLeft | Qt::AlignTop, QString::number(numero));
    // The lines start under the day number's line height.
    double y = interieur.top() + QFontMetricsF(chiffre, &m_appareil).height();

    const QFont texte = police(kTexte, false);
    m_peintre.setFont(texte);
    const double hauteurLigne = QFontMetricsF(texte, &m_appareil).height();
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // Measured against the whole cell height, so the wrapped height is not cut short by the
        // room that is left.
        const QRectF place = m_peintre.boundingRect(
            QRectF(interieur.left(), y, interieur.width(), case_.height()), kRetour, lignes[i]);
        // The last line needs no room for the note that sends the others on.
        const double reserve = i + 1 < lignes.size() ? hauteurLigne : 0.0;
        // If this line plus room for the note does not fit, the note takes its place. This line
        // and every later one go to the continuation list in order: with 5 lines and the third not
        // fitting, the note says 3.
        if (y + place.height() + reserve > interieur.bottom()) {
            QFont italique = texte;
            italique.setItalic(true);
            m_peintre.setFont(italique);
            m_peintre.drawText(QRectF(interieur.left(), y, interieur.width(), hauteurLigne),
                               kRetour, autres(lignes.size() - i));
            for (; i < lignes.size(); ++i)
                suite.append({numero, lignes[i]});
            break;
        }
        m_peintre.drawText(QRectF(interieur.left(), y, interieur.width(), place.height()), kRetour,
                           lignes[i]);
        // The next line starts below this one's wrapped height plus the line gap.
        y += place.height() + pt(kInterligne);
    }
    m_peintre.restore();
}

void PagesCalendrier::suite(const MoisImprime& mois, const QList<Suite>& lignes,
                            const QRectF& libre)
{
    if (lignes.isEmpty())
        return;
    // A column per free cell, so that a line wraps as in a day.
    QList<QRectF> cellules;
    // The number of free cells is taken back from the width: a block three cells wide on a page
    // seven cells wide gives 3. Rounding absorbs the floating-point error.
    const int nombre = int(std::lround(libre.width() / (m_appareil.width() / 7.0)));
    for (int i = 0; i < nombre; ++i) {
        cellules << QRectF(libre.left() + i * libre.width() / nombre, libre.top(),
                           libre.width() / nombre, libre.height())
                        .adjusted(pt(kMarge), pt(kMarge), -pt(kMarge), -pt(kMarge));
    }
    // A dry run comes first, so lines are never split between the grid page and continuation
    // pages. The white fill clears the grey padding before the lines are painted.
    if (!cellules.isEmpty() && couler(mois, lignes, 0, cellules, false) == lignes.size()) {
        m_peintre.fillRect(libre, Qt::white);
        m_peintre.setPen(QPen(Qt::black, pt(0.5)));
        m_peintre.setBrush(Qt::NoBrush);
        m_peintre.drawRect(libre);
        couler(mois, lignes, 0, cellules, true);
        return;
    }

    const QString titre = titreDuMois(mois) + u" — suite"_s;
    // Each pass fills one continuation page and resumes at the first line that did not fit. When
    // painting, couler always places at least the first line of a page, so the loop ends.
    for (qsizetype debut = 0; debut < lignes.size();) {
        nouvellePage();
        const QRectF zone = entete(titre, mois.annee);
        const double largeur =
            (zone.width() - (kColonnesDeSuite - 1) * pt(kEntreColonnes)) / kColonnesDeSuite;
        QList<QRectF> colonnes;
        for (int i = 0; i < kColonnesDeSuite; ++i) {
            colonnes << QRectF(zone.left() + i * (largeur + pt(kEntreColonnes)), zone.top(),
                               largeur, zone.height());
        }
        debut = couler(mois, lignes, debut, colonnes, true);
    }
}

qsizetype PagesCalendrier::couler(const MoisImprime& mois, const QList<Suite>& lignes,
                                  qsizetype debut, const QList<QRectF>& colonnes, bool peindre)
{
    const QFont titreDuJour = police(8, true);
    const QFont texte = police(kTexte, false);
    const double hauteurTitre = QFontMetricsF(titreDuJour, &m_appareil).height();
    // Day 0 holds the lines of no day. Any other day gets its weekday, number and lower-case
    // month, in the form "Lundi 3 août".
    const auto titreDe = [&](int jour) {
        if (jour == 0)
            return u"Sans jour connu"_s;
        const int jourDeLaSemaine = QDate(mois.annee, mois.mois, jour).dayOfWeek();
        return kJoursDeLaSemaine[std::size_t(jourDeLaSemaine - 1)] + u' ' + QString::number(jour) +
               u' ' + nomDuMois(mois.mois).toLower();
    };

    qsizetype colonne = 0;
    double y = colonnes[0].top();
    // A day that goes on from the page before says so.
    int jourEnCours = debut > 0 ? -1 : -2;
    for (qsizetype i = debut; i < lignes.size(); ++i) {
        const Suite& ligne = lignes[i];
        const QRectF* place = &colonnes[colonne];
        QString titre;
        if (ligne.jour != jourEnCours) {
            titre = titreDe(ligne.jour);
            // "(suite)" is added only on a resume when the line before the resume point has the
            // same day. i - 1 exists because jourEnCours is -1 only when debut > 0 and i is still
            // debut.
            if (jourEnCours == -1 && lignes[i - 1].jour == ligne.jour)
                titre += u" (suite)"_s;
        }
        m_peintre.setFont(texte);
        double hauteur =
            m_peintre
                .boundingRect(QRectF(place->left(), y, place->width(), place->height()), kRetour,
                              ligne.ligne)
                .height();
        // besoin is a lambda because y, place and hauteur change when the layout moves to the next
        // column.
        const auto besoin = [&] {
            if (titre.isEmpty())
                return hauteur;
            // A day's title stays with its first line.
            return hauteur + hauteurTitre + pt(kInterligne) + (y > place->top() ? pt(4) : 0.0);
        };
        // The layout moves on only when something already sits in this column. Running out of
        // columns makes this line the resume point.
        if (y + besoin() > place->bottom() && y > place->top()) {
            if (++colonne == colonnes.size())
                return i;
            place = &colonnes[colonne];
            y = place->top();
            // A day split across columns repeats its title with "(suite)" at the top of the new
            // column.
            if (titre.isEmpty())
                titre = titreDe(ligne.jour) + u" (suite)"_s;
            // The line is measured again in case the new column has a different width.
            hauteur = m_peintre
                          .boundingRect(QRectF(place->left(), y, place->width(), place->height()),
                                        kRetour, ligne.ligne)
                          .height();
        }
        // In a dry run, a line still too tall at the top of a column counts as not fitting, which
        // sends suite to continuation pages.
        if (!peindre && y + besoin() > place->bottom())
            return i;
        if (!titre.isEmpty()) {
            // Four extra points separate a title from the previous day's lines, but not at the top
            // of a column.
            if (y > place->top())
                y += pt(4);
            if (peindre) {
                m_peintre.setFont(titreDuJour);
                m_peintre.drawText(QRectF(place->left(), y, place->width(), hauteurTitre), kRetour,
                                   titre);
            }
            y += hauteurTitre + pt(kInterligne);
            jourEnCours = ligne.jour;
        }
        if (peindre) {
            m_peintre.setFont(texte);
            m_peintre.drawText(QRectF(place->left(), y, place->width(), hauteur), kRetour,
                               ligne.ligne);
        }
        y += hauteur + pt(kInterligne);
    }
    // Every line from debut on was placed.
    return lignes.size();
}

} // namespace calendrino
