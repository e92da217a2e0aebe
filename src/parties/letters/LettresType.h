#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace letters {

struct Lettre {
    QString code;
    QString libelle;
    QString note;
};

// The standard letters of table `LettreType`, opened on its code index.
class LettresType {
public:
    static constexpr int kCodeWidth = 8;

    explicit LettresType(dao::Database& database);
    ~LettresType();

    bool exists(const QString& code);
    // The stored values of the record of that code, empty when none.
    QVector<QVariant> row(const QString& code);
    // False when no letter has that code.
    bool load(const QString& code, Lettre& found);
    // Adds or updates the letter of that code (right-trimmed); 0 when
    // written, 1 when not (already reported).
    int save(const Lettre& lettre);
    // Adds the letter under `lettre.code`, the code proposed, or the first
    // free one after it when another workstation took it since; the code
    // saved, empty when none (reported).
    QString saveUnderProposed(const Lettre& lettre);
    // The next free code, empty when none can be found (reported).
    QString nextFreeCode();

private:
    bool seek(const QString& code);

    std::unique_ptr<dao::Recordset> table_;
};

// What "&Valider" of the record form did with its letter.
enum class Issue {
    Refusee,    // the replacement was refused or the write failed: nothing changed
    Inchangee,  // nothing was modified: nothing written
    Creee,
    Modifiee,
    Remplacee,  // a new letter took the code of an existing one
};

struct SaisieLettre {
    Lettre lettre;
    bool modification = false;  // the form edits the letter of its code
    bool modifiee = false;
};

// Writes the letter of the record form: a new letter whose code exists
// replaces it only when the user says so; a new code becomes the table's
// last code. The code is expected filled in.
// A new letter left under `codePropose`, the code the form proposed, is
// never offered to replace another: it takes the next free code, given in
// `codeDonne` and told.
Issue Enregistre(LettresType& lettres, const SaisieLettre& saisie, const QString& codePropose = QString(),
                 QString* codeDonne = nullptr);

} // namespace letters
