#pragma once

#include "db/Ligne.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

// A result row built in memory, as the database hands it over: every column
// of `colonnes` in upper case, null unless `valeurs` gives it a value.
inline calendrino::Ligne ligneDeTest(const QStringList& colonnes, const QVariantMap& valeurs)
{
    QSqlRecord enregistrement;
    for (const QString& colonne : colonnes) {
        const QVariant valeur = valeurs.value(colonne);
        QSqlField champ(colonne.toUpper(),
                        valeur.isValid() ? valeur.metaType() : QMetaType::fromType<QString>());
        if (valeur.isValid())
            champ.setValue(valeur);
        enregistrement.append(champ);
    }
    return calendrino::Ligne(enregistrement);
}
