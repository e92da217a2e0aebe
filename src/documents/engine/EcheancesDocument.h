#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <memory>

class DueDateRows;

// Builds and writes the schedule of the document the header recordset stands
// on. `ancienMontant` is what was scheduled before the change (0 or less: no
// schedule yet). False when the stored schedule could not be replaced.
bool GenereEcheances(dao::Database& db, const QString& genre, dao::Recordset& entete, double ancienMontant);
// What became of the schedule. `KeptByFinance`: the financial side has
// matched it, so it stays as it is. `Refused`: the payment terms give no
// date or the financial side refused the write; the user has been told and
// the stored schedule is untouched, so it no longer fits a changed amount.
enum class DueDatesOutcome { Written, KeptByFinance, Refused };

// The same inside the caller's transaction: a refused write throws SaveRefused.
DueDatesOutcome generateDueDatesInTransaction(dao::Database& db, const QString& genre, dao::Recordset& entete,
                                              double ancienMontant);

// True when the document may be changed; otherwise false with the reason.
bool VerifieFactureModifiable(dao::Database& db, const QString& genre, dao::Recordset& entete, QString& message);

// Moves the schedule to a new document date. With an empty question nothing
// is asked and nothing shown.
bool MajReglementAvoir(dao::Database& db, const QString& genre, dao::Recordset& entete, const QDate& nouvelleDate,
                       const QString& question);

// Removes the payments and due dates of a document about to be deleted;
// false, with nothing removed, when a due date has been paid; an engine
// error is thrown with nothing removed.
bool SupprimeReglementsFacture(dao::Database& db, const QString& genre, const QString& code);

// How a run treats a document's schedule: a deletion refuses a document one
// of whose due dates has had a payment; a purge keeps a document while
// something is still owed on it (or credit left on a credit note) and takes
// a settled one out.
enum class RemovalRule { Deletion, Purge };
enum class PaymentRemoval { Removed, Paid, Owed };

// The same for many documents of one kind in a run: the schedule is opened
// once, and the caller's header table, standing on each document in turn,
// is read rather than opened again.
class PaymentRemovals {
public:
    PaymentRemovals(dao::Database& db, const QString& genre, RemovalRule rule = RemovalRule::Deletion);
    ~PaymentRemovals();
    PaymentRemovals(const PaymentRemovals&) = delete;
    PaymentRemovals& operator=(const PaymentRemovals&) = delete;

    PaymentRemoval remove(dao::Recordset& entete);

private:
    dao::Database& db_;
    QString genre_;
    RemovalRule rule_;
    std::unique_ptr<DueDateRows> echeances_;
};
