/*
 * Reads a customer or supplier header into one structure, so that the schedule code need not know
 * which column names each side uses. litEnteteFinancier fills the fields; the methods then derive
 * the retention, the amount to schedule and the identity under which the due dates are stored.
 */
#include "documents/engine/EnteteFinancier.h"

#include "core/format/Arrondit.h"
#include "documents/engine/Retenue.h"
#include "documents/engine/StoredDocument.h"

#include <QDateTime>

namespace {

QDate dateDe(const QVariant& v)
{
    // A null date becomes an invalid QDate, which callers can test.
    return v.isNull() ? QDate() : v.toDateTime().date();
}

} // namespace

bool estClient(const QString& genre)
{
    return genre.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

EnteteFinancier litEnteteFinancier(const QString& genre, dao::Recordset& h)
{
    EnteteFinancier e;
    e.client = estClient(genre);
    e.code = readColumn(h, QStringLiteral("Code")).toString();
    e.date = dateDe(readColumn(h, QStringLiteral("Date")));
    e.codeTiers = readColumn(h, e.client ? QStringLiteral("CodeClient") : QStringLiteral("CodeFou")).toString();
    e.modeReg = readColumn(h, e.client ? QStringLiteral("ModReg") : QStringLiteral("ModeReg")).toString();
    e.netAPayer = readColumn(h, QStringLiteral("NetAPayer"), 0.0).toDouble();
    e.avoir = readColumn(h, QStringLiteral("Avoir"), false).toBool();
    e.calculEuro = readColumn(h, QStringLiteral("CalculEuro"), false).toBool();
    e.echeanceCreeDansFinanc = readColumn(h, QStringLiteral("EcheanceCreeDansFinanc"), false).toBool();
    // These columns are read for customers only; a supplier's header keeps the defaults of 0 and
    // an invalid date.
    if (e.client) {
        e.tauxRG = readColumn(h, QStringLiteral("RG"), 0.0).toDouble();
        e.totalTTC = readColumn(h, QStringLiteral("TotalTTC"), 0.0).toDouble();
        e.dateRG = dateDe(readColumn(h, QStringLiteral("DateRG")));
    }
    return e;
}

double EnteteFinancier::retenue(int decimales) const
{
    if (!client || avoir)
        return 0;
    // The retention is worked out on TotalTTC, not on the net to pay.
    return montantRetenue(totalTTC, tauxRG, decimales);
}

double EnteteFinancier::aEcheancer(int decimales) const
{
    // The retention has its own due date, so it is taken off here: a net of 1200 with 60 retained
    // leaves 1140 to split.
    return Arrondit(netAPayer - retenue(decimales), decimales);
}

DocumentFinancier EnteteFinancier::document() const
{
    DocumentFinancier d;
    // Type and number together identify the document's due dates in the schedule table.
    d.TypeDoc = TypeDocumentFinancier(client ? QStringLiteral("C") : QStringLiteral("F"), avoir);
    d.NumeroDoc = code;
    d.CodeTiers = codeTiers;
    d.Devise = calculEuro ? QStringLiteral("E") : QStringLiteral("F");
    d.DateDocument = date;
    return d;
}
