/*
 * Builds each child's environment from the test's own, adding the settings file and a French UTF-8
 * locale. It then starts the window or calendrino-cli from their configured paths without waiting
 * for them. programme and isql only choose arguments on top of fenetre and cli.
 */
#include "tests/processus/Lanceur.h"

#include "tests/support/FichiersDeTest.h"
#include "tests/support/Processus.h"
#include "tests/support/Programme.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QProcessEnvironment Lanceur::environnement() const
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, m_registre);
    // Forces French messages and formats whatever the host's locale is.
    environnement.insert(u"LC_ALL"_s, u"fr_FR.UTF-8"_s);
    return environnement;
}

void Lanceur::fenetre(QProcess& processus, const QStringList& arguments) const
{
    processus.setProcessEnvironment(environnement());
    processus.start(QStringLiteral(CALENDRINO_FENETRE), arguments);
}

void Lanceur::cli(QProcess& processus, const QStringList& arguments) const
{
    processus.setProcessEnvironment(environnement());
    processus.start(QStringLiteral(CALENDRINO_CLI), arguments);
}

void Lanceur::programme(QProcess& processus, bool fenetre, std::optional<int> attendre) const
{
    // With attendre 30, the window's only argument is "30", while calendrino-cli gets --attendre
    // 30 --format json. Without it, the window gets nothing and calendrino-cli gets --format json.
    const QStringList delai = attendre ? QStringList{QString::number(*attendre)} : QStringList{};
    if (fenetre)
        this->fenetre(processus, delai);
    else
        cli(processus, (attendre ? QStringList{u"--attendre"_s} + delai : QStringList{}) +
                           QStringList{u"--format"_s, u"json"_s});
}

void Lanceur::isql(QProcess& processus, const QString& base) const
{
    processus.setProcessChannelMode(QProcess::MergedChannels);
    cli(processus, {u"--isql"_s, base, u"--"_s, u"-q"_s});
}

std::optional<QString> entrerDansLaPhase(const QString& phase, const QString& base)
{
    // At rest means attached to base once within 60 s; every other phase just gets kDansLaPhase
    // milliseconds.
    if (phase == u"repos")
        return attendreAttachements(base, 1, 60000);
    QTest::qWait(kDansLaPhase);
    return std::nullopt;
}

QByteArray reglagesSur(const QString& base)
{
    ReglagesDeTest reglages;
    reglages.nomBase = base;
    return texteRegistre(reglages);
}

} // namespace calendrino
