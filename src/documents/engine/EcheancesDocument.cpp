/*
 * Keeps the due dates of an invoice or credit note in step with its header: it splits a changed
 * amount over them, moves them with the document date, tells whether the document may be changed,
 * and removes them before a deletion or purge. A stored schedule is read through EcritEcheances in
 * mode 2, which refuses once the financial side has linked a due date, and is replaced in mode 3.
 * That call also updates `cree`, so the header's EcheanceCreeDansFinanc is stored after it and in
 * the same transaction.
 */
#include "documents/engine/EcheancesDocument.h"

#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "documents/engine/LockedSave.h"
#include "core/messages/AfficheMessage.h"
#include "documents/engine/CalculeDateEcheance.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/FinanceSchedules.h"
#include "documents/engine/FinancialHeader.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

namespace {

const QString kFinancialSection = QStringLiteral("Financier");

// The release date is the header's, or today when it has none. FlRG is what makes
// RepartitMontantEcheances pass over this line, so its Pourcentage is the retention rate and not a
// share of the scheduled amount.
LigneEcheance retentionDueLine(const FinancialHeader& e, int dec)
{
    LigneEcheance r;
    r.DateEcheance = e.dateRG.isValid() ? e.dateRG : QDate::currentDate();
    r.Pourcentage = e.retentionRate;
    r.Montant = e.retention(dec);
    r.ModeP = QStringLiteral("C");
    r.TypeP = QStringLiteral("N");
    r.FlRG = true;
    r.DateP = r.DateEcheance;
    return r;
}

// An existing retention line is rebuilt in place, even when the retention has become 0, so its
// position in the schedule holds; a new line is added only for a nonzero amount.
void updateRetention(DueDates& echeances, const FinancialHeader& e, int dec)
{
    for (LigneEcheance& l : echeances) {
        if (l.FlRG) {
            l = retentionDueLine(e, dec);
            return;
        }
    }
    if (e.retention(dec) != 0)
        echeances.append(retentionDueLine(e, dec));
}

void writeFinancialFlag(dao::Recordset& entete, const FinancialHeader& e, bool cree)
{
    // The header row is edited and saved only when the flag really changes.
    if (cree == e.echeanceCreeDansFinanc)
        return;
    entete.Edit();
    entete.Fields(QStringLiteral("EcheanceCreeDansFinanc")).SetValue(cree);
    saveRow(entete);
}

// The date the payment-terms line `lig` gives from `reference`; invalid when
// the line is missing or its rule is broken.
QDate ruledDueDate(dao::Database& db, const QString& code, int lig, const QDate& reference)
{
    if (code.trimmed().isEmpty())
        return QDate();
    auto rs = db.OpenRecordset(QStringLiteral("FinancModeRegLig"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeLig"));
    // Both parts of the key must match, since each line of the payment terms has its own rule.
    rs->Seek(QStringLiteral("="), {code.trimmed(), lig});
    if (rs->NoMatch())
        return QDate();
    return CalculeDateEcheance(reference, rs->Fields(QStringLiteral("Nj")).Value().toInt(),
                               rs->Fields(QStringLiteral("Typep")).Value().toString(),
                               rs->Fields(QStringLiteral("Jour")).Value().toInt(),
                               rs->Fields(QStringLiteral("MoisEntier")).Value().toBool());
}

// Moves the due dates of an invoice to a new document date; returns how many moved.
int shiftDueDates(dao::Database& db, DueDates& echeances, const FinancialHeader& e, const QDate& nouvelle)
{
    int deplacees = 0;
    // The order of the cases decides. A credit note follows the document date whatever its line
    // says, and a retention falls one year later even if the line is also marked manual. Only the
    // remaining lines can be kept as manual or recalculated from the payment terms.
    for (LigneEcheance& l : echeances) {
        const QDate avant = l.DateEcheance;
        if (e.avoir) {
            l.DateEcheance = nouvelle;
        } else if (l.FlRG) {
            l.DateEcheance = nouvelle.addYears(1);
        } else if (l.Manuelle) {
            // A date set by hand stays as it is, and so does its reference date.
            continue;
        } else if (const QDate regle = ruledDueDate(db, e.modeReg, l.Lig, nouvelle); regle.isValid()) {
            l.DateEcheance = regle;
        } else if (l.DateEcheance < nouvelle) {
            // Without a usable rule a due date only moves so as not to precede the document: with
            // a new date of 10 March, 5 March becomes 10 March while 31 March stays.
            l.DateEcheance = nouvelle;
        }
        l.DateReference = nouvelle;
        // A line whose recalculated date is the same as before is not counted, so the caller can
        // tell whether there is something to announce.
        if (l.DateEcheance != avant)
            ++deplacees;
    }
    return deplacees;
}

} // namespace

DueDatesOutcome generateDueDatesInTransaction(dao::Database& db, const QString& genre, dao::Recordset& entete,
                                              double ancienMontant)
{
    const int dec = documentSettings().DecPTot;
    const FinancialHeader e = readFinancialHeader(genre, entete);
    const FinancialDocument document = e.document();
    DueDates echeances;
    // Starts from the header's flag because EcritEcheances needs to know whether the finance side
    // already holds a schedule that a rollback must restore.
    bool cree = e.echeanceCreeDansFinanc;

    // A credit note has one due date for its whole net amount. The stored first line provides the
    // date and payment mode, and further lines are dropped by the rewrite.
    if (e.avoir) {
        if (!EcritEcheances(db, 2, document, echeances, cree))
            return DueDatesOutcome::KeptByFinance;
        // When mode 2 succeeds it hands back at least one line, made up if none is stored, so
        // first() has a line to take.
        LigneEcheance unique = echeances.first();
        unique.Pourcentage = 100;
        unique.Montant = Arrondit(e.netAPayer, dec);
        unique.FlRG = false;
        if (!unique.DateEcheance.isValid())
            unique.DateEcheance = e.date;
        if (unique.ModeP.isEmpty())
            unique.ModeP = QStringLiteral("C");
        echeances = {unique};
    } else if (ancienMontant <= 0) {
        // Nothing was scheduled before, so the lines come from the payment terms and stored ones
        // are not consulted.
        QString erreur;
        if (EcheancesModeReglement(db, e.date, e.modeReg, e.amountToSchedule(dec), echeances, dec, &erreur) < 0) {
            // The former schedule stays rather than a wrong one.
            AfficheMessage(QStringLiteral("!#") + erreur, kFinancialSection);
            return DueDatesOutcome::Refused;
        }
        // The retention has to be added after EcheancesModeReglement, which empties the list
        // before filling it.
        if (e.client && e.retention(dec) != 0)
            echeances.append(retentionDueLine(e, dec));
    } else {
        if (!EcritEcheances(db, 2, document, echeances, cree))
            return DueDatesOutcome::KeptByFinance;
        // An existing schedule keeps its dates, modes and percentages; only the amounts are worked
        // out again. With 30 and 70 percent, a change from 1000 to 2000 gives 600 and 1400.
        RepartitMontantEcheances(e.amountToSchedule(dec), echeances, dec);
        if (e.client)
            updateRetention(echeances, e, dec);
    }
    // EcritEcheances has already shown the reason when it returns false, so no second message is
    // given here.
    if (!EcritEcheances(db, 3, document, echeances, cree))
        return DueDatesOutcome::Refused;
    // Must follow the rewrite, which sets `cree` to whether the schedule was mirrored in the
    // finance program.
    writeFinancialFlag(entete, e, cree);
    return DueDatesOutcome::Written;
}

bool GenereEcheances(dao::Database& db, const QString& genre, dao::Recordset& entete, double ancienMontant)
{
    try {
        dao::Transaction transaction(db);
        // The outcomes other than Written also go on to the commit, but the caller sees them as
        // false.
        const bool ecrit = generateDueDatesInTransaction(db, genre, entete, ancienMontant) == DueDatesOutcome::Written;
        transaction.Commit();
        return ecrit;
    } catch (const SaveRefused&) {
        // Ends quietly with false, whereas an engine error below goes through GereErreur.
        return false;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("Document (GE)"), e);
        return false;
    }
}

bool VerifieFactureModifiable(dao::Database& db, const QString& genre, dao::Recordset& entete, QString& message)
{
    // Two checks follow: first for a payment on a due date, then for a line the financial side has
    // linked. The schedule is read only for that second answer; the lines are not used.
    const FinancialHeader e = readFinancialHeader(genre, entete);
    const FinancialDocument document = e.document();
    QString raison;
    if (!VerifieEcheancesPointees(db, document.TypeDoc, document.NumeroDoc, raison)) {
        message = QStringLiteral("Cette facture ne peut pas être modifiée (règlement perçu)");
        return false;
    }
    DueDates echeances;
    bool cree = e.echeanceCreeDansFinanc;
    if (!EcritEcheances(db, 2, document, echeances, cree)) {
        if (e.avoir) {
            message = QStringLiteral("Cette facture ne peut pas être modifiée (pointage effectué)");
            return false;
        }
        // When the schedule is linked, a credit note is refused above whatever its amount, but an
        // invoice only if its net to pay is positive. One at 0 or below may still be changed.
        if (e.netAPayer > 0) {
            message = QStringLiteral("Cette facture ne peut pas être modifiée (échéances modifiées)");
            return false;
        }
    }
    message.clear();
    return true;
}

bool MajReglementAvoir(dao::Database& db, const QString& genre, dao::Recordset& entete, const QDate& nouvelleDate,
                       const QString& question)
{
    const FinancialHeader e = readFinancialHeader(genre, entete);
    FinancialDocument document = e.document();
    DueDates echeances;
    bool cree = e.echeanceCreeDansFinanc;
    // A zero net amount is tested first, which spares reading the schedule. A schedule linked by
    // the financial side takes the same way out: its due dates stay and the call still succeeds.
    if (e.netAPayer == 0 || !EcritEcheances(db, 2, document, echeances, cree)) {
        // No schedule to move, but the retention is still released one year
        // after the invoice's date.
        if (e.client && !e.avoir && e.retentionRate != 0) {
            try {
                entete.Edit();
                entete.Fields(QStringLiteral("DateRG")).SetValue(QDateTime(nouvelleDate.addYears(1), QTime(0, 0)));
                saveRow(entete);
            } catch (const SaveRefused&) {
                return false;
            }
        }
        return true;
    }

    const bool avecQuestion = !question.isEmpty();
    if (avecQuestion) {
        const QString texte = e.avoir ? QStringLiteral("?#Confirmez-vous la mise à jour de la")
                                            + QStringLiteral("@date de règlement de cet avoir ?")
                                      : question;
        // Only answer 1, the first button, goes on. Nothing has been written yet, so a refusal
        // leaves both header and schedule as they were.
        if (AfficheMessage(texte, kFinancialSection, QStringLiteral("&Oui;+-&Non")) != 1)
            return false;
    }

    // Changes the lines in memory only; they reach the tables inside the transaction below.
    const int deplacees = shiftDueDates(db, echeances, e, nouvelleDate);
    // The finance side receives the document date along with each due date, so it has to be the
    // new one before the rewrite.
    document.DateDocument = nouvelleDate;
    try {
        dao::Transaction transaction(db);
        EcritEcheances(db, 3, document, echeances, cree);
        entete.Edit();
        entete.Fields(QStringLiteral("Date")).SetValue(QDateTime(nouvelleDate, QTime(0, 0)));
        if (e.client && !e.avoir)
            entete.Fields(QStringLiteral("DateRG")).SetValue(QDateTime(nouvelleDate.addYears(1), QTime(0, 0)));
        // Read after EcritEcheances has updated it, not from the header as loaded.
        entete.Fields(QStringLiteral("EcheanceCreeDansFinanc")).SetValue(cree);
        saveRow(entete);
        transaction.Commit();
    } catch (const SaveRefused&) {
        return false;
    } catch (const runtime::RuntimeError&) {
        // A silent call, made with an empty question, learns of the failure from the return value
        // alone.
        if (avecQuestion)
            AfficheMessage(QStringLiteral("!#L'échéancier ne peut être mis à jour."), kFinancialSection);
        return false;
    }
    if (avecQuestion && deplacees > 0)
        AfficheMessage(e.avoir ? QStringLiteral("i#La date de règlement de cet avoir a été mis à jour.")
                               : QStringLiteral("i#L'échéancier de cette facture a été mis à jour."),
                       kFinancialSection);
    return true;
}

bool SupprimeReglementsFacture(dao::Database& db, const QString& genre, const QString& code)
{
    auto entete = openDocumentHeader(db, isCustomer(genre) ? QStringLiteral("Facture") : QStringLiteral("FactureFour"), code);
    // A document that is not found gives false, like one with a payment. The removal runs under
    // the default Deletion rule.
    return entete && PaymentRemovals(db, genre).remove(*entete) == PaymentRemoval::Removed;
}

// The queries on the due dates are built here once and serve each later remove().
PaymentRemovals::PaymentRemovals(dao::Database& db, const QString& genre, RemovalRule rule)
    : db_(db), genre_(genre), rule_(rule), echeances_(openDueDates(db))
{
}

// Defined here because the header only forward declares DueDateRows, and unique_ptr needs the
// complete type to destroy it.
PaymentRemovals::~PaymentRemovals() = default;

PaymentRemoval PaymentRemovals::remove(dao::Recordset& entete)
{
    // Only what names the schedule is read: a header column asked for is
    // read with every header the run reads after it.
    const QString code = readColumn(entete, QStringLiteral("Code")).toString();
    // The type code is FC or AC for a customer's invoice or credit note, and FF or AF for a
    // supplier's.
    const QString typeDoc = TypeDocumentFinancier(isCustomer(genre_) ? QStringLiteral("C") : QStringLiteral("F"),
                                                  readColumn(entete, QStringLiteral("Avoir"), false).toBool());
    if (rule_ == RemovalRule::Purge) {
        // What is still owed must stay in the schedule the balance is read from.
        if (EcheancesNonSoldees(*echeances_, typeDoc, code))
            return PaymentRemoval::Owed;
        // A settled schedule is still kept if the finance program reports it as not modifiable.
        if (EcheancesPointeesParFinancier(typeDoc, code))
            return PaymentRemoval::Paid;
    } else {
        QString raison;
        // Under the Deletion rule one payment is enough to refuse, even if part of the amount is
        // still owed; what is owed plays no part.
        if (!VerifieEcheancesPointees(*echeances_, typeDoc, code, raison))
            return PaymentRemoval::Paid;
    }
    // Credit notes lose their due date too: none may outlive its document.
    dao::Transaction transaction(db_);
    SupprimeEcheancesDocument(*echeances_, typeDoc, code);
    transaction.Commit();
    return PaymentRemoval::Removed;
}
