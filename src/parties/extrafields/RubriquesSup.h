#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// The fields users add to record files: real columns of the file's table,
// known by their field property `Supplement`.
namespace rubriques {

inline constexpr int kMaximum = 10;

// The file chooser's value (its accelerator letter) and the table it gives:
// A, O, C, F, S, D, U, M, T; empty for any other letter.
QString tableDuFichier(const QString& lettre);

// Kinds: "T" text, "N" number, "D" date, "M" multiple choice.
QString typeDeColonne(int typeDao, int taille);
QString motDuType(const QString& type);
QString formatParDefaut(const QString& type);

struct Rubrique {
    QString nom;
    QString type;
    QString format;    // the entry format
    int index = -1;    // the column's position in the table
};

// The extra fields of the table, in the table's order.
QList<Rubrique> listeRubriques(dao::Database& base, const QString& table);

// Whether a column of the table shows that name (its `NomClair`); columns
// without one are passed over.
bool nomAffiche(dao::Database& base, const QString& table, const QString& nom);

enum class Resultat {
    Fait,
    NomUtilise,    // a column already has that name
    NomIncorrect,  // not a valid column name
    Refuse,        // the company is open elsewhere, or the file refused
};

// Appends the column of the kind with its properties and its priority; a
// refusal leaves the table unchanged. `index` receives its position.
Resultat ajouteRubrique(dao::Database& base, const QString& table, const QString& nom, const QString& type,
                        const QString& format, int* index = nullptr);
// Only the entry format of an extra field changes.
bool modifieRubrique(dao::Database& base, const QString& table, const QString& nom, const QString& format);
// The column and its data in every record.
Resultat supprimeRubrique(dao::Database& base, const QString& table, int index);
// Exchanges the places of the columns at the two positions.
Resultat echangeRubriques(dao::Database& base, const QString& table, int index, int autre);

} // namespace rubriques
