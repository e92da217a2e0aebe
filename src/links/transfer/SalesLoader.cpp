/*
 * Loads invoices from the company database in batches and turns them, one at a time, into
 * accounting records. load() replaces the batch in rows_: it reads the headers first, then
 * attaches lines and footer lines to them by invoice code. piece() takes a copy from that batch,
 * adds the customer account and the figures of the previous invoice, and passes it to
 * ecrituresFacture. It therefore finds only codes of the latest load(). Previous revenue comes
 * from written_ when it has an entry for the code, otherwise from HistoCompte.
 */
#include "links/transfer/SalesEntries.h"
#include "links/transfer/TransferRun.h"

#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "documents/engine/LigneDocument.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/LineRow.h"
#include "links/accounting/ParametresCompta.h"
#include "links/transfer/Amounts.h"
#include "links/transfer/TransferLookups.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <optional>

namespace accountingtransfer {

namespace {

QVariant column(dao::Recordset& rs, const QString& name)
{
    return rs.Fields(name).Value();
}

// "Oui", "O", "Yes", "Y" or "1"; the key is written "Non" when missing.
bool suffixSetting()
{
    // An empty stored value is handled like a missing one: "Non" is saved, so reading the setting
    // can also write it.
    const QString section = QStringLiteral("Comptabilité");
    const QString key = QStringLiteral("Suffixe Tva RG-Collectée");
    QString value = LitParametre(section, key);
    if (value.isEmpty()) {
        value = QStringLiteral("Non");
        EcritParametre(section, key, value);
    }
    const QString v = value.trimmed().toUpper();
    return v == QLatin1String("OUI") || v == QLatin1String("O") || v == QLatin1String("YES")
           || v == QLatin1String("Y") || v == QLatin1String("1");
}

SalesAccounts salesAccounts(const TransferLookups& lookups)
{
    const accounting::ParametresCompta p = accounting::litParametresCompta();
    SalesAccounts a;
    a.supplies = p.compteF;
    a.labour = p.compteMO;
    a.equipment = p.compteMat;
    // Without a configured account, the default set in SalesAccounts stays in use.
    if (!p.compteRG.isEmpty())
        a.retention = p.compteRG;
    a.retentionVatRoot = p.racineTvaRG;
    a.retentionVatSuffix = suffixSetting();
    a.works = LitParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Compte ouvrages"));
    a.worksAsAWhole = settingIsTrue(LitParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Ouvrages globaux")));
    // The lambda holds a reference, not a copy: the lookups must outlive these accounts and the
    // SalesSource that stores them.
    a.accountOfVat = [&lookups](int vatCode, QChar type) { return lookups.salesAccount(vatCode, type); };
    return a;
}

// The header columns an invoice is read with, in this order, then HT, HTNet
// and TVA of each of the six rates.
const QString kHeaderColumns = [] {
    QString columns = QStringLiteral("Code, [Date], Nom, Avoir, TvaEnc, CalculEuro, TotalHTNet, TotalTVA, TotalTTC, RG, "
                                     "FacPrec, CodeClient");
    for (int i = 0; i < 6; ++i)
        columns += QStringLiteral(", HT%1, HTNet%1, TVA%1").arg(i);
    return columns;
}();
namespace headerColumn {
// Positions of the columns in kHeaderColumns, so the two must change together. Rates is 12, the
// place of HT0, and rate i starts at 12 + 3 * i: HTNet2 is read at 12 + 6 + 1 = 19.
enum { Code, Date, Nom, Avoir, TvaEnc, CalculEuro, TotalHTNet, TotalTVA, TotalTTC, RG, FacPrec, CodeClient, Rates };
}

// The header fields of an invoice row.
void readHeader(const dao::RowReader& row, SalesInvoice& inv, PieceHeader& header, QString& previous,
                QString& customer)
{
    using namespace headerColumn;
    inv.code = row.Text(Code);
    inv.creditNote = row.Bool(Avoir);
    inv.vatOnReceipt = row.Bool(TvaEnc);
    header.euro = row.Bool(CalculEuro);
    for (size_t i = 0; i < 6; ++i) {
        inv.ht[i] = row.Double(Rates + 3 * int(i));
        inv.htNet[i] = row.Double(Rates + 3 * int(i) + 1);
        inv.tva[i] = row.Double(Rates + 3 * int(i) + 2);
    }
    inv.totalHTNet = row.Double(TotalHTNet);
    inv.totalTVA = row.Double(TotalTVA);
    inv.totalTTC = row.Double(TotalTTC);
    inv.retentionRate = row.Double(RG);
    // The name is cut to 30 characters once, for both the piece label and the customer name.
    const QString name = row.Text(Nom).left(30);
    // Trimming makes a blank FacPrec empty, and piece() then looks for no previous invoice.
    previous = row.Text(FacPrec).trimmed();
    customer = row.Text(CodeClient);
    header.code = inv.code;
    header.date = row.Value(Date).toDate();
    header.label = (inv.creditNote ? QStringLiteral("Avoir ") : QStringLiteral("Facture ")) + inv.code
                   + QLatin1Char(' ') + name;
    inv.customerName = name;
}

QString rangeFilter()
{
    // Both bounds are included. The parameter names must match those declared in kRangeParameters.
    return QStringLiteral(" Facture.[Date] >= [pDebut] AND Facture.[Date] <= [pFin]");
}

// Goes in front of the SELECT. The values are passed without names, in the order declared here:
// start, then end.
const QString kRangeParameters = QStringLiteral("PARAMETERS [pDebut] DateTime, [pFin] DateTime; ");

} // namespace

// The account settings are read once here and kept for the life of the object. The query then
// collects the codes that invoices of the range name as their previous invoice; FacPrec > ''
// leaves out null and empty ones.
SalesSource::SalesSource(TransferLookups& lookups, const QDate& start, const QDate& end, int decimals)
    : lookups_(lookups), accounts_(salesAccounts(lookups)), decimals_(decimals)
{
    auto db = companyDatabase();
    dao::ReadRows(*db,
                  kRangeParameters + QStringLiteral("SELECT FacPrec FROM Facture WHERE FacPrec > '' AND") + rangeFilter(),
                  [&](const dao::RowReader& row) { previous_.insert(row.Text(0).trimmed()); },
                  {QDateTime(start, QTime()), QDateTime(end, QTime())});
}

void SalesSource::load(const QStringList& codes)
{
    // Cleared before the empty test, so an empty list also drops the old batch. The early return
    // avoids a query with nothing to put after IN.
    rows_.clear();
    if (codes.isEmpty())
        return;
    auto db = companyDatabase();
    const QString list = codeList(codes);
    dao::ReadRows(*db, QStringLiteral("SELECT ") + kHeaderColumns + QStringLiteral(" FROM Facture WHERE Code IN ") + list,
                  [&](const dao::RowReader& row) {
                      Row r;
                      readHeader(row, r.invoice, r.header, r.previous, r.customer);
                      rows_.insert(r.invoice.code, r);
                  });
    // The column positions are worked out from the first row, as a row is only available inside
    // the callback, and are reused for the others.
    std::optional<LineColumns> lineColumns;
    Row* current = nullptr;
    dao::ReadRows(*db,
                  QStringLiteral("SELECT Code, Type, NivTr, NivOuv, Qte, PvNet, PvNetEuro, Variante, Tva, Compte FROM "
                                 "FactureLigne WHERE Code IN ")
                      + list + QStringLiteral(" ORDER BY Code, NumLig"),
                  [&](const dao::RowReader& row) {
                      if (!lineColumns)
                          lineColumns.emplace(row);
                      const QString code = row.Text(0);
                      // ORDER BY Code keeps the lines of an invoice together, so a loaded invoice
                      // is looked up once and not for each line. The pointer stays valid because
                      // nothing is inserted into rows_ during this pass. Lines whose code has no
                      // header in the batch are skipped.
                      if (!current || current->invoice.code != code) {
                          auto it = rows_.find(code);
                          current = it == rows_.end() ? nullptr : &it.value();
                      }
                      if (!current)
                          return;
                      LigneDocument l;
                      lineColumns->read(row, l);
                      SalesLine s;
                      s.type = l.Type;
                      s.sectionLevel = l.NivTr;
                      s.workLevel = l.NivOuv;
                      s.quantity = l.Qte;
                      // The price is taken in the currency the invoice is calculated in, the same
                      // flag that addPrevious uses for its conversion.
                      s.amount = current->header.euro ? l.Prix.PvNetEuro : l.Prix.PvNet;
                      s.excluded = l.Drapeaux.Variante;
                      s.vatCode = l.Tva;
                      s.account = l.Compte;
                      current->invoice.lines.push_back(s);
                  });
    // Only footer lines numbered 1 to 5 are read. The values pushed follow the field order of
    // FooterLine: percent, amount, onAllCodes.
    dao::ReadRows(*db,
                  QStringLiteral("SELECT Code, PourCent, Montant, ChoixPC FROM FacturePoste WHERE Code IN ") + list
                      + QStringLiteral(" AND NumLig >= 1 AND NumLig <= 5 ORDER BY Code, NumLig"),
                  [&](const dao::RowReader& row) {
                      auto it = rows_.find(row.Text(0));
                      if (it != rows_.end())
                          it->invoice.footer.push_back({row.Double(1), row.Double(2), row.Bool(3)});
                  });
}

SalesSource::~SalesSource() = default;

bool SalesSource::piece(const QString& code, PieceHeader& header, Piece& piece, std::map<QString, double>& history)
{
    // An unknown code returns false and leaves the three output arguments untouched.
    const auto it = rows_.constFind(code);
    if (it == rows_.constEnd())
        return false;
    // Works on a copy: addPrevious adds to previousRevenue, so changing the stored row would count
    // that revenue twice if the same code were asked for again.
    SalesInvoice inv = it->invoice;
    header = it->header;
    inv.customerAccount = lookups_.customerAccount(it->customer);
    if (!it->previous.isEmpty())
        addPrevious(inv, it->previous, header.euro);
    SalesPieceResult result = ecrituresFacture(inv, accounts_, lookups_.vat(), decimals_);
    piece = std::move(result.piece);
    history = std::move(result.history);
    return true;
}

// The previous invoice of a progress series and the revenue it sent, in
// this invoice's currency.
void SalesSource::addPrevious(SalesInvoice& inv, const QString& previous, bool euro) const
{
    auto db = companyDatabase();
    auto prev = db->OpenRecordset(QStringLiteral("SELECT * FROM Facture WHERE Code = ") + sqlText(previous),
                                  dao::dbOpenSnapshot);
    // When the named invoice does not exist, progress stays false and no previous figures are set.
    if (prev->Eof())
        return;
    inv.progress = true;
    const bool previousEuro = column(*prev, QStringLiteral("CalculEuro")).toBool();
    const double rate = documentSettings().TauxEuro;
    // Converts from the previous invoice's currency to this one's. With a rate of 6.5, a previous
    // 650 becomes 100 for a euro invoice, and a previous 100 in euro becomes 650 for an invoice
    // that is not in euro. In the same currency the factor is 1 and the rate is not used.
    const double factor = previousEuro == euro ? 1.0 : (euro ? 1.0 / rate : rate);
    for (int i = 0; i < 6; ++i)
        inv.previousHT[size_t(i)] = roundAmount(column(*prev, QStringLiteral("HT%1").arg(i)).toDouble() * factor, decimals_);
    // written_ takes precedence. The return after it matters: going on to HistoCompte could add
    // the same revenue a second time.
    const auto kept = written_.constFind(previous);
    if (kept != written_.constEnd()) {
        for (const auto& [account, cumul] : *kept)
            inv.previousRevenue[account] += roundAmount(cumul * factor, decimals_);
        return;
    }
    // Each amount is rounded after conversion and before it is added, and several rows for one
    // account add up. An account seen for the first time starts at 0.
    auto rows = db->OpenRecordset(QStringLiteral("SELECT Compte, Cumul FROM HistoCompte WHERE Code = ") + sqlText(previous),
                                  dao::dbOpenSnapshot);
    for (; !rows->Eof(); rows->MoveNext())
        inv.previousRevenue[rows->Fields(0).Value().toString()] +=
            roundAmount(rows->Fields(1).Value().toDouble() * factor, decimals_);
}

} // namespace accountingtransfer
