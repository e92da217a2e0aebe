/*
 * Turns a stored estimate into an invoice: header first, then footer lines, body lines, totals and
 * due dates. The header goes through editInvoice, so an invoice that already exists under the code
 * is edited instead of added again. Totals copied from the estimate stand until recomputeTotals
 * runs on the new invoice, and the due dates come last because they start from the recomputed
 * header. The work is spread over several saves and recomputeTotals can throw after them, so the
 * caller has to hold a transaction around the call.
 */
#include "documents/engine/InvoiceTransfer.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "core/settings/Parametres.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/MajCumulsTiers.h"
#include "documents/engine/StoredDocument.h"
#include "documents/engine/TransferRows.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>

namespace {

// Copied by name and without conversion, so each name must exist in both Devis and Facture.
const char* const kCopiedColumns[] = {
    "Temps", "TotalDeb", "TotalPR", "TotalPv", "Taux1", "Taux2", "Taux3", "Taux4", "Taux5",
    "HT0", "HT1", "HT2", "HT3", "HT4", "HT5", "HTNet0", "HTNet1", "HTNet2", "HTNet3", "HTNet4", "HTNet5",
    "TVA0", "TVA1", "TVA2", "TVA3", "TVA4", "TVA5", "Actua", "TotalHT", "TotalHTNet", "TvaReelle",
    "TotalTVA", "TotalTTC", "Variante", "ModReg",
};

// An invalid date is stored as Null, a valid one as midnight of that day.
QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

// A company setting of the transfer: anything but "NON" is yes, and an
// empty one is written as yes first.
bool transferSetting(const QString& key)
{
    const QString section = QStringLiteral("Transfert en Facture");
    QString value = LitParametreDossier(section, key);
    if (value.isEmpty()) {
        value = QStringLiteral("Oui");
        EcritParametreDossier(section, key, value);
    }
    return value.trimmed().toUpper() != QLatin1String("NON");
}

// The extra columns of the invoice that the estimate has under the same
// name and type.
void copyExtraFields(dao::Recordset& devis, dao::Recordset& facture)
{
    const dao::Fields source = devis.Fields();
    const dao::Fields target = facture.Fields();
    for (int i = 0; i < target.Count(); ++i) {
        const dao::Field f = target[i];
        if (!f.Properties().Contains(QStringLiteral("Supplement")) || !source.Contains(f.Name()))
            continue;
        // Same name but another type: the column is left as it was rather than converted.
        if (source[f.Name()].Type() == f.Type())
            facture.Fields(f.Name()).SetValue(source[f.Name()].Value());
    }
}

// A variant line is not invoiced: no progress, and no quantity but where
// the components carry it.
void clearVariant(dao::Recordset& line, bool avancementComposantes)
{
    if (!readColumn(line, QStringLiteral("Variante"), false).toBool())
        return;
    // Progress goes to zero on every variant line, sections included; the quantity of a section is
    // left alone by the return below.
    line.Fields(QStringLiteral("Avt")).SetValue(0.0);
    const QString type = readColumn(line, QStringLiteral("Type"), QString()).toString();
    if (type == QLatin1String("T"))
        return;
    const bool ouvrage = type == QLatin1String("O");
    // With progress on components, a work ('O') keeps its quantity and the other lines go to 0.
    // Without it the work goes to 0, as do lines outside a work, and components keep theirs: a
    // component with NivOuv 1 and Qte 3 stays at 3 while its work drops to 0.
    const bool zero = avancementComposantes ? !ouvrage
                                            : ouvrage || readColumn(line, QStringLiteral("NivOuv"), 0).toInt() == 0;
    if (zero)
        line.Fields(QStringLiteral("Qte")).SetValue(0.0);
}

} // namespace

std::optional<double> transfereDevis(dao::Database& db, const QString& code, const TransferredInvoice& facture)
{
    // An unknown estimate ends the transfer here, before anything is written.
    auto devis = openDocumentHeader(db, QStringLiteral("Devis"), code);
    if (!devis)
        return std::nullopt;
    const DocumentSettings& reglages = documentSettings();
    const transfer::Coefficients coef = transfer::coefficients(*devis, facture.calculEuro);
    const QString colonnePrix = facture.calculEuro ? QStringLiteral("PvEuro") : QStringLiteral("Pv");

    auto rs = transfer::editInvoice(db, facture.code);
    auto set = [&rs](const QString& column, const QVariant& value) { rs->Fields(column).SetValue(value); };
    set(QStringLiteral("CodeClient"), facture.codeClient);
    set(QStringLiteral("Nom"), facture.nom);
    set(QStringLiteral("Date"), dateValue(facture.date));
    if (transferSetting(QStringLiteral("Transfert de la lettre de pied")))
        set(QStringLiteral("LettrePied"), devis->Fields(QStringLiteral("LettrePied")).Value());
    set(QStringLiteral("DossierEuro"), reglages.DossierEuro);
    set(QStringLiteral("CalculEuro"), facture.calculEuro);
    for (const char* column : kCopiedColumns)
        set(QString::fromLatin1(column), devis->Fields(QString::fromLatin1(column)).Value());
    const double totalTTC = readColumn(*devis, QStringLiteral("TotalTTC"), 0.0).toDouble();
    set(QStringLiteral("NetAPayer"), totalTTC);
    // The deposit is not written on the invoice: it is converted to the invoice's currency,
    // rounded and returned to the caller.
    const double acompte =
        Arrondit(readColumn(*devis, QStringLiteral("Acompte"), 0.0).toDouble() * coef.prix, reglages.DecPTot);
    const double rg = companyParameters().RG;
    set(QStringLiteral("RG"), rg);
    // Without a retention the release date is not touched.
    if (rg != 0)
        set(QStringLiteral("DateRG"), dateValue(transfer::retentionRelease()));
    set(QStringLiteral("DevOrig"), facture.devOrig);
    set(QStringLiteral("NumOrdre"), facture.numOrdre);
    // Has to come before saveRow, while the invoice row is still open for writing.
    copyExtraFields(*devis, *rs);
    saveRow(*rs);

    devis->Edit();
    devis->Fields(QStringLiteral("TransFac")).SetValue(true);
    saveRow(*devis);

    // The customer's running totals receive the estimate's TotalTTC as read above, before the
    // invoice totals are recomputed.
    MajCumulsTiers(db, QStringLiteral("C"), facture.codeClient, 0, totalTTC, facture.calculEuro, false);

    // The empty function means the footer lines are copied with no adjustment.
    transfer::copyRows(db, QStringLiteral("DevisPoste"), code, QStringLiteral("FacturePoste"), facture.code, {});
    const bool avancementComposantes =
        LitParametre(QStringLiteral("Facture"), QStringLiteral("Avancement Composantes")).trimmed().toUpper()
        == QLatin1String("OUI");
    transfer::copyRows(db, QStringLiteral("DevisLigne"), code, QStringLiteral("FactureLigne"), facture.code,
                       [&](dao::Recordset& from, dao::Recordset& to) {
                           transfer::convertCosts(to, coef);
                           // Read from the estimate's row, so the original quantity survives even
                           // when clearVariant sets Qte to 0 on the new row.
                           to.Fields(QStringLiteral("QteOrig")).SetValue(from.Fields(QStringLiteral("Qte")).Value());
                           // The price column already matches the invoice's currency, so no
                           // coefficient is applied here.
                           to.Fields(QStringLiteral("PvOrig")).SetValue(from.Fields(colonnePrix).Value());
                           to.Fields(QStringLiteral("Avt")).SetValue(100.0);
                           // Must follow the line that sets Avt to 100, which would otherwise undo
                           // the zero given to a variant.
                           clearVariant(to, avancementComposantes);
                       });

    transfer::recomputeTotals(db, facture.code);
    // Opened again after the recomputation so that the due dates read the new totals.
    // recomputeTotals would have thrown had this header not been found.
    auto entete = openDocumentHeader(db, QStringLiteral("Facture"), facture.code);
    generateDueDatesInTransaction(db, QStringLiteral("C"), *entete, 0);
    return acompte;
}
