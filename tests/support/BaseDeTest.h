#pragma once

#include <QString>
#include <QStringList>

// Builds real Firebird database files for the tests: the host program's
// schema followed by data scripts, run by isql-fb with the embedded engine.
namespace BaseDeTest {

// Path of a file of tests/fixtures.
QString fixture(const QString& nom);

// Creates `fichier` (ISO8859_1, dialect 3) from schema.sql and the given
// scripts (names in tests/fixtures, or absolute paths), in that order.
// Returns an empty text on success, else what went wrong with isql-fb's output.
QString creer(const QString& fichier, const QStringList& scripts);

} // namespace BaseDeTest

// Fails the current test (never skips) when the database cannot be built.
// Usage: CREER_BASE(fichier, {"famille.sql"});
#define CREER_BASE(fichier, ...)                                                                   \
    do {                                                                                           \
        const QString erreurBase_ = BaseDeTest::creer((fichier), QStringList __VA_ARGS__);         \
        QVERIFY2(erreurBase_.isEmpty(), qPrintable(erreurBase_));                                  \
    } while (false)
