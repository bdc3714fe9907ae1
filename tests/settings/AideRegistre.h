/*
 * Helpers for the registry tests: whole files read and written as raw bytes, fixture paths,
 * conversions between std::string and QByteArray by explicit size so nul bytes survive, and
 * QTest::toString overloads so failed comparisons print every field of Parametres and RepliHote,
 * which Q_DECLARE_METATYPE lets serve as data columns.
 */
#pragma once

#include "settings/ParametresRegistre.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// Files and texts for the registry tests, and how QtTest prints our records.
namespace aide {

// The bytes of a file; nullopt when there is none.
inline std::optional<std::string> lire(const std::filesystem::path& fichier)
{
    // Binary mode keeps CR bytes, so a CRLF file reads back byte for byte.
    std::ifstream flux(fichier, std::ios::binary);
    if (!flux)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

inline bool ecrire(const std::filesystem::path& fichier, std::string_view contenu)
{
    std::ofstream flux(fichier, std::ios::binary | std::ios::trunc);
    flux.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
    // Gives false if opening or writing failed, since the stream's failed state carries through to
    // flush.
    return static_cast<bool>(flux.flush());
}

inline std::filesystem::path fixture(const char* nom)
{
    return std::filesystem::path(CALENDRINO_FIXTURES) / "registre" / nom;
}

inline std::string texte(const QByteArray& octets)
{
    return std::string(octets.constData(), static_cast<std::size_t>(octets.size()));
}

inline QByteArray octets(std::string_view texte)
{
    return QByteArray(texte.data(), static_cast<qsizetype>(texte.size()));
}

// A registry file holding `lignes` under the header, LF line ends.
inline std::string fichierReg(std::string_view lignes)
{
    // Example: fichierReg("[K]\n") gives the header line, an empty line, then [K] and its LF.
    return "Windows Registry Editor Version 5.00\n\n" + std::string(lignes);
}

} // namespace aide

namespace calendrino {

inline char* toString(const Parametres& p)
{
    // The three strings fill %1 to %3 in one arg call, then each number fills the lowest marker
    // left.
    return QTest::toString(
        QString::fromUtf8("{NomBase=%1, NumDossier=%2, NomDossier=%3, NaissanceTous=%4, "
                          "MariagesTous=%5, DecesDepuis=%6}")
            .arg(QString::fromStdString(p.NomBase), QString::fromStdString(p.NumDossier),
                 QString::fromStdString(p.NomDossier))
            .arg(p.NaissanceTous)
            .arg(p.MariagesTous)
            .arg(p.DecesDepuis));
}

inline char* toString(const RepliHote& r)
{
    // %3 is empty for a readable record, so only unreadable ones show the mark.
    return QTest::toString(QString::fromUtf8("{chemin=%1, cleDossier=%2%3}")
                               .arg(QString::fromStdString(r.chemin),
                                    QString::fromStdString(r.cleDossier),
                                    QString::fromUtf8(r.lisible ? "" : ", illisible")));
}

} // namespace calendrino

Q_DECLARE_METATYPE(calendrino::Parametres)
Q_DECLARE_METATYPE(calendrino::RepliHote)
