/*
 * Reads and stores account passwords through Qt keychain, running each asynchronous job to its end
 * in a nested event loop. Reading gives CALENDRINO_MOT_DE_PASSE precedence over the keyring.
 */
#include "publication/MotDePasse.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

namespace {

const QString kService = u"calendrino"_s;

// Runs a keychain job to its end in an event loop of its own.
void executer(QKeychain::Job& travail)
{
    // The job is a stack object of the caller, so it must not delete itself once finished.
    travail.setAutoDelete(false);
    QEventLoop boucle;
    QObject::connect(&travail, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
    travail.start();
    boucle.exec();
}

} // namespace

LectureMotDePasse lireMotDePasse(const QString& compte)
{
    // When the variable is set, the keyring is not consulted at all.
    if (qEnvironmentVariableIsSet("CALENDRINO_MOT_DE_PASSE"))
        return {qEnvironmentVariable("CALENDRINO_MOT_DE_PASSE"), {}};
    QKeychain::ReadPasswordJob lecture(kService);
    lecture.setKey(compte);
    executer(lecture);
    // A failed read gives no password, with the keyring's errorString as the reason.
    if (lecture.error() != QKeychain::NoError)
        return {std::nullopt, lecture.errorString()};
    return {lecture.textData(), {}};
}

std::optional<QString> enregistrerMotDePasse(const QString& compte, const QString& motDePasse)
{
    QKeychain::WritePasswordJob ecriture(kService);
    ecriture.setKey(compte);
    ecriture.setTextData(motDePasse);
    executer(ecriture);
    if (ecriture.error() != QKeychain::NoError)
        return ecriture.errorString();
    return std::nullopt;
}

QString compteCalendrier(const QString& utilisateur, const QString& adresse)
{
    return utilisateur + u" sur "_s + adresse;
}

} // namespace calendrino
