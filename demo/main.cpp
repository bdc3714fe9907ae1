/*
 * Command-line entry of the generator. It reads the number of persons and dossiers, the seed and
 * the schema path, then generates the tree in memory. It builds and fills the database under a
 * temporary name, moves it to the requested file and prints a summary. Exit code 2 means bad
 * arguments, 1 a failure during the build, and 0 success.
 */
#include "db/MoteurEmbarque.h"
#include "demo/Arbre.h"
#include "demo/Chargement.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

// calendrino-genere: builds a synthetic French family tree into a new
// genealogy database, for the demo and the benchmark.
using namespace calendrino;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Crée une base généalogique de démonstration (arbre synthétique, toujours le même "
        "pour la même graine)."));
    options.addHelpOption();
    const QCommandLineOption personnes(QStringLiteral("personnes"),
                                       QStringLiteral("Nombre de personnes."), QStringLiteral("N"),
                                       QStringLiteral("3000"));
    const QCommandLineOption dossiers(QStringLiteral("dossiers"),
                                      QStringLiteral("Nombre de dossiers."), QStringLiteral("D"),
                                      QStringLiteral("3"));
    const QCommandLineOption graine(QStringLiteral("graine"), QStringLiteral("Graine du hasard."),
                                    QStringLiteral("S"), QStringLiteral("1"));
    // The default schema path is the one given to the build as CALENDRINO_SCHEMA.
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("Script du schéma."),
                                    QStringLiteral("FICHIER"), QStringLiteral(CALENDRINO_SCHEMA));
    options.addOptions({personnes, dossiers, graine, schema});
    options.addPositionalArgument(QStringLiteral("base"),
                                  QStringLiteral("Fichier de la base à créer."));
    options.process(application);

    // Each number must parse, and the persons and dossiers must be above 0; the seed may be any
    // unsigned 64-bit value, 0 included. Exactly one positional argument is needed, otherwise the
    // help goes to standard error.
    bool nombres = true, ok = false;
    const int nbPersonnes = options.value(personnes).toInt(&ok);
    nombres = nombres && ok && nbPersonnes > 0;
    const int nbDossiers = options.value(dossiers).toInt(&ok);
    nombres = nombres && ok && nbDossiers > 0;
    const qulonglong valeurGraine = options.value(graine).toULongLong(&ok);
    nombres = nombres && ok;
    if (!nombres || options.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(options.helpText()));
        return 2;
    }

    const QString fichier =
        QFileInfo(options.positionalArguments().constFirst()).absoluteFilePath();
    // The base is built under this name, so a failed run never leaves a half-filled file under the
    // final name.
    const QString provisoire = fichier + QStringLiteral(".partiel");
    try {
        calendrino::preparerMoteurEmbarque();
        QElapsedTimer chrono;
        // The timing covers generation, creation and loading.
        chrono.start();
        const Arbre arbre = genererArbre(nbPersonnes, nbDossiers, valeurGraine);
        creerBase(provisoire, options.value(schema));
        chargerArbre(provisoire, arbre);
        // Any earlier file is removed first, since QFile::rename does not replace an existing
        // file.
        QFile::remove(fichier);
        if (!QFile::rename(provisoire, fichier))
            throw std::runtime_error("renommage impossible vers " + fichier.toStdString());
        // The size is printed in MiB (1048576 bytes).
        std::printf("%s : %d personnes, %d unions, %d dossiers, %.1f s, %.1f Mo\n",
                    qPrintable(fichier), nbPersonnes, static_cast<int>(arbre.couples.size()),
                    nbDossiers, static_cast<double>(chrono.elapsed()) / 1000.0,
                    static_cast<double>(QFileInfo(fichier).size()) / 1048576.0);
    } catch (const std::exception& erreur) {
        // The partial file is removed on any failure; an earlier file at `fichier` survives unless
        // the failure came after its removal.
        QFile::remove(provisoire);
        std::fprintf(stderr, "calendrino-genere : %s\n", erreur.what());
        return 1;
    }
    return 0;
}
