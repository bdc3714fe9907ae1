#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace calendrino {

// Runs one handler of the window so that no failure reaches Qt's event loop:
// any exception becomes the standard report, and the program goes on.
template <typename Gestionnaire>
void executerGarde(const std::function<void(const QString&)>& rapport,
                   Gestionnaire&& gestionnaire) noexcept
{
    try {
        try {
            gestionnaire();
        } catch (const std::exception& erreur) {
            rapport(QString::fromUtf8(erreur.what()));
        } catch (...) {
            rapport(QStringLiteral("Erreur inconnue"));
        }
    } catch (...) {
        // The report itself failed: nothing more can be shown.
    }
}

} // namespace calendrino
