/*
 * Writes a document's footer into its tables inside one transaction, from the values gathered in a
 * FooterRecord. The footer rows go first, then the schedule, the header fields, the body through
 * the caller's callback and the deposit payment, with the commit at the end. The header recordset
 * opened at the start serves the whole run: its columns feed the financial document, and it
 * receives the edited fields.
 */
#include "documents/footer/FooterSave.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/FinanceSchedules.h"
#include "documents/engine/ReglementsFinanciers.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

namespace {

void writeFooterLines(dao::Database& db, const QString& table, const FooterRecord& r, int dec)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    const int count = int(std::min<size_t>(r.postes.size(), 5));
    // The loop visits all five numbers, not just the filled ones, so rows left from a longer
    // earlier save go: with 2 lines in the record, rows 1 and 2 are edited or added and rows 3 to
    // 5 deleted where they exist.
    for (int n = 1; n <= 5; ++n) {
        rs->Seek(QStringLiteral("="), {r.code, n});
        const bool existe = !rs->NoMatch();
        if (n > count) {
            if (existe)
                rs->Delete();
            continue;
        }
        const FooterLine& p = r.postes[size_t(n - 1)];
        if (existe) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(r.code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(n);
        }
        rs->Fields(QStringLiteral("Libelle")).SetValue(p.Libelle);
        rs->Fields(QStringLiteral("Montant")).SetValue(Arrondit(r.calculEuro ? p.MontantEuro : p.Montant, dec));
        rs->Fields(QStringLiteral("ChoixPC")).SetValue(p.ChoixPC);
        rs->Fields(QStringLiteral("PourCent")).SetValue(p.PourCent);
        saveRow(*rs);
    }
}

FinancialDocument financialDocument(dao::Recordset& h, const FooterRecord& r)
{
    FinancialDocument d;
    // Either sign makes it a credit note: the document type, or the flag stored in the header.
    const bool avoir = r.typeDF == QLatin1String("AVOIRCLI") || readColumn(h, QStringLiteral("Avoir"), false).toBool();
    d.TypeDoc = TypeDocumentFinancier(QStringLiteral("C"), avoir);
    d.NumeroDoc = r.code;
    d.CodeTiers = readColumn(h, QStringLiteral("CodeClient")).toString();
    d.Devise = r.calculEuro ? QStringLiteral("E") : QStringLiteral("F");
    d.DateDocument = readColumn(h, QStringLiteral("Date")).toDate();
    return d;
}

void writeHeader(dao::Recordset& h, const FooterRecord& r, bool devis, int dec, bool creeDansFinanc)
{
    h.Edit();
    h.Fields(QStringLiteral("Acompte")).SetValue(Arrondit(r.acompte, dec));
    h.Fields(QStringLiteral("LettrePied")).SetValue(r.lettrePied);
    h.Fields(QStringLiteral("note")).SetValue(r.note);
    h.Fields(QStringLiteral("ModReg")).SetValue(r.modReg);
    if (devis) {
        h.Fields(QStringLiteral("Effectif")).SetValue(int(r.effectif));
    } else {
        h.Fields(QStringLiteral("TvaEnc")).SetValue(r.tvaEnc);
        h.Fields(QStringLiteral("RG")).SetValue(r.rg);
        // An invalid date is written as an empty QVariant, which clears the column.
        h.Fields(QStringLiteral("DateRG")).SetValue(r.dateRG.isValid() ? QVariant(r.dateRG.startOfDay()) : QVariant());
        h.Fields(QStringLiteral("EcheanceCreeDansFinanc")).SetValue(creeDansFinanc);
    }
    // Runs between Edit and saveRow, so the extra fields go out in the same record update.
    if (r.extraFields)
        r.extraFields(h);
    saveRow(h);
}

} // namespace

bool saveFooter(dao::Database& db, const FooterRecord& r, const std::function<bool()>& bodySave)
{
    const int dec = documentSettings().DecPTot;
    const DocumentTables tables = tablesDocument(r.typeDF);
    try {
        dao::Transaction transaction(db);
        auto header = openDocumentHeader(db, tables.headerTable, r.code);
        if (!header)
            return false;
        writeFooterLines(db, tables.footerTable, r, dec);
        // Starts from the stored flag, so a save that leaves the schedule alone writes the same
        // value back.
        bool creeDansFinanc = readColumn(*header, QStringLiteral("EcheanceCreeDansFinanc"), false).toBool();
        if (r.ecritEcheances) {
            DueDates echeances = r.echeances;
            EcritEcheances(db, 3, financialDocument(*header, r), echeances, creeDansFinanc);
        }
        // Comes after the schedule because it stores the flag that step works with.
        writeHeader(*header, r, tables.devis, dec, creeDansFinanc);
        // An empty callback is skipped; a false answer leaves before the commit.
        if (bodySave && !bodySave())
            return false;
        // The finance program's side last, so that its refusal leaves the
        // company's rows unwritten; a payment it created goes again when the
        // company's commit fails.
        DepositPayment acompte = r.acomptePaye;
        // Stays 0 unless a payment is created, which tells the failure branch below whether there
        // is one to delete.
        long cree = 0;
        if (!ecritAcompte(db, financialDocument(*header, r), acompte, &cree))
            return false;
        try {
            transaction.Commit();
        } catch (...) {
            if (cree != 0)
                SupprimeReglement(cree);
            throw;
        }
        return true;
    } catch (const SaveRefused&) {
        return false;
    }
}
