#pragma once

#include "platform/dao/Forward.h"
#include "purchasing/batchdocuments/GenrePiece.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class PaymentRemovals;

namespace purchasing {

// One document taken out with everything that hangs on it, under the same
// refusals whoever asks (the batch deletion, the purges): reserved in the
// task file first, an invoice transferred to accounting, followed by
// another or already paid kept, the whole removal in one transaction.
struct DocumentRemoval {
    enum Issue { Supprime, Refuse, Echec };
    Issue issue = Echec;
    QString refus; // the message of a refusal
    QString titre; // its title
};

// What the document did to other figures: a deletion takes it back (the
// customer's turnover and balance, the stock an order delivered); a purge
// removes old documents and leaves those figures as they are. A deletion
// keeps an invoice one of whose due dates was paid; a purge keeps one on
// which something is still owed (a credit note not used up) and takes a
// settled one.
enum class Effets { Annules, Conserves };

// Asks nothing: a refusal is returned for the caller to show or list.
DocumentRemoval RetirePiece(dao::Database& db, const GenrePiece& genre, const QString& code,
                         Effets effets = Effets::Annules);

// Documents of one kind taken out one after another, each as RetirePiece
// takes it, inside the caller's batch transaction (each document's own
// transaction is then a savepoint of it). The tables are opened once for
// the run, and the reservation of every document taken out is held until
// `release`, called once the batch is committed or rolled back, so that no
// workstation opens a document whose removal is not yet on disk.
class DocumentRemovals {
public:
    DocumentRemovals(dao::Database& db, const GenrePiece& genre, Effets effets);
    // Lets go of the reservations still held.
    ~DocumentRemovals();
    DocumentRemovals(const DocumentRemovals&) = delete;
    DocumentRemovals& operator=(const DocumentRemovals&) = delete;

    DocumentRemoval remove(const QString& code);
    void release();

private:
    dao::Database& db_;
    const GenrePiece genre_;
    Effets effets_;
    QList<int> conflits_;
    std::unique_ptr<dao::Recordset> entete_;       // invoices only
    std::unique_ptr<PaymentRemovals> reglements_;  // invoices only
    QStringList held_;                             // reserved until `release`
};

// The values of the first row the query returns; empty when none.
QVariantList firstRow(dao::Database& db, const QString& sql);
// The clause that picks a document by its code.
QString whereCode(const QString& code);

} // namespace purchasing
