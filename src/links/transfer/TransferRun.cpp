#include "links/transfer/TransferRun.h"

#include "company/services/AccountingLink.h"
#include "company/vat/ComptesTva.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "links/accounting/ParametresCompta.h"
#include "links/transfer/Amounts.h"
#include "links/transfer/SupplierEntries.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <cmath>

namespace accountingtransfer {

namespace {

QString dateLiteral(const QDate& d)
{
    return d.toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
}

QVariant field(dao::Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).Value();
}

QString purchaseAccount(int vatCode)
{
    return LitComptesTvaType(static_cast<quint8>(vatCode), QStringLiteral("F"), true);
}

QStringList invoicesOf(const QString& table, const TransferRequest& r, bool sales)
{
    const QString sql = QStringLiteral("SELECT Code, TransCompta") + (sales ? QStringLiteral(", Locked") : QString())
                        + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE [Date] >= ") + dateLiteral(r.start)
                        + QStringLiteral(" AND [Date] <= ") + dateLiteral(r.end) + QStringLiteral(" ORDER BY [Date], Code");
    QStringList codes;
    auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (sales && rs->Fields(2).Value().toBool())
            continue;
        if (!r.again && rs->Fields(1).Value().toBool())
            continue;
        codes << rs->Fields(0).Value().toString();
    }
    return codes;
}

void markTransferred(const QString& table, const QString& code)
{
    companyDatabase()->Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET TransCompta = True WHERE Code = ")
                               + sqlText(code));
}

} // namespace

bool pieceFactureFour(const QString& code, const VatTable& vat, int decimals, PieceHeader& header, Piece& piece)
{
    auto db = companyDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM FactureFour WHERE Code = ") + sqlText(code),
                                dao::dbOpenSnapshot);
    if (rs->Eof())
        return false;
    SupplierInvoice inv;
    inv.creditNote = field(*rs, "Avoir").toBool();
    inv.vatOnReceipt = field(*rs, "TVAEnc").toBool();
    inv.discountRate = field(*rs, "Escompte").toDouble();
    inv.totalHT = field(*rs, "TotalHT").toDouble();
    inv.totalTVA = field(*rs, "TotalTVA").toDouble();
    inv.totalTTC = field(*rs, "TotalTTC").toDouble();
    inv.totalNet = field(*rs, "TotalNet").toDouble();
    header.code = code;
    header.date = field(*rs, "Date").toDate();
    header.euro = field(*rs, "CalculEuro").toBool();
    const QString supplierCode = field(*rs, "CodeFou").toString();
    QString name = field(*rs, "Nom").toString();

    auto fou = db->OpenRecordset(QStringLiteral("SELECT Compte, Nom FROM Fournisseur WHERE Code = ") + sqlText(supplierCode),
                                 dao::dbOpenSnapshot);
    if (!fou->Eof()) {
        inv.supplierAccount = fou->Fields(0).Value().toString();
        inv.supplierName = fou->Fields(1).Value().toString();
    }
    if (name.isEmpty())
        name = inv.supplierName;
    if (inv.supplierName.isEmpty())
        inv.supplierName = name;
    header.label = (inv.creditNote ? QStringLiteral("Avoir ") : QStringLiteral("Facture ")) + code + QLatin1Char(' ')
                   + name.left(30);
    inv.label = header.label;

    auto lines = db->OpenRecordset(QStringLiteral("SELECT Qte, PA, Compte, CodeTva FROM FactureFourLigne WHERE Code = ")
                                       + sqlText(code) + QStringLiteral(" ORDER BY NumLig"),
                                   dao::dbOpenSnapshot);
    for (; !lines->Eof(); lines->MoveNext()) {
        SupplierInvoiceLine l;
        l.quantity = lines->Fields(0).Value().toDouble();
        l.price = lines->Fields(1).Value().toDouble();
        l.account = lines->Fields(2).Value().toString();
        l.vatCode = lines->Fields(3).Value().toInt();
        inv.lines.push_back(l);
    }
    piece = ecrituresFactureFour(inv, vat, decimals, purchaseAccount);
    return true;
}

TransferRun::TransferRun(TransferWriter& writer, TransferView* view)
    : writer_(writer), view_(view)
{
}

int TransferRun::run(const TransferRequest& request)
{
    decimals_ = request.decimals;
    vat_ = chargeTva();
    euroRate_ = documentSettings().TauxEuro;
    financeLinked_ = documentSettings().LienFinancierActif;
    writer_.setView(view_);
    writer_.InitialiseTransfert(request.target, request.folder);
    if (!request.salesJournal.isEmpty())
        journal(request, request.salesJournal, true);
    if (!request.purchaseJournal.isEmpty())
        journal(request, request.purchaseJournal, false);
    writer_.TermineTransfert();
    const int count = writer_.NombreLignesTransfert();
    if (count > 0) {
        accounting::litParametresCompta(); // the row, added when missing
        companyDatabase()->Execute(QStringLiteral("UPDATE DefSteCompta SET datederntrans = ")
                                   + dateLiteral(QDate::currentDate()));
    }
    return count;
}

void TransferRun::journal(const TransferRequest& request, const QString& code, bool sales)
{
    const int layout = writer_.TypeFichierTransfert(request.target, code);
    if (!writer_.OuvreFichierTransfert(layout, request.folder, request.company, request.decimals))
        return;
    if (!writer_.OuvreJournalTransfert(0, code))
        return;
    const QString table = sales ? QStringLiteral("Facture") : QStringLiteral("FactureFour");
    const QString title = sales ? QStringLiteral("Journal des ventes") : QStringLiteral("Journal des achats");
    const int before = writer_.NombreLignesTransfert();
    bool titled = false;
    for (const QString& invoice : invoicesOf(table, request, sales)) {
        PieceHeader header;
        Piece piece;
        std::map<QString, double> history;
        const bool built = sales ? pieceFacture(invoice, vat_, decimals_, header, piece, history)
                                 : pieceFactureFour(invoice, vat_, decimals_, header, piece);
        if (!built)
            continue;
        if (!titled && view_) {
            view_->TransAffTexte(title, 0, false);
            view_->TransAffTexte(QString(), 0, false);
        }
        titled = true;
        if (!writePiece(header, piece))
            continue;
        if (sales)
            ecritHistoCompte(invoice, history);
        markTransferred(table, invoice);
    }
    const double balance = writer_.SoldeJournal(0);
    const bool balanced = writer_.ControleEquilibreJournal(0);
    if (writer_.NombreLignesTransfert() > before && view_) {
        view_->TransAffTexte(QString(), 0, false);
        view_->TransAffTexte(title + (balanced ? QStringLiteral(" (équilibré)") : QStringLiteral(" (déséquilibré)")),
                             std::fabs(roundAmount(balance, 2)), balance < 0);
        view_->TransAffTexte(QString(), 0, false);
    }
}

bool TransferRun::writePiece(const PieceHeader& header, const Piece& piece)
{
    writer_.RazSoldePiece(0);
    bool first = true;
    for (const PieceRecord& r : piece) {
        if (roundAmount(r.amount, decimals_) == 0)
            continue;
        ControleCompteCompta(nullptr, r.account, r.shortLabel);
        const QString label = !r.longLabel.isEmpty()    ? r.longLabel
                              : !r.labelPrefix.isEmpty() ? r.labelPrefix + QLatin1Char(' ') + header.label
                                                         : header.label;
        writer_.FixeChampTransfert(1, header.code);
        writer_.FixeChampTransfert(2, r.account);
        writer_.FixeChampTransfert(3, header.date);
        writer_.FixeChampTransfert(5, label);
        writer_.FixeChampTransfert(14, label);
        writer_.FixeChampTransfert(12, header.euro ? QStringLiteral("E") : QStringLiteral("F"));
        writer_.FixeChampTransfert(13, header.euro ? QVariant(euroRate_) : QVariant(1));
        writer_.FixeChampTransfert(15, first ? 1 : 0);
        if (r.thirdParty && financeLinked_)
            writer_.FixeChampTransfert(10, QStringLiteral("1"));
        first = false;
        if (!writer_.EcritLigneTransfert(decimals_, 0, r.amount >= 0, std::fabs(r.amount), r.shortLabel, header.euro))
            break;
    }
    return writer_.ValidePiece(0);
}

} // namespace accountingtransfer
