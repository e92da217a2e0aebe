#pragma once

#include "platform/dao/Forward.h"
#include "taxes/vatreport/RateColumns.h"
#include "taxes/vatreport/VatReportData.h"

#include <QHash>

#include <memory>

// Shares each receipt or payment out over the VAT codes of the document it
// pays, into detail rows and monthly totals by rate. Reading errors are
// thrown (runtime::RuntimeError) and leave the result as it was before the
// movement.
namespace taxes {

class VatShares {
public:
    VatShares(dao::Database& base, VatReportSettings settings);
    ~VatShares();

    // Customer receipts: the invoice's (or estimate's) stored VAT by code,
    // at the rates of its making.
    void addCollected(const VatMovement& movement);
    // Supplier payments: the invoice lines by code, at today's rates.
    void addDeductible(const VatMovement& movement);

    const VatReportResult& result() const { return result_; }

private:
    struct Document;
    struct Share;
    Share shareOf(const Document& doc, const VatMovement& movement) const;
    dao::Recordset& documents(const QString& table);
    bool find(const QString& table, const QString& code, Document& into);
    QHash<int, double> supplierLines(const QString& code);
    void addToMonth(const QDate& date, double rate, double tva, double base);

    dao::Database& base_;
    VatReportSettings settings_;
    RateColumns rates_;
    VatReportResult result_;
    QHash<QString, std::shared_ptr<dao::Recordset>> tables_;
};

} // namespace taxes
