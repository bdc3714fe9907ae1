#include "tests/processus/Lanceur.h"

#include "tests/support/FichiersDeTest.h"
#include "tests/support/Processus.h"
#include "tests/support/Programme.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QProcessEnvironment Lanceur::environnement() const
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"CALENDRINO_REGISTRE"_s, m_registre);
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
    const QStringList delai = attendre ? QStringList{QString::number(*attendre)} : QStringList{};
    if (fenetre)
        this->fenetre(processus, delai);
    else
        cli(processus, (attendre ? QStringList{u"--attendre"_s} + delai : QStringList{}) +
                           QStringList{u"--format"_s, u"json"_s});
}

QProcessEnvironment Lanceur::environnementPartage() const
{
    QProcess variables;
    cli(variables, {u"--variables-firebird"_s});
    if (attendreFin(variables, 60000) || variables.exitCode() != 0)
        return {};
    QProcessEnvironment environnement = this->environnement();
    // export NOM='valeur', a quote inside written '\''
    static const QRegularExpression ligne(u"^export (\\w+)='(.*)'$"_s);
    for (const QString& texte : QString::fromUtf8(variables.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch trouve = ligne.match(texte);
        if (trouve.hasMatch())
            environnement.insert(trouve.captured(1),
                                 trouve.captured(2).replace(u"'\\''"_s, u"'"_s));
    }
    return environnement;
}

std::optional<QString> entrerDansLaPhase(const QString& phase, const QString& base)
{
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
