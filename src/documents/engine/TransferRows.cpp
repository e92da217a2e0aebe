/*
 * Shared steps of the transfers into an invoice. A transfer takes its coefficients from the source
 * header, opens the target with editInvoice, has copyRows duplicate the rows, with convertCosts
 * called from the adjust function, and ends with recomputeTotals. The factors and decimals come
 * from the current document settings, and the source's own flags tell which currency it was
 * written in. recomputeTotals reads the stored header, so that row must be saved beforehand.
 */
#include "documents/engine/TransferRows.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"

namespace transfer {

Coefficients coefficients(dao::Recordset& source, bool factureEuro)
{
    const DocumentSettings& s = documentSettings();
    // A rate that is zero or negative counts as 1, which also avoids dividing by zero below.
    const double taux = s.TauxEuro > 0 ? s.TauxEuro : 1.0;
    Coefficients c;
    const bool sourceEuro = readColumn(source, QStringLiteral("CalculEuro"), false).toBool();
    // With a rate of 6.5, a source in euros going to an invoice that is not gets 6.5, the reverse
    // 1/6.5, and equal currencies keep 1.
    if (sourceEuro != factureEuro)
        c.prix = sourceEuro ? taux : 1 / taux;
    const bool dossierEuro = readColumn(source, QStringLiteral("DossierEuro"), false).toBool();
    if (dossierEuro != s.DossierEuro)
        c.cout = s.DossierEuro ? 1 / taux : taux;
    return c;
}

void copyByName(dao::Recordset& from, dao::Recordset& to)
{
    const dao::Fields source = from.Fields();
    const dao::Fields target = to.Fields();
    for (int i = 0; i < target.Count(); ++i) {
        const dao::Field f = target[i];
        const QString name = f.Name();
        // Code is skipped whatever its case, otherwise the source's code would replace the one
        // copyRows has just set.
        if (name.compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0 && source.Contains(name))
            to.Fields(name).SetValue(source[name].Value());
    }
}

void copyRows(dao::Database& db, const QString& fromTable, const QString& fromCode, const QString& toTable,
              const QString& toCode, const std::function<void(dao::Recordset& from, dao::Recordset& to)>& adjust)
{
    auto from = db.OpenRecordset(fromTable, dao::dbOpenTable);
    from->SetIndex(QStringLiteral("CodeNumLig"));
    auto to = db.OpenRecordset(toTable, dao::dbOpenTable);
    // Lands on the first row whose code is at or after fromCode. When fromCode has no rows this
    // may be another document's row, and the equality test in the loop then stops at once.
    from->Seek(QStringLiteral(">="), {fromCode});
    if (from->NoMatch())
        return;
    for (; !from->Eof() && from->Fields(QStringLiteral("Code")).Value().toString() == fromCode; from->MoveNext()) {
        to->AddNew();
        to->Fields(QStringLiteral("Code")).SetValue(toCode);
        copyByName(*from, *to);
        if (adjust)
            adjust(*from, *to);
        saveRow(*to);
    }
}

std::unique_ptr<dao::Recordset> editInvoice(dao::Database& db, const QString& code)
{
    auto rs = db.OpenRecordset(QStringLiteral("Facture"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("Code"));
    rs->Seek(QStringLiteral("="), {code});
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
    } else {
        rs->Edit();
    }
    // The row is still pending: the caller must fill and save it.
    return rs;
}

void convertCosts(dao::Recordset& line, const Coefficients& c)
{
    if (!c.convertit())
        return;
    // Reached when either coefficient differs from 1, so costs may be multiplied by 1 and merely
    // rounded.
    const int dec = documentSettings().DecPU;
    for (const char* column : {"Deb", "Pr"}) {
        const QString name = QString::fromLatin1(column);
        line.Fields(name).SetValue(Arrondit(readColumn(line, name, 0.0).toDouble() * c.cout, dec));
    }
}

void recomputeTotals(dao::Database& db, const QString& code)
{
    auto header = openDocumentHeader(db, QStringLiteral("Facture"), code);
    if (!header)
        throw SaveRefused();
    // Actua is a percentage: 3 gives a factor of 1.03, and an absent value gives 1.
    const double actua = readColumn(*header, QStringLiteral("Actua"), 0.0).toDouble();
    // It reports its own failures: the caller only has to roll back.
    if (!CalculeTotauxDocument(db, QStringLiteral("FACCLI"), code, 1 + actua / 100))
        throw SaveRefused();
}

QDate retentionRelease()
{
    // From 29 February this gives 28 February of the next year.
    return QDate::currentDate().addYears(1);
}

} // namespace transfer
