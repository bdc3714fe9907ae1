#pragma once

#include <QIcon>

// The program's pictures, compiled in.
QIcon iconeProgramme();
QIcon iconeConnecter();
QIcon iconeEnregistrer();
QIcon iconeAnnuler();
