// The fields of a whole document: its totals by type, its stored totals in
// both currencies, the retention and the progress-invoice history.
#include "documents/printvalues/Fields.h"

#include "company/information/VatNumber.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/Retention.h"
#include "documents/engine/StoredDocument.h"
#include "documents/printvalues/CacheEdition.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "core/tables/Tables.h"

namespace printvalues {

namespace {

double stored(dao::Recordset& entetes, const char* column)
{
    return readColumn(entetes, QString::fromLatin1(column), 0.0).toDouble();
}

// Sums the lines on the first call and returns the kept result afterwards. The code is not kept
// with it, so the cache must be cleared before another document is asked.
const TotauxDocument& totals(dao::Recordset& entetes, dao::Recordset* lignes, const QString& code)
{
    CacheEdition& cache = cacheEdition();
    if (cache.totalsComputed)
        return cache.totals;
    // Set before the work: without a company database the totals stay at their initial values for
    // the rest of the edition, with no new try.
    cache.totalsComputed = true;
    cache.totals = TotauxDocument();
    const auto base = companyDatabase();
    if (!base)
        return cache.totals;
    // The lines of the line table given, else of the header's own kind.
    QString table = lignes ? lignes->Name() : QString();
    // A header table named Facture, for instance, gives FactureLigne.
    if (table.isEmpty())
        table = entetes.Name() + QStringLiteral("Ligne");
    const std::vector<LigneDocument> lines = readDocumentLines(*base, table, code, LinesRead::Totals);
    CalculationContext context;
    context.Taux = readHeaderRates(entetes);
    context.settings = documentSettings();
    documentTotaller()(lines, context, cache.totals);
    return cache.totals;
}

// Both currencies of a stored total: `which` 0 as stored, 1 euros, 2 francs.
double inCurrency(const Money& money, double value, int which)
{
    return which == 1 ? money.inEuros(value) : which == 2 ? money.inFrancs(value) : value;
}

// No value at all means the number is not a history field and the caller goes on; an empty
// QVariant means it is one with nothing to print.
std::optional<QVariant> historyField(const QList<HistoryEntry>& history, int champ)
{
    int entry = 0;
    int column = 0;
    if (champ >= 120 && champ <= 197) {
        // Ten numbers per entry, the last digit choosing the column: 133 gives entry 1, the
        // second, and column 3, its total including VAT.
        entry = (champ - 120) / 10;
        column = champ % 10;
    } else {
        // The ninth entry has no regular block of ten; each pair gives a field number and its
        // column, so 207 is column 4.
        static const int kNinth[][2] = {{200, 0}, {201, 1}, {202, 2}, {207, 4}, {198, 6},
                                        {203, 3}, {208, 5}, {199, 7}};
        bool found = false;
        for (const auto& c : kNinth)
            if (c[0] == champ) {
                entry = 8;
                column = c[1];
                found = true;
            }
        if (!found)
            return std::nullopt;
    }
    // Last digits 8 and 9 belong to no column: 128 prints nothing.
    if (column > 7)
        return QVariant();
    if (entry >= history.size())
        return QVariant();
    const HistoryEntry& e = history[entry];
    switch (column) {
    case 0: return QVariant(e.code);
    case 1: return e.date;
    case 2: return e.net;
    case 3: return e.ttc;
    case 4: return e.netEuro;
    case 5: return e.ttcEuro;
    case 6: return e.netFranc;
    default: return e.ttcFranc;
    }
}

// The company's VAT number, from the SIRET of its settings.
QString companyVatNumber()
{
    const auto base = companyDatabase();
    if (!base)
        return QString();
    try {
        auto rs = base->OpenRecordset(QStringLiteral("SELECT Siret FROM DefSte"), dao::dbOpenSnapshot);
        return rs->Eof() ? QString() : company::numeroTvaIntracommunautaire(rs->Fields(0).Value().toString());
    } catch (const runtime::RuntimeError&) {
        return QString(); // a company file without its settings table prints no number
    }
}

} // namespace

QVariant documentField(dao::Recordset& entetes, dao::Recordset* lignes, const Money& money, int champ,
                       const QString& code)
{
    const int dec = money.decimals;
    if (champ == kChampTvaIntracommunautaire)
        return companyVatNumber();
    // The fields that need the chain. Those among them that historyField does not know, such as
    // 110 or 204, go on to the calculations below.
    if ((champ >= 120 && champ <= 203) || champ == 207 || champ == 208 || champ == 109 || champ == 110
        || champ == 206 || champ == 235 || champ == 204 || champ == 205 || champ == 225
        || (champ >= 248 && champ <= 250)) {
        readHistory(entetes, code, money);
        const QList<HistoryEntry>& history = cacheEdition().history;
        const ChainBefore& before = cacheEdition().before;
        // The rank of this invoice in its chain: after three earlier ones it is 4. The count is
        // not limited to the nine entries the headings have room for.
        if (champ == 109)
            return before.count + 1;
        if (champ >= 248 && champ <= 250) {
            // What the previous invoices of the chain billed, as they billed it.
            const double value = champ == 248 ? before.net : champ == 250 ? before.ttc : before.ttc - before.net;
            // With 1000 net and 1200 including VAT billed before, 248 gives 1000, 250 gives 1200
            // and 249 the VAT between them, 200.
            return Arrondit(value, dec);
        }
        if (const std::optional<QVariant> v = historyField(history, champ))
            return *v;
    }
    const double totalHTNet = stored(entetes, "TotalHTNet");
    const double totalTTC = stored(entetes, "TotalTTC");
    const double totalTVA = stored(entetes, "TotalTVA");
    const double totalHT = stored(entetes, "TotalHT");
    const double acompte = stored(entetes, "Acompte");
    const double rg = stored(entetes, "RG");
    // As the footer: no retention on a total that is not positive.
    const double rgTTC = retentionAmount(totalTTC, rg, dec);
    // The sign of the total including VAT decides here as well, so both retentions vanish
    // together.
    const double rgNet = totalTTC > 0 ? Arrondit(totalHTNet * rg / 100, dec) : 0.0;

    // Stored totals: as stored, in euros, in francs.
    const auto three = [&](int asStored, int euros, int francs, double value) -> std::optional<QVariant> {
        if (champ == asStored)
            return value;
        if (champ == euros)
            return inCurrency(money, value, 1);
        if (champ == francs)
            return inCurrency(money, value, 2);
        return std::nullopt;
    };
    // -1 stands for a total with no as-stored number here. With 1000 net, 1200 including VAT and
    // retentions of 50 and 60, field 105 gives 950, 106 gives 200 - (60 - 50) = 190 and 107 gives
    // 1140, so the three still add up.
    for (const auto& v : {three(222, 55, 54, totalTTC - acompte), three(-1, 236, 237, totalHTNet),
                          three(-1, 238, 239, totalTVA), three(-1, 240, 241, totalTTC), three(-1, 242, 243, acompte),
                          three(-1, 244, 245, totalHT), three(103, 114, 229, rgNet), three(104, 115, 230, rgTTC),
                          three(105, 116, 231, totalHTNet - rgNet), three(106, 117, 232, totalTVA - (rgTTC - rgNet)),
                          three(107, 118, 233, totalTTC - rgTTC), three(108, 119, 234, totalTTC - acompte - rgTTC)})
        if (v)
            return *v;

    if (champ == 110 || champ == 206 || champ == 235 || champ == 204 || champ == 205 || champ == 225) {
        const QList<HistoryEntry>& history = cacheEdition().history;
        double previous = 0;
        if (!history.isEmpty()) {
            // The previous invoice's net before footer lines.
            const QString before = readColumn(entetes, QStringLiteral("FacPrec"), QString()).toString().trimmed();
            // This moves the caller's recordset, so the current invoice's figures had to be read
            // above and the seek back to code must follow.
            entetes.Seek(QStringLiteral("="), {before});
            if (!entetes.NoMatch()) {
                const bool euro = readColumn(entetes, QStringLiteral("CalculEuro"), false).toBool();
                // The previous invoice may be kept in the other currency; its own flag says which
                // one its total is in.
                previous = money.fromOther(stored(entetes, "TotalHT"), euro);
            }
            entetes.Seek(QStringLiteral("="), {code});
        }
        // With 5000 now and 3000 before, 110 gives 3000 and 204 gives 2000; without history the
        // share is the whole total.
        const double share = totalHT - previous;
        for (const auto& v : {three(110, 206, 235, previous), three(204, 205, 225, share)})
            if (v)
                return *v;
    }

    if (champ == 246 || champ == 247) {
        const double nhj = companyParameters().NHJ;
        // A time of 70 with an NHJ of 7 makes 10 days, and 4 staff bring field 247 to 2.5. A
        // divisor of 0 gives 0.
        const double days = nhj == 0 ? 0.0 : Arrondit(stored(entetes, "Temps") / nhj, 2);
        if (champ == 246)
            return days;
        const double staff = stored(entetes, "Effectif");
        return staff == 0 ? 0.0 : Arrondit(days / staff, 2);
    }

    // Left to the end, since only the fields below need the lines summed.
    const TotauxDocument& t = totals(entetes, lignes, code);
    // Turns a field number into an array index: 33 less 32 is 1, the second type.
    const auto type = [](int champ, int first) { return std::size_t(champ - first); };
    const double subcontracted = t.DebSsTrait[0] + t.DebSsTrait[1] + t.DebSsTrait[2];
    switch (champ) {
    case 12:
    case 13:
    case 14: return t.Deb[type(champ, 12)];
    case 16:
    case 17:
    case 18: return t.DebSsTrait[type(champ, 16)];
    case 20: return subcontracted;
    case 21: return percent(subcontracted, t.TotalDeb, 2);
    case 22:
    case 23:
    case 24: return t.Pr[type(champ, 22)] - t.Deb[type(champ, 22)];
    case 26: return t.TotalPR - t.TotalDeb;
    case 27:
    case 28:
    case 29: return percent(t.Pr[type(champ, 27)] - t.Deb[type(champ, 27)], t.Deb[type(champ, 27)], 4);
    case 31: return percent(t.TotalPR - t.TotalDeb, t.TotalDeb, 4);
    case 32:
    case 33:
    case 34: return t.Pr[type(champ, 32)];
    case 36:
    case 37:
    case 38: return t.Pv[type(champ, 36)] - t.Pr[type(champ, 36)];
    case 40: return t.TotalPv - t.TotalPR;
    case 41:
    case 42:
    case 43: return percent(t.Pv[type(champ, 41)] - t.Pr[type(champ, 41)], t.Pr[type(champ, 41)], 4);
    // Measured on cost, where field 50 measures the same gain on the sale price: a cost of 80 sold
    // at 100 gives 25 here and 20 there.
    case 45: return percent(t.TotalPv - t.TotalPR, t.TotalPR, 4);
    case 46:
    case 47:
    case 48: return t.Pv[type(champ, 46)];
    case 50: return percent(t.TotalPv - t.TotalPR, t.TotalPv, 2);
    case 51: {
        // A progress invoice's lines hold the job's cost to date: so must
        // the net it is compared with, as the footer does.
        readHistory(entetes, code, money);
        // With 600 billed before, 400 now and a cost of 800, the net is 1000 and the margin 20;
        // 400 alone would show a loss.
        const double net = totalHTNet + cacheEdition().before.net;
        return percent(net - t.TotalPR, net, 2);
    }
    default: return QVariant();
    }
}

} // namespace printvalues
