#pragma once

#include <QString>

#include <optional>

namespace calendrino {

// The number of connections to databases that the server at `adresse`
// ("127.0.0.1/PORT") serves now, through Firebird's services manager;
// nullopt when the server does not answer.
std::optional<int> nombreDeConnexions(const QString& adresse, const QString& utilisateur,
                                      const QString& motDePasse);

} // namespace calendrino
