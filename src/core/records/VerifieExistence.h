#pragma once

#include "core/records/ExistenceTable.h"
#include "core/records/RecordForm.h"
#include "platform/dao/Forward.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

// Modes of an existence check.
inline constexpr qint16 kExistenceQuiet = 2;    // missing: the field is cleared, nothing said
inline constexpr qint16 kExistenceOpen = 1;     // found: its record form opens on it
inline constexpr qint16 kExistenceMessage = 5;  // missing: the user is told or asked

// A field holding the code of a record of another table, as its form
// checks it when the field loses the focus.
struct ContexteExistence {
    qint16 mode = kExistenceMessage;      // set to 0 when the code is missing
    QPointer<QWidget> feuille;            // the calling form
    QPointer<QWidget> champCode;          // read, cleared or given back its previous value
    QPointer<QWidget> libelle;            // receives the record's name; may be null
    std::shared_ptr<RecordForm> fiche;    // released on return; may be null
    dao::Recordset* table = nullptr;      // table recordset on the index of the code
    // The code; for a key of 2 to 4 fields the list of its parts in index
    // order. A list given for a 1-field key holds the code as its element 1
    // (after the kind of family: {"FAMART", "01."}).
    QVariant code;
    QVariant codePrecedent;
    QString champNom;                     // field shown in the label; empty for none
};

// True when the code is acceptable: empty, found, or its creation accepted.
// `proposer` (offer to create) and `creer` (create through the record form)
// default to whether a record form was given.
bool VerifieExistence(ContexteExistence& contexte, std::optional<bool> proposer = std::nullopt,
                      std::optional<bool> creer = std::nullopt);

// The same for codes kept by a record class (`fiche` is a RecordClass; the
// table is not used).
bool LitCodeLie(ContexteExistence& contexte);

namespace records {

// What one field's check gives of its own, beside the table it names.
struct ExistenceCall {
    qint16 mode = kExistenceMessage;
    QWidget* form = nullptr;
    QWidget* codeField = nullptr;
    QWidget* label = nullptr;
    QVariant code{};
    QVariant previous{};
    // Without it a missing code is only told: VerifieExistence's defaults
    // then neither offer nor create.
    bool withRecordForm = true;
};

// The context of a check of `call` against `table`, sought in `opened` (a
// recordset on the table's index; null for a record class's LitCodeLie).
ContexteExistence existenceContext(const ExistenceTable& table, dao::Recordset* opened, const ExistenceCall& call);

struct MissingCodeText {
    QString titre;
    QString message;
    QString pronom;
};
// The wording of a missing code, by the name of its table.
MissingCodeText missingCodeText(const QString& table);

} // namespace records
