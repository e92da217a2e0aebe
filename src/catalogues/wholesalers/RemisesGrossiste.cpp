/*
 * Holds one wholesaler's discounts in a map filled from the table at construction, so the lookups
 * work without the database. A single write or deletion goes to the table first and reaches the
 * map only when the table call returns 0. Keys are upper-cased when stored and when searched,
 * which makes the map as indifferent to case as the reading loop.
 */
#include "catalogues/wholesalers/RemisesGrossiste.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace wholesalers {

namespace {
const QString kTable = QStringLiteral("Grossiste");
const QString kIndex = QStringLiteral("TypeFamille");
} // namespace

void CreeTableGrossiste(dao::Database& base)
{
    base.TableDefs().Refresh();
    if (base.TableDefs().Contains(kTable))
        return;
    schema::createTable(base, *schema::companyDatabase().table(kTable));
    // Refreshed again so that the collection shows the new table to whatever is opened next.
    base.TableDefs().Refresh();
}

RemisesGrossiste::RemisesGrossiste(dao::Database& base, const QString& cle) : base_(base), cle_(cle)
{
    auto rs = openTableOnIndex(&base, kTable, kIndex);
    // Only the first field of the index is given, so the search stops at the first row at or after
    // the wholesaler; that row may already be another's, hence the test of Type at each turn.
    if (!ChercheCle(rs.get(), QStringLiteral(">="), {cle}))
        return;
    const auto sameType = [&] {
        return LitValeurChamp(rs.get(), QStringLiteral("Type")).toString().compare(cle, Qt::CaseInsensitive) == 0;
    };
    while (!rs->Eof() && sameType()) {
        rows_.insert(LitValeurChamp(rs.get(), QStringLiteral("Famille")).toString().toUpper(),
                     LitValeurChamp(rs.get(), QStringLiteral("Remise")).toDouble());
        rs->MoveNext();
    }
}

std::optional<double> RemisesGrossiste::cherche(const QString& famille) const
{
    const auto it = rows_.constFind(famille.toUpper());
    if (it == rows_.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<double> RemisesGrossiste::cascade(const QStringList& familles) const
{
    for (const QString& f : familles)
        if (auto r = cherche(f))
            return r;
    return std::nullopt;
}

std::optional<double> RemisesGrossiste::prefixe(const QString& famille) const
{
    const QString k = famille.toUpper();
    // The candidate is the row just before the first key above k. With rows A and AB, ABC gives
    // the discount of AB; with ABB added, ABB is the candidate, ABC does not begin with it and
    // nothing is returned.
    auto it = rows_.upperBound(k);
    if (it == rows_.constBegin())
        return std::nullopt;
    --it;
    if (!k.startsWith(it.key()))
        return std::nullopt;
    return *it;
}

void RemisesGrossiste::ecrit(const QString& famille, double remise)
{
    // Cut before anything else, so that the search, the stored row and the map key hold the same
    // text.
    const QString f = famille.left(12);
    auto rs = openTableOnIndex(&base_, kTable, kIndex);
    if (ChercheCle(rs.get(), QStringLiteral("="), {cle_, f})) {
        rs->Edit();
    } else {
        rs->AddNew();
        rs->Fields(QStringLiteral("Type")).SetValue(cle_.left(10));
        rs->Fields(QStringLiteral("Famille")).SetValue(f);
    }
    rs->Fields(QStringLiteral("Remise")).SetValue(remise);
    if (EnregistreModif(rs.get()) == 0)
        rows_.insert(f.toUpper(), remise);
}

void RemisesGrossiste::supprime(const QString& famille)
{
    auto rs = openTableOnIndex(&base_, kTable, kIndex);
    if (ChercheCle(rs.get(), QStringLiteral("="), {cle_, famille.left(12)}) && SupprimeEnregistrement(rs.get()) == 0)
        rows_.remove(famille.left(12).toUpper());
}

void RemisesGrossiste::supprimeTout()
{
    tables::LockedTransaction transaction(base_);
    auto rs = openTableOnIndex(&base_, kTable, kIndex);
    if (ChercheCle(rs.get(), QStringLiteral(">="), {cle_})) {
        while (!rs->Eof()
               && LitValeurChamp(rs.get(), QStringLiteral("Type")).toString().compare(cle_, Qt::CaseInsensitive) == 0) {
            SupprimeEnregistrement(rs.get());
            // A deleted record stays current until the move.
            rs->MoveNext();
        }
    }
    transaction.commit();
    // Emptied after the commit: if that throws, the map keeps its rows.
    rows_.clear();
}

} // namespace wholesalers
