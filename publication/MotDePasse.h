#pragma once

#include <QString>

#include <optional>

namespace calendrino {

// The password of a calendar account, never on the command line nor in the
// settings: CALENDRINO_MOT_DE_PASSE when set (a timer without a keyring),
// else the desktop's keyring (the Secret Service, through Qt keychain),
// under the service "calendrino" and the key `compte`.
struct LectureMotDePasse
{
    std::optional<QString> motDePasse;
    QString raison; // why there is none
};
LectureMotDePasse lireMotDePasse(const QString& compte);

// Stores `motDePasse` in the keyring under `compte`; the keyring's reason
// when it cannot.
std::optional<QString> enregistrerMotDePasse(const QString& compte, const QString& motDePasse);

// The keyring's key of an account on a calendar.
QString compteCalendrier(const QString& utilisateur, const QString& adresse);

} // namespace calendrino
