/*
 * Carries the invoices of a period into the transfer files and marks them in the database. run()
 * prepares the writer and takes the sales journal, then the purchases; journal() loads invoices in
 * batches, has a source build each piece, writes it through writePiece() and hands the code to
 * TransferMarks. The order is what protects the data: records reach the file first, then the marks
 * and the file size are stored in one transaction. After an interruption, the records past the
 * stored size are the unmarked ones, and the next run cuts them before writing.
 */
#include "links/transfer/TransferRun.h"

#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "links/accounting/ParametresCompta.h"
#include "links/transfer/Amounts.h"
#include "links/transfer/SupplierEntries.h"
#include "links/transfer/TransferFileSizes.h"
#include "links/transfer/TransferLookups.h"
#include "links/transfer/TransferProgress.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"
#include "platform/dao/Database.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Transaction.h"
#include "platform/files/Paths.h"

#include <QFileInfo>

#include <cmath>

namespace accountingtransfer {

namespace {

QString dateLiteral(const QDate& d)
{
    // Month first, as Access SQL reads a date between # signs whatever the regional settings: 3
    // May 2024 gives #05/03/2024#.
    return d.toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
}

QStringList invoicesOf(const QString& table, const TransferRequest& r, bool sales)
{
    // The order by date matters beyond presentation: the revenue of a progress invoice written in
    // this run has to be known when the next one of its series is built.
    const QString sql = QStringLiteral("PARAMETERS [pDebut] DateTime, [pFin] DateTime; SELECT Code, TransCompta")
                        + (sales ? QStringLiteral(", Locked") : QString()) + QStringLiteral(" FROM ") + table
                        + QStringLiteral(" WHERE [Date] >= [pDebut] AND [Date] <= [pFin] ORDER BY [Date], Code");
    QStringList codes;
    dao::ReadRows(*companyDatabase(), sql,
                  [&](const dao::RowReader& row) {
                      // Locked is selected for sales only, so `sales` must be tested before column
                      // 2 is read. Locked invoices are left out even when `again` is set.
                      if (sales && row.Bool(2))
                          return;
                      if (!r.again && row.Bool(1))
                          return;
                      codes << row.Text(0);
                  },
                  {QDateTime(r.start, QTime()), QDateTime(r.end, QTime())});
    return codes;
}

// Limits both the invoices loaded at once and the length of the IN lists. Loading counts positions
// in the list and marking counts written pieces, so the two need not fall on the same invoice.
constexpr int kBatch = 500;

// The invoices whose pieces are on file, marked and their revenue kept
// (sales, replacing what an earlier transfer kept) a batch at a time, in
// one transaction with the size of the file up to their last piece.
class TransferMarks {
public:
    TransferMarks(QString table, bool sales, TransferWriter& writer, QString file)
        : table_(std::move(table)), sales_(sales), writer_(writer), file_(std::move(file))
    {
    }

    // `code`'s piece is the last one written.
    void add(const QString& code, std::map<QString, double> history)
    {
        codes_ << code;
        if (sales_)
            histories_.push_back(std::move(history));
        if (codes_.size() >= kBatch)
            commit();
    }

    // The lists are emptied only after the transaction is committed. If something throws before
    // that, they are still there for the second attempt journal() makes in its catch block.
    void commit()
    {
        if (codes_.isEmpty())
            return;
        // Taken before the transaction starts: the pieces the writer holds back must be in the
        // file before their invoices are marked.
        const qint64 size = writer_.onFile(0);
        auto db = companyDatabase();
        dao::Transaction transaction(*db);
        const QString list = codeList(codes_);
        if (sales_) {
            // Without this, an invoice transferred again would have its revenue stored twice.
            db->Execute(QStringLiteral("DELETE * FROM HistoCompte WHERE Code IN ") + list);
            if (!history_)
                history_ = std::make_unique<dao::RowWriter>(
                    *db, QStringLiteral("HistoCompte"),
                    QStringList{QStringLiteral("Code"), QStringLiteral("Compte"), QStringLiteral("Cumul")});
            for (qsizetype i = 0; i < codes_.size(); ++i) {
                for (const auto& [account, cumul] : histories_[size_t(i)]) {
                    // An account whose revenue cancels out gets no row.
                    if (cumul == 0)
                        continue;
                    history_->SetText(0, codes_[i]);
                    history_->SetText(1, account);
                    history_->SetDouble(2, cumul);
                    history_->Append();
                }
            }
        }
        db->Execute(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET TransCompta = True WHERE Code IN ") + list);
        // In the same transaction as the marks: a size stored without them would protect records
        // that a later run sends again, and marks without the size would let it cut records
        // already marked.
        recordFileSize(*db, file_, size);
        transaction.Commit();
        codes_.clear();
        histories_.clear();
    }

private:
    QString table_;
    bool sales_;
    TransferWriter& writer_;
    QString file_;
    QStringList codes_;
    // For sales, entry i belongs to codes_[i]; for purchases it stays empty.
    std::vector<std::map<QString, double>> histories_;
    // Created by the first sales commit and kept for the following batches.
    std::unique_ptr<dao::RowWriter> history_;
};

} // namespace

QString codeList(const QStringList& codes)
{
    // An empty list would give "()", which SQL rejects, so callers pass at least one code;
    // commit() returns early for that reason.
    QStringList quoted;
    quoted.reserve(codes.size());
    for (const QString& c : codes)
        quoted << sqlText(c);
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString messageFinTransfert(int count, const QString& keptFile)
{
    QString text = QStringLiteral("i#") + QString::number(count) + QStringLiteral(" écritures générées.");
    if (!keptFile.isEmpty())
        text += QStringLiteral("@@Le fichier du transfert précédent est conservé sous le nom@")
                + QFileInfo(keptFile).fileName() + QStringLiteral(".");
    return text;
}

TransferRun::TransferRun(TransferWriter& writer, TransferView* view)
    : writer_(writer), view_(view)
{
}

int TransferRun::run(const TransferRequest& request)
{
    // The period's invoices are read once: a year's run needs no more
    // memory than a month's.
    dao::OnePassCache cache(*companyDatabase());
    // The decimals and settings are copied once, so that the whole run works with the same values.
    decimals_ = request.decimals;
    TransferLookups lookups;
    TransferProgress progress;
    euroRate_ = documentSettings().TauxEuro;
    financeLinked_ = documentSettings().LienFinancierActif;
    writer_.setView(view_);
    // The marks put what they mark on file first.
    writer_.holdPieces(true);
    // Has to come before the journals: journal() stores the size of the file as it stands as
    // entirely marked, so leftovers of an interrupted run must be gone by then.
    cutUnmarkedRecords(*companyDatabase());
    writer_.InitialiseTransfert(request.target, request.folder);
    if (!request.salesJournal.isEmpty())
        journal(request, request.salesJournal, true, lookups, progress);
    if (!request.purchaseJournal.isEmpty())
        journal(request, request.purchaseJournal, false, lookups, progress);
    writer_.TermineTransfert();
    // This 4 is a link type, not a Layout number; LayoutSatelit is 3. The size is read after
    // TermineTransfert so that it includes the closing records.
    if (request.target == 4) {
        // The account records close the file: a later run's cut must keep them.
        const QString file = writer_.satelitFile();
        auto db = companyDatabase();
        dao::Transaction transaction(*db);
        recordFileSize(*db, file, QFileInfo(file).size());
        transaction.Commit();
    }
    const int count = writer_.NombreLignesTransfert();
    // A run that wrote nothing leaves the date of the last transfer as it was.
    if (count > 0) {
        accounting::litParametresCompta(); // the row, added when missing
        companyDatabase()->Execute(QStringLiteral("UPDATE DefSteCompta SET datederntrans = ")
                                   + dateLiteral(QDate::currentDate()));
    }
    return count;
}

// Transfers one journal. A file or journal that cannot be opened ends this call only; run() goes
// on with the next one.
void TransferRun::journal(const TransferRequest& request, const QString& code, bool sales, TransferLookups& lookups,
                          TransferProgress& progress)
{
    const int layout = writer_.TypeFichierTransfert(request.target, code);
    if (!writer_.OuvreFichierTransfert(layout, request.folder, request.company, request.decimals))
        return;
    if (!writer_.OuvreJournalTransfert(0, code))
        return;
    // What the file holds now is all marked: a kill from here on leaves only
    // records past this size to cut.
    const QString file = files::nativePath(writer_.journalFile(0));
    {
        auto db = companyDatabase();
        dao::Transaction transaction(*db);
        recordFileSize(*db, file, QFileInfo(file).size());
        transaction.Commit();
    }
    const QString table = sales ? QStringLiteral("Facture") : QStringLiteral("FactureFour");
    const QString title = sales ? QStringLiteral("Journal des ventes") : QStringLiteral("Journal des achats");
    const int before = writer_.NombreLignesTransfert();
    bool titled = false;
    std::unique_ptr<SalesSource> salesSource;
    std::unique_ptr<PurchaseSource> purchaseSource;
    if (sales)
        salesSource = std::make_unique<SalesSource>(lookups, request.start, request.end, decimals_);
    else
        purchaseSource = std::make_unique<PurchaseSource>(lookups, decimals_);
    // Each piece is on file before its invoice is marked.
    TransferMarks marks(table, sales, writer_, file);
    try {
        const QStringList invoices = invoicesOf(table, request, sales);
        progress.start(title, invoices.size());
        for (qsizetype at = 0; at < invoices.size(); ++at) {
            progress.step(at);
            const QString& invoice = invoices[at];
            // With 1200 invoices, loads happen at 0, 500 and 1000, the last one for 200 codes. The
            // test stands before the `continue` statements below, so a skipped invoice cannot make
            // the loop miss a load.
            if (at % kBatch == 0) {
                if (sales)
                    salesSource->load(invoices.mid(at, kBatch));
                else
                    purchaseSource->load(invoices.mid(at, kBatch));
            }
            PieceHeader header;
            Piece piece;
            std::map<QString, double> history;
            const bool built = sales ? salesSource->piece(invoice, header, piece, history)
                                     : purchaseSource->piece(invoice, header, piece);
            // An invoice without a piece is not marked, so a later run considers it again.
            if (!built)
                continue;
            // The title waits for the first piece built, so a journal with none adds nothing to
            // the view.
            if (!titled && view_) {
                view_->TransAffTexte(title, 0, false);
                view_->TransAffTexte(QString(), 0, false);
            }
            titled = true;
            if (!writePiece(header, piece, lookups))
                continue;
            // Must precede marks.add(), which moves `history` away.
            if (sales)
                salesSource->written(invoice, history);
            marks.add(invoice, std::move(history));
        }
    } catch (...) {
        // What is on file stays marked: a later run must not send it twice.
        try {
            // A failure here is swallowed so that the `throw` below passes on the first error, the
            // one that stopped the run.
            marks.commit();
        } catch (...) {
        }
        throw;
    }
    // Marks the last pieces, fewer than kBatch, that add() has not committed.
    marks.commit();
    const double balance = writer_.SoldeJournal(0);
    const bool balanced = writer_.ControleEquilibreJournal(0);
    if (writer_.NombreLignesTransfert() > before && view_) {
        view_->TransAffTexte(QString(), 0, false);
        // The view gets the size and the sign apart: a balance of -12.30 is passed as 12.30 and
        // true.
        view_->TransAffTexte(title + (balanced ? QStringLiteral(" (équilibré)") : QStringLiteral(" (déséquilibré)")),
                             std::fabs(roundAmount(balance, 2)), balance < 0);
        view_->TransAffTexte(QString(), 0, false);
    }
}

// Writes the records of one piece between RazSoldePiece and ValidePiece. The result decides
// whether journal() marks the invoice, so a false leaves it to be transferred later.
bool TransferRun::writePiece(const PieceHeader& header, const Piece& piece, TransferLookups& lookups)
{
    writer_.RazSoldePiece(0);
    bool first = true;
    for (const PieceRecord& r : piece) {
        // With two decimals, amounts of 0.004, 120 and -120 give two records. The dropped one does
        // not use up `first`, so field 15 is 1 on the 120.
        if (roundAmount(r.amount, decimals_) == 0)
            continue;
        lookups.checkAccount(r.account, r.shortLabel);
        const QString label = !r.longLabel.isEmpty()    ? r.longLabel
                              : !r.labelPrefix.isEmpty() ? r.labelPrefix + QLatin1Char(' ') + header.label
                                                         : header.label;
        writer_.FixeChampTransfert(1, header.code);
        writer_.FixeChampTransfert(2, r.account);
        writer_.FixeChampTransfert(3, header.date);
        writer_.FixeChampTransfert(5, label);
        // The label goes into fields 5 and 14 because the layouts differ: ECR and Satelit have
        // both, ASIW and BR_ only field 5.
        writer_.FixeChampTransfert(14, label);
        writer_.FixeChampTransfert(12, header.euro ? QStringLiteral("E") : QStringLiteral("F"));
        // Both sides are wrapped in QVariant so that the 1 stays an integer; a plain conditional
        // would turn it into a double.
        writer_.FixeChampTransfert(13, header.euro ? QVariant(euroRate_) : QVariant(1));
        writer_.FixeChampTransfert(15, first ? 1 : 0);
        if (r.thirdParty && financeLinked_)
            writer_.FixeChampTransfert(10, QStringLiteral("1"));
        first = false;
        // The writer takes the sign as a flag and the amount without it: -35.5 is passed as false
        // and 35.5. A failed write ends the loop, and ValidePiece still closes the piece.
        if (!writer_.EcritLigneTransfert(decimals_, 0, r.amount >= 0, std::fabs(r.amount), r.shortLabel, header.euro))
            break;
    }
    return writer_.ValidePiece(0);
}

} // namespace accountingtransfer
