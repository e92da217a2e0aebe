/*
 * Prices a work from its component lines. componentSums gathers nine sums from its articles and,
 * one level down, from its sub-works; rollUp turns them into prices, and writePrices stores these
 * on the works recordset's current row. The two global functions set up the tables, run that chain
 * or the sums alone, and report runtime errors instead of passing them on.
 */
#include "library/works/CalculeOuvrage.h"

#include "company/files/DataDirectory.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/GereErreur.h"
#include "core/tables/Tables.h"
#include "library/works/WorkTables.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

namespace works {

Decimals companyDecimals()
{
    const DecimalSettings& d = decimalSettings();
    return Decimals{d.unitPriceDecimals, d.total};
}

// The recursive call sets articlesOnly, so a work inside a sub-work adds nothing and works holding
// each other cannot loop. Sub-work sums arrive already rounded: with 3 total and 2 unit-price
// decimals, 12.346 becomes 12.35, and a quantity of 10 adds 123.5.
TypeSums componentSums(WorkTables& t, const QString& code, bool articlesOnly, const Decimals& d)
{
    TypeSums sums;
    for (const WorkTables::Line& line : t.linesOf(code, articlesOnly)) {
        WorkTables::Article a;
        if (t.article(line.component, a))
            addArticle(sums, a.type, a.PA, a.Pr, a.Pv, line.quantite, d);
        else if (!articlesOnly && ChercheCle(t.works.get(), QStringLiteral("="), {line.component}))
            addSubWork(sums, componentSums(t, line.component, true, d), line.quantite, d);
    }
    roundSums(sums, d);
    return sums;
}

// `work` must stand on the row to price, whose stored rates are read first. In mode "D" they are
// inputs and stay as they are; otherwise rollUp ignores them and the derived rates replace them.
int writePrices(dao::Recordset& work, const TypeSums& sums, const Decimals& d)
{
    const bool modeD = totalDryCostMode();
    WorkPrices own;
    own.Fg = {work.Fields(QStringLiteral("FgF")).Value().toDouble(),
              work.Fields(QStringLiteral("FgMO")).Value().toDouble(),
              work.Fields(QStringLiteral("FgMat")).Value().toDouble()};
    own.Ben = work.Fields(QStringLiteral("Ben")).Value().toDouble();
    const WorkPrices p = rollUp(sums, modeD, own, true, d);
    work.Edit();
    work.Fields(QStringLiteral("PA")).SetValue(p.PA);
    work.Fields(QStringLiteral("Pr")).SetValue(p.Pr);
    work.Fields(QStringLiteral("Pv")).SetValue(p.Pv);
    if (!modeD) {
        work.Fields(QStringLiteral("FgF")).SetValue(p.Fg[Supply]);
        work.Fields(QStringLiteral("FgMO")).SetValue(p.Fg[Labour]);
        work.Fields(QStringLiteral("FgMat")).SetValue(p.Fg[Equipment]);
        work.Fields(QStringLiteral("Ben")).SetValue(p.Ben);
    }
    work.Fields(QStringLiteral("DateDernMAJ")).SetValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    return EnregistreModif(&work);
}

int priceWork(WorkTables& t, const QString& code)
{
    const Decimals d = companyDecimals();
    const TypeSums sums = componentSums(t, code, false, d);
    // Sought only after the sums, because componentSums moves this recordset when it looks up
    // sub-works. A missing work gives 0, as a successful write does, so priceQueue still dequeues
    // its entry.
    if (!ChercheCle(t.works.get(), QStringLiteral("="), {code}))
        return 0;
    return writePrices(*t.works, sums, d);
}

} // namespace works

void CalculeOuvrage(const QString& code, dao::Recordset* ouvrages, dao::Recordset* articles,
                    dao::Recordset* composantes)
{
    try {
        works::WorkTables t(ouvrages, articles, composantes);
        works::priceWork(t, code);
    } catch (const runtime::RuntimeError&) {
        // The work keeps its former prices; the error is told.
        GereErreur(company::programTitle() + QStringLiteral(" (CO)"));
    }
}

void SommeSousOuvrage(works::TypeSums& sommes, const QString& code)
{
    sommes = works::TypeSums();
    try {
        works::WorkTables t(nullptr, nullptr, nullptr);
        sommes = works::componentSums(t, code, true, works::companyDecimals());
    } catch (const runtime::RuntimeError&) {
        // The sums read so far are dropped: a partial sum would misprice the work.
        sommes = works::TypeSums();
        GereErreur(company::programTitle() + QStringLiteral(" (GVO)"));
    }
}
