/*
 * Reads the chosen supplier invoices in two queries, headers then lines, and keeps them in rows_
 * by invoice code. load() must come first: piece() then completes one invoice with its supplier's
 * account and name, and has the entries computed without reading the invoice tables again.
 */
#include "links/transfer/TransferLookups.h"
#include "links/transfer/TransferRun.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace accountingtransfer {

PurchaseSource::PurchaseSource(TransferLookups& lookups, int decimals) : lookups_(lookups), decimals_(decimals) {}

void PurchaseSource::load(const QStringList& codes)
{
    rows_.clear();
    // rows_ is already cleared, so an empty choice leaves nothing loaded; it also avoids a query
    // with an empty IN list.
    if (codes.isEmpty())
        return;
    auto db = companyDatabase();
    const QString list = codeList(codes);
    dao::ReadRows(*db,
                  QStringLiteral("SELECT Code, Avoir, TVAEnc, Escompte, TotalHT, TotalTVA, TotalTTC, TotalNet, [Date], "
                                 "CalculEuro, CodeFou, Nom FROM FactureFour WHERE Code IN ")
                      + list,
                  [&](const dao::RowReader& row) {
                      Row r;
                      SupplierInvoice& inv = r.invoice;
                      r.header.code = row.Text(0);
                      inv.creditNote = row.Bool(1);
                      inv.vatOnReceipt = row.Bool(2);
                      inv.discountRate = row.Double(3);
                      inv.totalHT = row.Double(4);
                      inv.totalTVA = row.Double(5);
                      inv.totalTTC = row.Double(6);
                      inv.totalNet = row.Double(7);
                      r.header.date = row.Value(8).toDate();
                      r.header.euro = row.Bool(9);
                      r.supplier = row.Text(10);
                      r.name = row.Text(11);
                      rows_.insert(r.header.code, r);
                  });
    // The lines come sorted by code, so the invoice is looked up once per run of lines. The
    // pointer stays valid because nothing is inserted into rows_ during this read.
    Row* current = nullptr;
    dao::ReadRows(*db,
                  QStringLiteral("SELECT Code, Qte, PA, Compte, CodeTva FROM FactureFourLigne WHERE Code IN ") + list
                      + QStringLiteral(" ORDER BY Code, NumLig"),
                  [&](const dao::RowReader& row) {
                      const QString code = row.Text(0);
                      if (!current || current->header.code != code) {
                          auto it = rows_.find(code);
                          // Lines whose header was not read are passed over.
                          current = it == rows_.end() ? nullptr : &it.value();
                      }
                      if (current)
                          current->invoice.lines.push_back({row.Double(1), row.Double(2), row.Text(3), row.Int(4)});
                  });
}

bool PurchaseSource::piece(const QString& code, PieceHeader& header, Piece& piece)
{
    const auto it = rows_.constFind(code);
    if (it == rows_.constEnd())
        return false;
    // A copy is completed, so the loaded row stays as read and the same code can be asked for
    // again.
    SupplierInvoice inv = it->invoice;
    header = it->header;
    const TransferLookups::Supplier supplier = lookups_.supplier(it->supplier);
    inv.supplierAccount = supplier.account;
    inv.supplierName = supplier.name;
    // Each name stands in for the other: the label prefers the name on the invoice, the entries
    // prefer the supplier's own, and either one serves for both when the other is empty.
    QString name = it->name;
    if (name.isEmpty())
        name = inv.supplierName;
    if (inv.supplierName.isEmpty())
        inv.supplierName = name;
    header.label = (inv.creditNote ? QStringLiteral("Avoir ") : QStringLiteral("Facture ")) + code + QLatin1Char(' ')
                   + name.left(30);
    inv.label = header.label;
    piece = ecrituresFactureFour(inv, lookups_.vat(), decimals_,
                                 [this](int vatCode) { return lookups_.purchaseAccount(vatCode); });
    return true;
}

} // namespace accountingtransfer
