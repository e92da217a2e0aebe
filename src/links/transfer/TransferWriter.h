#pragma once

#include "links/transfer/TransferLayouts.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <QFile>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace accountingtransfer {

class TransferView;

// "ECRITURE-AAAAMMJJ-HHMMSS.WIN" beside `file` for `file` kept at `when`; a
// name already taken (two runs in one second) gets "-2", "-3", ... after it.
QString nomFichierConserve(const QString& file, const QDateTime& when);

// Writes the records of one accounting transfer into the files of the
// accounting program, journal by journal and piece by piece. The records of
// a piece are kept until the piece is complete, so a piece that cannot be
// written leaves its journal's file as it was.
class TransferWriter {
public:
    void setView(TransferView* view) { view_ = view; }

    // Starts a transfer for a target code (1 to 6); a Satelit transfer
    // starts "ECRITURE.WIN" of `folder` afresh, the file an earlier run left
    // kept under a dated name beside it (`keptFile`).
    void InitialiseTransfert(int targetCode, const QString& folder);
    // Satelit: the native path of the transfer file, and of the file of an
    // earlier run kept by `InitialiseTransfert` (empty when none was).
    QString satelitFile() const;
    const QString& keptFile() const { return keptFile_; }
    int targetCode() const { return target_; }
    // The layout of a journal, 0 when it cannot be transferred.
    int TypeFichierTransfert(int targetCode, const QString& journal) const;
    // Sets the layout for the journals opened next; false for layout 0.
    bool OuvreFichierTransfert(int layout, const QString& folder, const QString& company, int decimals);
    // Opens a journal's file after what it holds; false (reported) when its
    // folder is not usable.
    bool OuvreJournalTransfert(int index, const QString& journal);
    QString journalFile(int index) const;

    // Starts a piece: the records of the previous one are written first.
    void RazSoldePiece(int index);
    double SoldePiece(int index) const;
    double SoldeJournal(int index) const;

    void FixeChampTransfert(int field, const QVariant& value);
    // Adds a record to the current piece; false when the piece is refused
    // (an amount does not fit its field: reported, nothing of the piece is
    // written).
    bool EcritLigneTransfert(int decimals, int index, bool isDebit, double amount, const QString& shortLabel,
                             bool isEuro);
    // Writes the records of the current piece; false when it was refused.
    bool ValidePiece(int index);
    // Puts the journal's written pieces on file, and gives the file's size
    // at the end of its last whole piece.
    qint64 onFile(int index);
    // Held, written pieces reach the file in large blocks, by onFile or the
    // journal's end at the latest: over a network folder each write is a
    // round trip. Not held, each piece is on file once written.
    void holdPieces(bool hold) { hold_ = hold; }

    // Closes the journal; false (reported) when it does not balance.
    bool ControleEquilibreJournal(int index);
    int NombreLignesTransfert() const { return count_; }
    // Satelit: the account records after the entries.
    void TermineTransfert();

private:
    struct Record {
        QString text;                  // generic layouts
        std::map<int, QString> fields; // Satelit, numbered when written
        double signedAmount = 0;
        QString displayJournal;
        QString piece;
        QDate date;
        QString account;
        QString label;
        QString shortLabel;
        double amount = 0;
        bool isDebit = true;
        bool isEuro = false;
    };
    struct Journal {
        QString code;
        QString file;
        bool open = false;
        double pieceBalance = 0;
        double balance = 0;
        bool refused = false;
        std::vector<Record> pending;
        std::unique_ptr<QFile> handle;
        qint64 wholePieces = 0; // the file's size up to the end of its last whole piece
        QByteArray held;        // whole pieces not yet written
    };

    bool satelit() const { return layout_ == LayoutSatelit; }
    QString value(int field) const;
    std::optional<Record> buildGeneric(bool isDebit, double amount, int decimals) const;
    std::optional<Record> buildSatelit(const Journal& j, bool isDebit, double amount) const;
    void refuse(Journal& j, double amount, int width);
    bool flush(Journal& j);
    void write(Journal& j, const QString& record);
    void putOnFile(Journal& j);

    TransferView* view_ = nullptr;
    bool hold_ = false;
    int target_ = 0;
    int layout_ = LayoutNone;
    QString folder_;
    QString company_;
    RecordLayout record_;
    int decimals_ = 2;
    std::map<int, Journal> journals_;
    std::map<int, QVariant> fields_;
    int count_ = 0;
    // Satelit
    QString satelitFolder_;
    QString keptFile_;
    int sequence_ = 0;
    QDate firstDate_;
    std::vector<std::pair<QString, QString>> accounts_;
};

} // namespace accountingtransfer
