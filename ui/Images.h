#pragma once

#include <QIcon>

namespace calendrino {

// The program's pictures, compiled in.
QIcon iconeProgramme();
QIcon iconeConnecter();
QIcon iconeEnregistrer();
QIcon iconeAnnuler();

} // namespace calendrino
