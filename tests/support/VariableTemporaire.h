/*
 * Sets or unsets an environment variable for one scope and restores its earlier state when the
 * object goes. A variable that was set but empty and one that was unset are told apart, and each
 * is restored as it was.
 */
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Sets (or, with no value, unsets) an environment variable for one scope.
class VariableTemporaire
{
public:
    // m_nom keeps the pointer, so nom must live as long as the object, as a string literal does.
    VariableTemporaire(const char* nom, const std::optional<QString>& valeur)
        : m_nom(nom),
          m_ancienne(qEnvironmentVariableIsSet(nom) ? std::optional(qEnvironmentVariable(nom))
                                                    : std::nullopt)
    {
        definir(valeur);
    }
    // Restores the saved value, or unsets the variable when it was unset before.
    ~VariableTemporaire() { definir(m_ancienne); }
    // Copying is forbidden so that the earlier state is restored only once.
    VariableTemporaire(const VariableTemporaire&) = delete;
    VariableTemporaire& operator=(const VariableTemporaire&) = delete;

private:
    void definir(const std::optional<QString>& valeur)
    {
        if (valeur)
            qputenv(m_nom, valeur->toUtf8());
        else
            qunsetenv(m_nom);
    }

    const char* m_nom;
    std::optional<QString> m_ancienne;
};
