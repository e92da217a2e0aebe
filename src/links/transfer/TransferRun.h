#pragma once

#include "links/transfer/PieceRecord.h"
#include "links/transfer/TransferAccounts.h"

#include <QDate>
#include <QString>

#include <map>

namespace accountingtransfer {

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
    void journal(const TransferRequest& request, const QString& code, bool sales);
    bool writePiece(const PieceHeader& header, const Piece& piece);

    TransferWriter& writer_;
    TransferView* view_;
    VatTable vat_;
    int decimals_ = 2;
    double euroRate_ = 6.55957;
    bool financeLinked_ = false;
};

// Supplier invoice `code` read with its lines and supplier.
bool pieceFactureFour(const QString& code, const VatTable& vat, int decimals, PieceHeader& header, Piece& piece);

// Invoice or credit note `code` read with its lines, footer, customer and
// the revenue its previous progress invoice sent; `history` is its own
// revenue per account, kept once the piece is written.
bool pieceFacture(const QString& code, const VatTable& vat, int decimals, PieceHeader& header, Piece& piece,
                  std::map<QString, double>& history);

// Replaces the revenue kept for an invoice.
void ecritHistoCompte(const QString& code, const std::map<QString, double>& history);

} // namespace accountingtransfer
