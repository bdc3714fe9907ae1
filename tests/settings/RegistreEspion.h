#pragma once

#include "settings/ErreurRegistre.h"
#include "settings/Registre.h"

#include <QString>
#include <QStringList>

// Passes every operation on to a real registry and keeps a journal of them
// ("creer Software\Calendrino", "ecrire NomBase=x, NumDossier=1", one line
// per write, "fermer"), to check the writes and that every key opened is
// closed. It can make a write fail at one value, as a full disk would: then
// nothing of that write reaches the registry.
class RegistreEspion : public calendrino::Registre
{
public:
    explicit RegistreEspion(calendrino::Registre& reel) : m_reel(reel) {}

    QStringList journal;
    QString ecritureEnEchec;
    int clesOuvertes = 0;

    calendrino::Ouverture creerCle(std::string_view chemin) override
    {
        return noter(QStringLiteral("creer "), chemin, m_reel.creerCle(chemin));
    }
    calendrino::Ouverture ouvrirCle(std::string_view chemin) override
    {
        return noter(QStringLiteral("ouvrir "), chemin, m_reel.ouvrirCle(chemin));
    }
    std::optional<calendrino::ValeurLue> lireValeur(calendrino::Poignee cle,
                                                    std::string_view nom) override
    {
        journal << QStringLiteral("lire ") + texte(nom);
        return m_reel.lireValeur(cle, nom);
    }
    void ecrireTextes(calendrino::Poignee cle,
                      std::span<const calendrino::TexteAEcrire> valeurs) override
    {
        QStringList ecrites;
        for (const calendrino::TexteAEcrire& valeur : valeurs)
            ecrites << texte(valeur.nom) + QLatin1Char('=') + texte(valeur.texte);
        journal << QStringLiteral("ecrire ") + ecrites.join(QStringLiteral(", "));
        for (const calendrino::TexteAEcrire& valeur : valeurs) {
            if (texte(valeur.nom) == ecritureEnEchec)
                throw calendrino::ErreurEcritureRegistre(valeur.nom, "plus de place sur le disque");
        }
        m_reel.ecrireTextes(cle, valeurs);
    }
    void fermerCle(calendrino::Poignee cle) noexcept override
    {
        journal << QStringLiteral("fermer");
        --clesOuvertes;
        m_reel.fermerCle(cle);
    }

    // The journal without the reads.
    QStringList ecritures() const
    {
        QStringList resultat;
        for (const QString& ligne : journal) {
            if (!ligne.startsWith(QStringLiteral("lire ")))
                resultat << ligne;
        }
        return resultat;
    }

private:
    static QString texte(std::string_view t)
    {
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }

    calendrino::Ouverture noter(const QString& operation, std::string_view chemin,
                                calendrino::Ouverture ouverture)
    {
        journal << operation + texte(chemin) +
                       (ouverture.cle ? QString() : QStringLiteral(" (échec)"));
        if (ouverture.cle)
            ++clesOuvertes;
        return ouverture;
    }

    calendrino::Registre& m_reel;
};
