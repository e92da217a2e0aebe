#pragma once

#include "documents/printvalues/Money.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

// The two tables of fields: a line's and the whole document's.
namespace printvalues {

// The company's intra-community VAT number, empty without a valid SIRET.
inline constexpr int kChampTvaIntracommunautaire = 251;

// The header and line recordsets stand on the document (and the line).
QVariant lineField(dao::Recordset& entetes, dao::Recordset& lignes, const Money& money, int champ,
                   const QString& code, int ligne);
QVariant documentField(dao::Recordset& entetes, dao::Recordset* lignes, const Money& money, int champ,
                       const QString& code);
// "LIGNEMETRE": the next measured row of the line; false after the last.
bool nextMeasuredRow(dao::Recordset& lignes, const QString& code, int ligne);
// The progress invoices before the document, read once per edition.
void readHistory(dao::Recordset& entetes, const QString& code, const Money& money);

} // namespace printvalues
