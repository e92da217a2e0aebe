#pragma once

#include "documents/engine/LigneDocument.h"
#include "documents/printvalues/Money.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

// The two tables of fields: a line's and the whole document's.
namespace printvalues {

// The company's intra-community VAT number, empty without a valid SIRET.
inline constexpr int kChampTvaIntracommunautaire = 251;

// The stored line `ligne` of the document `code`, the document's lines read
// from `lignes` at the first asked and kept for the edition; none when the
// document has no such line.
const LigneDocument* documentLine(dao::Recordset& lignes, const QString& code, int ligne);

// The header recordset stands on the document; `line` is its line `ligne`.
QVariant lineField(dao::Recordset& entetes, dao::Recordset& lignes, const Money& money, int champ,
                   const QString& code, int ligne, const LigneDocument& line);
QVariant documentField(dao::Recordset& entetes, dao::Recordset* lignes, const Money& money, int champ,
                       const QString& code);
// "LIGNEMETRE": the next measured row of the line; false after the last.
bool nextMeasuredRow(dao::Recordset& lignes, const QString& code, int ligne);
// The progress invoices before the document, read once per edition.
void readHistory(dao::Recordset& entetes, const QString& code, const Money& money);

} // namespace printvalues
