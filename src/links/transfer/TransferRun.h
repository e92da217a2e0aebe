#pragma once

#include "links/transfer/PieceRecord.h"
#include "links/transfer/SalesEntries.h"
#include "links/transfer/SupplierEntries.h"
#include "links/transfer/TransferAccounts.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

namespace accountingtransfer {

class TransferLookups;
class TransferProgress;
class TransferView;
class TransferWriter;

// What the transfer window hands the run once its checks passed.
struct TransferRequest {
    QDate start;
    QDate end;
    QString salesJournal;    // empty: not transferred
    QString purchaseJournal; // empty: not transferred
    bool again = false;      // re-transfer mode: transferred invoices too
    QString folder;          // of the transfer files, "\"-ended
    QString company;         // sub-folder or company number
    int target = 5;          // TypeLienCompta
    int decimals = 2;        // DecimalesCompta
};

// The header of one document of a journal, as every record of its piece
// carries it.
struct PieceHeader {
    QString code;
    QDate date;
    QString label;
    bool euro = true;
};

// Runs one transfer: each journal's invoices of the period into the files,
// the transferred ones marked, the date of the transfer kept. Returns the
// records written.
class TransferRun {
public:
    TransferRun(TransferWriter& writer, TransferView* view);

    int run(const TransferRequest& request);

private:
    void journal(const TransferRequest& request, const QString& code, bool sales, TransferLookups& lookups,
                 TransferProgress& progress);
    bool writePiece(const PieceHeader& header, const Piece& piece, TransferLookups& lookups);

    TransferWriter& writer_;
    TransferView* view_;
    int decimals_ = 2;
    double euroRate_ = 6.55957;
    bool financeLinked_ = false;
};

// The message that ends a transfer: the records written and, when an
// earlier Satelit file was kept, its name.
QString messageFinTransfert(int count, const QString& keptFile);

// The invoices and credit notes of a period with their lines, footers and
// customers' accounts, read a batch of invoices at a time: a run holds no
// more than one batch, whatever the period.
class SalesSource {
public:
    SalesSource(TransferLookups& lookups, const QDate& start, const QDate& end, int decimals);
    ~SalesSource();
    // Reads the invoices `codes` of the period, in place of those read before.
    void load(const QStringList& codes);
    // The piece of `code` and its own revenue per account (`history`), kept
    // once the piece is written; the revenue its previous progress invoice
    // sent comes off.
    bool piece(const QString& code, PieceHeader& header, Piece& piece, std::map<QString, double>& history);
    // The revenue of a piece written in this run, for the next invoice of
    // its series before it is stored.
    void written(const QString& code, const std::map<QString, double>& history)
    {
        if (previous_.contains(code))
            written_[code] = history;
    }

private:
    struct Row {
        SalesInvoice invoice;
        PieceHeader header;
        QString previous;
        QString customer;
    };
    void addPrevious(SalesInvoice& invoice, const QString& previous, bool euro) const;

    TransferLookups& lookups_;
    QHash<QString, Row> rows_;
    QSet<QString> previous_; // the period's previous invoices of a progress series
    QHash<QString, std::map<QString, double>> written_;
    SalesAccounts accounts_;
    int decimals_;
};

// The supplier invoices of a period with their lines and suppliers' accounts,
// read a batch of invoices at a time.
class PurchaseSource {
public:
    PurchaseSource(TransferLookups& lookups, int decimals);
    // Reads the invoices `codes`, in place of those read before.
    void load(const QStringList& codes);
    bool piece(const QString& code, PieceHeader& header, Piece& piece);

private:
    struct Row {
        SupplierInvoice invoice;
        PieceHeader header;
        QString supplier;
        QString name;
    };

    TransferLookups& lookups_;
    QHash<QString, Row> rows_;
    int decimals_;
};

// `codes` as the list of an SQL IN: ("A","B").
QString codeList(const QStringList& codes);

} // namespace accountingtransfer
