#pragma once

#include "documents/engine/FooterVat.h"
#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// A header recordset standing on one document, or nothing when the code is unknown.
std::unique_ptr<dao::Recordset> openDocumentHeader(dao::Database& db, const QString& table, const QString& code);

// Whether a stored code names the document sought: an older version stored
// some codes with trailing blanks, and codes are typed and sought trimmed.
bool sameDocumentCode(const QString& stored, const QString& wanted);
// openDocumentHeader for a code one document names another by (`FacPrec`):
// the trimmed code, or the same code stored with trailing blanks.
std::unique_ptr<dao::Recordset> openNamedDocumentHeader(dao::Database& db, const QString& table, const QString& code);

// Which columns of the stored lines a reader needs.
enum class LinesRead {
    Whole,
    Totals,   // those the computation of totals uses
    Prices,   // those a price update reads and writes: figures, structure, article and VAT, no wording
};

// The stored lines of a document in NumLig order; the columns not read stay
// empty.
std::vector<LigneDocument> readDocumentLines(dao::Database& db, const QString& table, const QString& code,
                                             LinesRead columns = LinesRead::Whole);

// The footer rows numbered 1 to 5, amounts in the document's currency.
std::vector<FooterLine> readFooterLines(dao::Database& db, const QString& table, const QString& code,
                                       bool calculEuro);

// The previous invoice of a progress series (`FacPrec`) as stored, nothing
// for a blank or unknown code.
std::optional<PreviousInvoice> readPreviousInvoice(dao::Database& db, const QString& table, const QString& code);

// The VAT rates frozen in a header (`Taux1` to `Taux5`; index 0 stays 0).
ParCodeTva readHeaderRates(dao::Recordset& header);

// Reads a column of the current row, a missing column or Null giving `fallback`.
QVariant readColumn(dao::Recordset& rs, const QString& name, const QVariant& fallback = QVariant());
