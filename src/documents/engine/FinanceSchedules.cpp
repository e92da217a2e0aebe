/*
 * Calculates due dates from payment terms, splits amounts over them and keeps the stored schedule
 * in agreement with the finance program. EcheancesModeReglement builds a schedule and leaves the
 * amounts to RepartitMontantEcheances; EcritEcheances then reads or replaces the stored lines. A
 * replacement writes the company's rows first and the finance copy second, within one transaction,
 * and registers a way to restore that copy should the rows be rolled back. Checks and removals
 * consult both sides as well, through DueDateRows for the company's rows and the finance object
 * for the other.
 */
#include "documents/engine/FinanceSchedules.h"

#include "company/services/DueDatesObject.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedWrite.h"
#include "documents/engine/FinanceMirror.h"
#include "documents/engine/FinanceParty.h"
#include "documents/engine/FinancialDocumentTypes.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/CalculeDateEcheance.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QDateTime>

namespace {

const QString kDueDatesTable = QStringLiteral("FinancEcheancier");

// Eof is tested first because there is no current row to read at the end of the table.
bool onDocument(dao::Recordset& rs, const QString& typeDoc, const QString& code)
{
    return !rs.Eof() && rs[QStringLiteral("TypeDoc")].Value().toString() == typeDoc
           && rs[QStringLiteral("NumeroDoc")].Value().toString() == code;
}

// Walks the stored due dates of one document in line order.
template <class Visit>
void visitDueLines(dao::Recordset& rs, const QString& typeDoc, const QString& code, Visit visit)
{
    // The key gives only type and number, so the search lands on the document's first line. The
    // walk ends at the first row of another document, which relies on the index keeping a
    // document's rows together.
    rs.Seek(QStringLiteral(">="), {typeDoc, code});
    if (rs.NoMatch())
        return;
    while (onDocument(rs, typeDoc, code)) {
        visit(rs);
        rs.MoveNext();
    }
}

QDate storedDueDateOf(const QVariant& v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

QVariant dueDateValue(const QDate& d)
{
    // An invalid date is stored as null, which storedDueDateOf turns back into an invalid date.
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

LigneEcheance readDueLine(dao::Recordset& rs)
{
    LigneEcheance e;
    e.DateEcheance = storedDueDateOf(rs[QStringLiteral("DateEcheance")].Value());
    e.Pourcentage = rs[QStringLiteral("PourcentageEcheance")].Value().toDouble();
    e.Montant = rs[QStringLiteral("MontantEcheance")].Value().toDouble();
    e.ModeP = rs[QStringLiteral("ModeDeReglement")].Value().toString();
    e.Manuelle = rs[QStringLiteral("EcheanceManuelle")].Value().toBool();
    e.FlRG = rs[QStringLiteral("FlRG")].Value().toBool();
    e.Lig = rs[QStringLiteral("NLigne")].Value().toInt();
    e.NJ = rs[QStringLiteral("NbJour")].Value().toInt();
    e.TypeP = rs[QStringLiteral("TypeEffet")].Value().toString();
    e.Jour = rs[QStringLiteral("Le")].Value().toInt();
    e.MoisEntier = rs[QStringLiteral("MoisEntier")].Value().toBool();
    e.DateP = storedDueDateOf(rs[QStringLiteral("Ech_DateP")].Value());
    e.MontantRegle = rs[QStringLiteral("Ech_MontantRegle")].Value().toDouble();
    return e;
}

// The line number comes from the caller and not from e.Lig, so a rewritten schedule is numbered
// without gaps. The amount already paid is carried over from the line.
void writeDueLine(dao::Recordset& rs, const FinancialDocument& d, int numero, const LigneEcheance& e)
{
    rs.AddNew();
    rs[QStringLiteral("TypeDoc")] = d.TypeDoc;
    rs[QStringLiteral("NumeroDoc")] = d.NumeroDoc;
    rs[QStringLiteral("CodeTiers")] = d.CodeTiers;
    rs[QStringLiteral("NLigne")] = numero;
    rs[QStringLiteral("PourcentageEcheance")] = e.Pourcentage;
    rs[QStringLiteral("MontantEcheance")] = e.Montant;
    rs[QStringLiteral("CodeDevise")] = d.Devise;
    rs[QStringLiteral("DateEcheance")] = dueDateValue(e.DateEcheance);
    // Only the first character of the payment mode is stored, as for TypeEffet below.
    rs[QStringLiteral("ModeDeReglement")] = e.ModeP.left(1);
    rs[QStringLiteral("EcheanceManuelle")] = e.Manuelle;
    rs[QStringLiteral("FlRG")] = e.FlRG;
    rs[QStringLiteral("NbJour")] = e.NJ;
    rs[QStringLiteral("TypeEffet")] = e.TypeP.left(1);
    rs[QStringLiteral("Le")] = e.Jour;
    rs[QStringLiteral("MoisEntier")] = e.MoisEntier;
    // A line without its own DateP takes its due date instead.
    rs[QStringLiteral("Ech_DateP")] = dueDateValue(e.DateP.isValid() ? e.DateP : e.DateEcheance);
    rs[QStringLiteral("Ech_MontantRegle")] = e.MontantRegle;
    saveRow(rs);
}

QString dueDateError(const QDate& date, const QString& code, int ligne)
{
    // Tells the two causes apart: without a document date no rule could work, otherwise the named
    // line of the terms is at fault.
    if (!date.isValid())
        return QStringLiteral("Les échéances ne peuvent être calculées :@la date du document n'est pas renseignée.");
    return QStringLiteral("Les échéances ne peuvent être calculées :@la ligne %1 du mode de règlement '%2' est incorrecte.")
        .arg(ligne)
        .arg(code);
}

} // namespace

QString TypeDocumentFinancier(const QString& tiers, bool avoir)
{
    const bool client = tiers.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    // The first letter is A for a credit note and F for an invoice; the second is C for a customer
    // and F for anyone else. A supplier's credit note is therefore AF.
    return QString(avoir ? QLatin1Char('A') : QLatin1Char('F')) + (client ? QLatin1Char('C') : QLatin1Char('F'));
}

// Returns the number of due dates, or -1 with an empty list and, if asked for, the reason. The
// list passed in is emptied first, so former lines are lost.
int EcheancesModeReglement(dao::Database& db, const QDate& date, const QString& code, double montant,
                           DueDates& echeances, int decimales, QString* erreur)
{
    echeances.clear();
    const QString cle = code.trimmed();
    if (!cle.isEmpty()) {
        auto rs = db.OpenRecordset(QStringLiteral("FinancModeRegLig"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("CodeLig"));
        // Finds the first line of these terms; the loop then reads on until the code changes,
        // comparing without regard to case.
        rs->Seek(QStringLiteral(">="), {cle});
        while (!rs->NoMatch() && !rs->Eof()
               && rs->Fields(QStringLiteral("Code")).Value().toString().compare(cle, Qt::CaseInsensitive) == 0) {
            const double pour = rs->Fields(QStringLiteral("Pour")).Value().toDouble();
            // A line with a percentage of 0 would carry no amount and is left out.
            if (pour != 0) {
                LigneEcheance e;
                e.Pourcentage = pour;
                e.ModeP = rs->Fields(QStringLiteral("ModeP")).Value().toString();
                e.CodeModeReg = cle;
                e.Lig = rs->Fields(QStringLiteral("Lig")).Value().toInt();
                e.NJ = rs->Fields(QStringLiteral("Nj")).Value().toInt();
                e.TypeP = rs->Fields(QStringLiteral("Typep")).Value().toString();
                e.Jour = rs->Fields(QStringLiteral("Jour")).Value().toInt();
                e.MoisEntier = rs->Fields(QStringLiteral("MoisEntier")).Value().toBool();
                echeances.append(e);
            }
            rs->MoveNext();
        }
    }
    // Blank or unknown terms, or terms with only zero percentages, give one due date for the whole
    // amount, with no added days.
    if (echeances.isEmpty()) {
        LigneEcheance e;
        e.Pourcentage = 100;
        e.ModeP = QStringLiteral("C");
        e.TypeP = QStringLiteral("N");
        echeances.append(e);
    }
    for (LigneEcheance& e : echeances) {
        e.DateReference = date;
        e.DateEcheance = CalculeDateEcheance(date, e.NJ, e.TypeP, e.Jour, e.MoisEntier);
        e.DateP = e.DateEcheance;
        if (!e.DateEcheance.isValid()) {
            if (erreur)
                *erreur = dueDateError(date, cle, e.Lig);
            // One bad line discards the whole schedule, so a caller cannot store half of it.
            echeances.clear();
            return -1;
        }
    }
    // Amounts are shared out only once each line has a valid date.
    RepartitMontantEcheances(montant, echeances, decimales);
    return static_cast<int>(echeances.size());
}

// Retention lines keep their amount and take no part; `montant` must therefore already exclude the
// retention.
void RepartitMontantEcheances(double montant, DueDates& echeances, int decimales)
{
    double reparti = 0;
    for (LigneEcheance& e : echeances) {
        if (e.FlRG)
            continue;
        e.Montant = Arrondit(e.Pourcentage / 100.0 * montant, decimales);
        reparti += e.Montant;
    }
    // Rounding each share can leave a gap: 100 split as 33.33, 33.33 and 33.34 percent fits
    // exactly, but 0.05 split in two halves may round to 0.03 twice and leave -0.01.
    const double reste = Arrondit(montant - reparti, decimales);
    if (reste == 0)
        return;
    for (LigneEcheance& e : echeances) {
        // The whole gap goes to the first ordinary line that has an amount, so that the lines add
        // up to `montant`. It also absorbs what is missing when the percentages do not reach 100.
        if (!e.FlRG && e.Montant != 0) {
            e.Montant = Arrondit(e.Montant + reste, decimales);
            return;
        }
    }
}

namespace {

// The finance program's due dates of `document` put back as `avant`, or
// removed when it held none, once the transaction level open now is rolled
// back.
void restoreFinanceOnRollback(dao::Database& db, const FinancialDocument& document, const PartyAccount& account,
                              const DueDates& avant)
{
    // The values are captured by copy because the function may run long after this call, when the
    // caller's locals are gone.
    db.whenRolledBack([account, document, avant] {
        QString message;
        // An empty `avant` means the finance side held nothing, so restoring it is a deletion.
        const bool rendu = avant.isEmpty() ? SupprimeEcheancesFinancier(document)
                                           : MirroirEcheancesFinancier(account, document, avant, message);
        if (!rendu)
            AfficheMessage(message.isEmpty() ? QStringLiteral("!#L'échéancier ne peut être mis à jour !") : message,
                           QStringLiteral("Erreur"));
    });
}

} // namespace

// Mode 2 reads the stored lines into `echeances` and returns false if one is linked; other modes
// replace the stored lines with `echeances` and return false when the finance side refuses. The
// flag is an input for the rollback and, after a successful replacement, an output.
bool EcritEcheances(dao::Database& db, int mode, const FinancialDocument& document, DueDates& echeances,
                    bool& echeanceCreeDansFinanc)
{
    auto rs = db.OpenTable(kDueDatesTable, QStringLiteral("EcheanceDocument"));
    if (mode == 2) {
        echeances.clear();
        bool pointee = false;
        visitDueLines(*rs, document.TypeDoc, document.NumeroDoc, [&](dao::Recordset& r) {
            // A due date the financial side linked to a payment or a remittance
            // is no longer the document's to replace.
            if (r[QStringLiteral("Ech_Lien")].Value().toLongLong() != 0)
                pointee = true;
            echeances.append(readDueLine(r));
        });
        // The list has been filled even when the answer is false.
        if (pointee)
            return false;
        // A document with nothing stored gets one line for 100 percent at its own date. Its amount
        // is not set here; that is up to the caller.
        if (echeances.isEmpty()) {
            LigneEcheance e;
            e.Pourcentage = 100;
            e.ModeP = QStringLiteral("C");
            e.DateEcheance = document.DateDocument;
            e.DateReference = document.DateDocument;
            echeances.append(e);
        }
        return true;
    }
    dao::Transaction transaction(db);
    DueDates avant;
    // The old lines are copied before they are deleted, since the copy is what the finance side
    // gets back after a rollback.
    visitDueLines(*rs, document.TypeDoc, document.NumeroDoc, [&avant](dao::Recordset& r) {
        avant.append(readDueLine(r));
        r.Delete();
    });
    int numero = 0;
    for (const LigneEcheance& e : echeances)
        writeDueLine(*rs, document, ++numero, e);
    // The company rows stay unwritten when the finance side refuses, so the
    // two never disagree; and when the company's rows are rolled back, here
    // or in the caller's transaction, the finance side gets back what it held.
    const bool miroir = transmisAuFinancier(document.TypeDoc) && ObjetEcheances() != nullptr;
    if (miroir) {
        const PartyAccount compte = partyAccount(db, typeFinancier(document.TypeDoc).tiers, document.CodeTiers);
        // Registered before the mirroring, which can fail with some due dates already replaced.
        // Without the flag the finance side is taken to have held nothing, so a rollback deletes
        // what was sent instead of restoring the old company lines there.
        restoreFinanceOnRollback(db, document, compte, echeanceCreeDansFinanc ? avant : DueDates{});
        QString message;
        if (!MirroirEcheancesFinancier(compte, document, echeances, message)) {
            AfficheMessage(message, QStringLiteral("Erreur"));
            // Leaves without a commit, so the deletions and new rows above are undone.
            return false;
        }
    }
    transaction.Commit();
    // Set only after the commit; a refusal leaves the caller's flag as it was.
    echeanceCreeDansFinanc = miroir;
    return true;
}

std::unique_ptr<DueDateRows> openDueDates(dao::Database& db)
{
    return std::make_unique<DueDateRows>(db);
}

bool VerifieEcheancesPointees(dao::Database& db, const QString& typeDoc, const QString& code, QString& message)
{
    // For a single document the queries are built just for this call; a run passes its own
    // DueDateRows to the other overload.
    return VerifieEcheancesPointees(*openDueDates(db), typeDoc, code, message);
}

bool VerifieEcheancesPointees(DueDateRows& echeances, const QString& typeDoc, const QString& code, QString& message)
{
    bool reglee = echeances.paid(typeDoc, code);
    // The finance program is asked only when the company's rows show no payment.
    if (!reglee)
        reglee = EcheancesPointeesParFinancier(typeDoc, code);
    message = reglee ? QStringLiteral("Ce document n'est pas modifiable car@un règlement pointe ses échéances.")
                     : QString();
    return !reglee;
}

bool SupprimeEcheancesDocument(dao::Database& db, const QString& typeDoc, const QString& code)
{
    return SupprimeEcheancesDocument(*openDueDates(db), typeDoc, code);
}

bool SupprimeEcheancesDocument(DueDateRows& echeances, const QString& typeDoc, const QString& code)
{
    // Type and number are enough here, as the finance deletion reads nothing else of the document.
    FinancialDocument document;
    document.TypeDoc = typeDoc;
    document.NumeroDoc = code;
    // The result speaks for the finance side only; the company's rows are removed whatever it is.
    const bool finance = SupprimeEcheancesFinancier(document);
    echeances.remove(typeDoc, code);
    return finance;
}

bool EcheancesPointeesParFinancier(const QString& typeDoc, const QString& code)
{
    auto ech = ObjetEcheances();
    // Without the finance object nothing can be linked there, so the document counts as free.
    if (!ech)
        return false;
    const TypeFinancier t = typeFinancier(typeDoc);
    // The finance program answers whether the due dates may be changed, hence the negation.
    return !ech->IsEcheancesModifiables(tables::applicationTitle(), t.codeFinancier, t.tiers, code);
}

bool EcheancesNonSoldees(DueDateRows& echeances, const QString& typeDoc, const QString& code)
{
    return echeances.owed(typeDoc, code);
}
