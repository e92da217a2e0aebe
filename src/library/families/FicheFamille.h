#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The record of one family, window-free: the code typed in the form, the
// save and the deletion of a family with its sub-families.

// The family table of a type: "FAMOUV" (or "O") gives FamilleOuvrage,
// anything else FamilleArticle.
QString TableFamille(const QString& typeFamille);

// The code typed in the form's code field, once it is left: `code` is the
// normalised code; `message` (empty when accepted) the warning to show,
// the field keeping the focus. The parent must exist in `familles` (a
// table recordset of the type, any index).
struct CodeFamilleSaisi {
    QString code;
    QString message;
    bool tropLong = false; // the 15-character rule, titled alike for both types
};
CodeFamilleSaisi ControleCodeFamille(dao::Recordset* familles, const QString& saisi);

// True when the family exists (seeks the table on its index "Code").
bool FamilleExiste(dao::Recordset* familles, const QString& code);

// Writes the family: the existing row of the code is edited (a replaced
// family stays one row), else a row is added with its level. 0 when
// written, 1 when not (reported).
int EnregistreFamille(dao::Recordset* familles, const QString& code, const QString& libelle, const QString& note);

// Deletes the family and every family whose code begins with it, taken
// literally, in one transaction. The number of rows deleted, -1 when
// nothing was (the write failure reported).
int SupprimeFamilleEtSousFamilles(dao::Database& base, const QString& table, const QString& code);

// The condition on `Famille` that keeps a family and its sub-families:
// `Famille Like "01.*"`; the code's wildcards and quotes taken literally.
QString ConditionFamille(const QString& code);
