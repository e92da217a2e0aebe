#include "links/transfer/TransferRun.h"

#include "company/services/AccountingLink.h"
#include "company/vat/ComptesTva.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "links/accounting/ParametresCompta.h"
#include "links/transfer/Amounts.h"
#include "links/transfer/SupplierEntries.h"
#include "links/transfer/TransferFileSizes.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"

#include <QFileInfo>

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
    const QString sql = QStringLiteral("PARAMETERS [pDebut] DateTime, [pFin] DateTime; SELECT Code, TransCompta")
                        + (sales ? QStringLiteral(", Locked") : QString()) + QStringLiteral(" FROM ") + table
                        + QStringLiteral(" WHERE [Date] >= [pDebut] AND [Date] <= [pFin] ORDER BY [Date], Code");
    QStringList codes;
    dao::ReadRows(*companyDatabase(), sql,
                  [&](const dao::RowReader& row) {
                      if (sales && row.Bool(2))
                          return;
                      if (!r.again && row.Bool(1))
                          return;
                      codes << row.Text(0);
                  },
                  {QDateTime(r.start, QTime()), QDateTime(r.end, QTime())});
    return codes;
}

constexpr int kBatch = 500;

// The invoices whose pieces are on file, marked and their revenue kept
// (sales, replacing what an earlier transfer kept) a batch at a time, in
// one transaction with the size of the file that holds their pieces.
class TransferMarks {
public:
    TransferMarks(QString table, bool sales, QString file)
        : table_(std::move(table)), sales_(sales), file_(std::move(file))
    {
    }

    // `code`'s piece is the last one on file.
    void add(const QString& code, std::map<QString, double> history)
    {
        size_ = QFileInfo(file_).size();
        codes_ << code;
        if (sales_)
            histories_.push_back(std::move(history));
        if (codes_.size() >= kBatch)
            commit();
    }

    void commit()
    {
        if (codes_.isEmpty())
            return;
        auto db = companyDatabase();
        dao::Transaction transaction(*db);
        const QString list = codeList(codes_);
        if (sales_) {
            db->Execute(QStringLiteral("DELETE * FROM HistoCompte WHERE Code IN ") + list);
            if (!history_)
                history_ = std::make_unique<dao::RowWriter>(
                    *db, QStringLiteral("HistoCompte"),
                    QStringList{QStringLiteral("Code"), QStringLiteral("Compte"), QStringLiteral("Cumul")});
            for (qsizetype i = 0; i < codes_.size(); ++i) {
                for (const auto& [account, cumul] : histories_[size_t(i)]) {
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
        recordFileSize(*db, file_, size_);
        transaction.Commit();
        codes_.clear();
        histories_.clear();
    }

private:
    QString table_;
    bool sales_;
    QString file_;
    qint64 size_ = 0;
    QStringList codes_;
    std::vector<std::map<QString, double>> histories_;
    std::unique_ptr<dao::RowWriter> history_;
};

} // namespace

QString codeList(const QStringList& codes)
{
    QStringList quoted;
    quoted.reserve(codes.size());
    for (const QString& c : codes)
        quoted << sqlText(c);
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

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
    decimals_ = request.decimals;
    vat_ = chargeTva();
    euroRate_ = documentSettings().TauxEuro;
    financeLinked_ = documentSettings().LienFinancierActif;
    writer_.setView(view_);
    cutUnmarkedRecords(*companyDatabase());
    writer_.InitialiseTransfert(request.target, request.folder);
    if (!request.salesJournal.isEmpty())
        journal(request, request.salesJournal, true);
    if (!request.purchaseJournal.isEmpty())
        journal(request, request.purchaseJournal, false);
    writer_.TermineTransfert();
    if (request.target == 4) {
        // The account records close the file: a later run's cut must keep them.
        const QString file = writer_.satelitFile();
        auto db = companyDatabase();
        dao::Transaction transaction(*db);
        recordFileSize(*db, file, QFileInfo(file).size());
        transaction.Commit();
    }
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
    std::unique_ptr<SalesSource> source;
    if (sales)
        source = std::make_unique<SalesSource>(request.start, request.end, decimals_);
    // Each piece is on file before its invoice is marked.
    TransferMarks marks(table, sales, file);
    try {
        const QStringList invoices = invoicesOf(table, request, sales);
        for (qsizetype at = 0; at < invoices.size(); ++at) {
            const QString& invoice = invoices[at];
            if (sales && at % kBatch == 0)
                source->load(invoices.mid(at, kBatch));
            PieceHeader header;
            Piece piece;
            std::map<QString, double> history;
            const bool built = sales ? source->piece(invoice, vat_, header, piece, history)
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
                source->written(invoice, history);
            marks.add(invoice, std::move(history));
        }
    } catch (...) {
        // What is on file stays marked: a later run must not send it twice.
        try {
            marks.commit();
        } catch (...) {
        }
        throw;
    }
    marks.commit();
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
