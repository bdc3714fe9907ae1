#pragma once

#include <QFileInfo>
#include <QString>
#include <QtTest>

// Skips the current test function, naming the program and the Debian
// package that brings it, when `chemin` (what CMake's find_program found,
// or its NOTFOUND mark) is no program on this machine: only the tests that
// need a tool depend on it, never the build.
#define EXIGER_OUTIL(chemin, paquet)                                                               \
    do {                                                                                           \
        if (!QFileInfo(QStringLiteral(chemin)).isExecutable())                                     \
            QSKIP(qPrintable(QStringLiteral("Outil absent : %1 (paquet %2)")                       \
                                 .arg(QStringLiteral(chemin), QStringLiteral(paquet))));           \
    } while (false)
