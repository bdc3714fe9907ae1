#pragma once

#include <QStringList>

// The three lists of June 2009 of dossier 1 of serveur.sql, as the program
// must show them through the server: day, names, year and age (births and
// deaths) or day, husband, wife and year (marriages), one row a line.
namespace Juin2009 {

inline const QStringList naissances{QStringLiteral("12 HÉBERT Jérôme 1955 54"),
                                    QStringLiteral("25 GARÇON Hélène 1958 51")};
inline const QStringList mariages{QStringLiteral("21 HÉBERT Jérôme GARÇON Hélène 1985")};
inline const QStringList deces{QStringLiteral("10 HÉBERT Léon 2001 76")};

} // namespace Juin2009
