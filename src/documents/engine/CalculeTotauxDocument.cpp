/*
 * Recomputes a document's totals from its lines and footer, then stores them. Header, footer rows,
 * customer running totals and payment schedule are written in one transaction, in that order,
 * because the later steps read what the header now holds. A guarded call stops before that
 * transaction and at most fills in a missing time. The public overloads differ in where the lines
 * and the database come from, and an empty result stands for a missing header or database, a
 * refused save or a reported error.
 */
#include "documents/engine/CalculeTotauxDocument.h"

#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/tables/LocksBlock.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/MajCumulsTiers.h"
#include "documents/engine/Retention.h"
#include "documents/engine/StoredDocument.h"
#include "documents/engine/TotaliseDocument.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace {

bool sameText(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// One flag, fixed at construction, chooses between the franc and euro amounts for all columns
// written through `amount`, so a header does not mix the two. The recordset must already be in
// edit mode.
class HeaderWriter {
public:
    HeaderWriter(dao::Recordset& rs, bool euro, int dec) : rs_(rs), euro_(euro), dec_(dec) {}
    void amount(const QString& name, double francs, double euros) { set(name, Arrondit(euro_ ? euros : francs, dec_)); }
    void set(const QString& name, const QVariant& value) { rs_.Fields(name).SetValue(value); }

private:
    dao::Recordset& rs_;
    bool euro_;
    int dec_;
};

void writeHeader(dao::Recordset& h, const TotauxDocument& t, bool euro, int dec)
{
    HeaderWriter w(h, euro, dec);
    h.Edit();
    w.set(QStringLiteral("Temps"), Arrondit(t.TempsTotal, 2));
    w.set(QStringLiteral("TotalDeb"), Arrondit(t.TotalDeb, dec));
    w.set(QStringLiteral("TotalPR"), Arrondit(t.TotalPR, dec));
    w.set(QStringLiteral("Actua"), t.Actua);
    w.amount(QStringLiteral("TotalPv"), t.TotalPv, t.TotalPvEuro);
    w.amount(QStringLiteral("TotalHT"), t.TotalHT, t.TotalHTEuro);
    w.amount(QStringLiteral("TotalHTNet"), t.TotalHTNet, t.TotalHTNetEuro);
    w.amount(QStringLiteral("TotalTVA"), t.TotalTVA, t.TotalTVAEuro);
    w.amount(QStringLiteral("TvaReelle"), t.TvaReelle, t.TvaReelleEuro);
    w.amount(QStringLiteral("TotalTTC"), t.TotalTTC, t.TotalTTCEuro);
    w.amount(QStringLiteral("Variante"), t.Variante, t.VarianteEuro);
    // One column per VAT code, 0 to 5.
    for (int i = 0; i < 6; ++i) {
        w.amount(QStringLiteral("HT%1").arg(i), t.HT[i], t.HTEuro[i]);
        w.amount(QStringLiteral("HTNet%1").arg(i), t.HTNet[i], t.HTNetEuro[i]);
        w.amount(QStringLiteral("TVA%1").arg(i), t.TVA[i], t.TVAEuro[i]);
    }
    const double ttc = Arrondit(euro ? t.TotalTTCEuro : t.TotalTTC, dec);
    // The deposit is read from the header and left as it is. A total of 1200.00 with 200.00
    // already paid leaves 1000.00 to pay.
    const double acompte = readColumn(h, QStringLiteral("Acompte"), 0.0).toDouble();
    w.set(QStringLiteral("NetAPayer"), Arrondit(ttc - acompte, dec));
    saveRow(h);
}

// Makes the stored footer match the computed one over its five possible rows. With two entries,
// rows 1 and 2 are edited or added, and rows 3 to 5 are deleted if present, so a footer that
// shrank leaves no old row behind.
void writeFooter(dao::Database& db, const QString& table, const QString& code, const TotauxDocument& t, bool euro,
                 int dec)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    // Seek works on the current index, so this has to come before the loop.
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    for (int n = 1; n <= 5; ++n) {
        rs->Seek(QStringLiteral("="), {code, n});
        const bool existe = !rs->NoMatch();
        if (n > t.NbPostes) {
            if (existe)
                rs->Delete();
            continue;
        }
        const FooterLine& p = t.Postes[n - 1];
        if (existe) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(n);
        }
        rs->Fields(QStringLiteral("ChoixPC")).SetValue(p.ChoixPC);
        rs->Fields(QStringLiteral("Libelle")).SetValue(p.Libelle);
        rs->Fields(QStringLiteral("Montant")).SetValue(Arrondit(euro ? p.MontantEuro : p.Montant, dec));
        rs->Fields(QStringLiteral("PourCent")).SetValue(p.PourCent);
        saveRow(*rs);
    }
}

// Reads the header as it stands, so the same call gives the old amount before writeHeader and the
// new one after it. A net of 1000.00 with 50.00 retained gives 950.00.
double amountDue(dao::Recordset& h, int dec)
{
    const double ttc = readColumn(h, QStringLiteral("TotalTTC"), 0.0).toDouble();
    const double net = readColumn(h, QStringLiteral("NetAPayer"), 0.0).toDouble();
    const double rg = readColumn(h, QStringLiteral("RG"), 0.0).toDouble();
    return Arrondit(net - retentionAmount(ttc, rg, dec), dec);
}

} // namespace

namespace {

std::optional<TotauxDocument> computeTotals(dao::Database& db, const QString& typeDocument, const QString& code,
                                            double coefficient, std::optional<bool> garde,
                                            std::optional<bool> deferredVat, std::optional<double> totalTTC,
                                            const std::vector<LigneDocument>* stored)
{
    try {
        // Lives for the whole try block and is destroyed before a handler below runs.
        const LockBlockGuard verrous;
        const DocumentTables tables = tablesDocument(typeDocument);
        auto header = openDocumentHeader(db, tables.headerTable, code);
        if (!header)
            return std::nullopt;

        CalculationContext contexte;
        contexte.settings = documentSettings();
        contexte.Taux = readHeaderRates(*header);
        const int dec = contexte.settings.DecPTot;

        FooterInput input;
        input.CalculEuro = readColumn(*header, QStringLiteral("CalculEuro"), false).toBool();
        input.coefficient = coefficient;
        if (sameText(typeDocument, "FACCLI"))
            input.previous = readPreviousInvoice(db, tables.headerTable, readColumn(*header, QStringLiteral("FacPrec")).toString());
        input.footerLines = readFooterLines(db, tables.footerTable, code, input.CalculEuro);
        // Read now because writeHeader replaces it, and the customer totals need both the old and
        // the new amount.
        const double ancienTTC = readColumn(*header, QStringLiteral("TotalTTC"), 0.0).toDouble();
        // When the caller does not say, deferral is deduced from the stored amounts: VAT of 200.00
        // beside a TvaReelle of 0.00 means deferred, equal amounts mean not. Both are rounded
        // first so that stray decimals do not count as a difference.
        input.deferredVat = deferredVat.value_or(
            Arrondit(readColumn(*header, QStringLiteral("TotalTVA"), 0.0).toDouble(), dec)
            != Arrondit(readColumn(*header, QStringLiteral("TvaReelle"), 0.0).toDouble(), dec));
        // Without a total from the caller, the stored one is handed over in its place.
        input.forcedTotalInclVat = totalTTC.value_or(ancienTTC);

        TotauxDocument totaux;
        // Lines given by the caller are used as they are, which spares a read of the stored ones.
        if (stored)
            TotaliseDocument(*stored, contexte, totaux);
        else
            TotaliseDocument(readDocumentLines(db, tables.linesTable, code, LinesRead::Totals), contexte, totaux);
        // Comes after the line totals, which it completes in the same object.
        applyFooterAndVat(totaux, input, contexte);

        // The computed totals go back to the caller while the stored amounts, footer and schedule
        // stay untouched. A time already recorded is not replaced.
        if (garde.value_or(false)) {
            if (readColumn(*header, QStringLiteral("Temps"), 0.0).toDouble() == 0) {
                header->Edit();
                header->Fields(QStringLiteral("Temps")).SetValue(Arrondit(totaux.TempsTotal, 2));
                saveRow(*header);
            }
            return totaux;
        }

        dao::Transaction transaction(db);
        // The Avoir column is not read for a quote, because the devis test comes first.
        const bool avoir = sameText(typeDocument, "AVOIRCLI")
                           || (!tables.devis && readColumn(*header, QStringLiteral("Avoir"), false).toBool());
        // Has to be taken before writeHeader, which overwrites the columns it is computed from.
        double montantPrecedent = tables.devis ? 0 : amountDue(*header, dec);
        writeHeader(*header, totaux, input.CalculEuro, dec);
        writeFooter(db, tables.footerTable, code, totaux, input.CalculEuro, dec);
        if (!tables.devis) {
            const double nouveauTTC = Arrondit(input.CalculEuro ? totaux.TotalTTCEuro : totaux.TotalTTC, dec);
            MajCumulsTiers(db, QStringLiteral("C"), readColumn(*header, QStringLiteral("CodeClient")).toString(),
                           ancienTTC, nouveauTTC, input.CalculEuro, avoir);
            // With a total set by the caller, the schedule step receives the new amount due as its
            // previous amount. A previous amount of zero stays zero.
            if (totalTTC && montantPrecedent != 0)
                montantPrecedent = amountDue(*header, dec);
            // A schedule the financial side has taken over stays as it is;
            // one that could not follow the new amount takes the totals back
            // with it, so the two never disagree.
            if (generateDueDatesInTransaction(db, QStringLiteral("C"), *header, montantPrecedent)
                == DueDatesOutcome::Refused)
                throw SaveRefused();
        }
        // A refusal or an error above leaves by exception and so never gets here.
        transaction.Commit();
        return totaux;
    } catch (const SaveRefused&) {
        // A refused save ends silently with no result, while a runtime error is reported first.
        return std::nullopt;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("Document (CTD)"), e);
        return std::nullopt;
    }
}

} // namespace

std::optional<TotauxDocument> CalculeTotauxDocument(dao::Database& db, const QString& typeDocument,
                                                    const QString& code, double coefficient,
                                                    std::optional<bool> garde, std::optional<bool> deferredVat,
                                                    std::optional<double> totalTTC)
{
    return computeTotals(db, typeDocument, code, coefficient, garde, deferredVat, totalTTC, nullptr);
}

// Leaves the guard unset, so this overload stores what it computes. The lines passed in should
// therefore be the document's full set, as the header takes its totals from them.
std::optional<TotauxDocument> CalculeTotauxDocument(dao::Database& db, const QString& typeDocument,
                                                    const QString& code, double coefficient,
                                                    const std::vector<LigneDocument>& lignes)
{
    return computeTotals(db, typeDocument, code, coefficient, std::nullopt, std::nullopt, std::nullopt, &lignes);
}

std::optional<TotauxDocument> CalculeTotauxDocument(const QString& typeDocument, const QString& code,
                                                    double coefficient, std::optional<bool> garde,
                                                    std::optional<bool> deferredVat, std::optional<double> totalTTC)
{
    // Without an open company database there is no result, and nothing is reported.
    const auto db = companyDatabase();
    if (!db)
        return std::nullopt;
    return CalculeTotauxDocument(*db, typeDocument, code, coefficient, garde, deferredVat, totalTTC);
}
