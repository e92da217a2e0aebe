/*
 * Rewrites the tables of the company's copy in euros. Amount conversions share eachRow(), which
 * wraps one pass in a transaction and calls back the routine that knows the columns; the
 * recordset's field objects are fetched once and follow its current row. priceWorks() instead
 * fills a queue table in one transaction and empties it in a second. All of them poll the steps
 * object before a row and report to it afterwards.
 */
#include "taxes/euroconversion/TableConversion.h"

#include "core/messages/AfficheEtat.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "taxes/euroconversion/ConversionFormulas.h"

#include <QVector>

#include <functional>

namespace euroconversion {

namespace {

std::unique_ptr<dao::Recordset> openOn(dao::Database& base, const QString& table, const QString& index)
{
    auto rs = openTableOnIndex(&base, table, index);
    // Optimistic locking, in DAO terms: a row is locked while it is saved and not from Edit() on.
    rs->SetLockEdits(false);
    return rs;
}

std::unique_ptr<dao::Recordset> openTable(dao::Database& base, const QString& table)
{
    auto rs = OuvreTable(&base, {table, dao::dbOpenTable});
    rs->SetLockEdits(false);
    return rs;
}

// A value read as an input of a formula: Null counts as 0.
double input(const dao::Field& f)
{
    // Amounts that must not be missing are read with CDbl() directly, which raises error 94 on
    // Null.
    const QVariant v = f.Value();
    return v.isNull() ? 0 : runtime::CDbl(v);
}

// Goes through every row in one transaction: poll, edit, convert, save.
bool eachRow(dao::Database& base, dao::Recordset& rs, RowSteps& steps, const std::function<void()>& convert,
             const std::function<bool()>& needsWrite = {})
{
    // Leaving without commit(), through a return or an exception, rolls back every row of the
    // pass.
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    const qint64 total = rs.RecordCount();
    qint64 done = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (!steps.goOn())
            return false;
        // A row that needs no writing still counts as done, so the count reaches the total.
        if (!needsWrite || needsWrite()) {
            rs.Edit();
            convert();
            if (EnregistreModif(&rs) != 0)
                return false;
        }
        steps.rowsDone(++done, total);
    }
    return transaction.commit() == 0;
}

} // namespace

bool convertSupplierPrices(dao::Database& base, const Settings& s, RowSteps& steps)
{
    auto rs = openTable(base, QStringLiteral("ElementPrixAchat"));
    dao::Field pub = rs->Fields(QStringLiteral("PAPublic"));
    dao::Field remise = rs->Fields(QStringLiteral("RemiseFour"));
    dao::Field net = rs->Fields(QStringLiteral("PaNet"));
    return eachRow(base, *rs, steps, [&] {
        // A missing discount counts as none, but a missing public price raises an error and stops
        // the file.
        const SupplierPrice p = convertSupplierPrice(runtime::CDbl(pub.Value()), input(remise), s.rate, s.decPU);
        pub.SetValue(p.PAPublic);
        net.SetValue(p.PaNet);
    });
}

bool convertArticles(dao::Database& base, const Settings& s, RowSteps& steps)
{
    auto rs = openTable(base, QStringLiteral("ElementArt"));
    auto rows = openOn(base, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"));
    const dao::Field rowNet = rows->Fields(QStringLiteral("PaNet"));
    const dao::Field code = rs->Fields(QStringLiteral("Code"));
    const dao::Field numPA = rs->Fields(QStringLiteral("NumPA"));
    dao::Field PA = rs->Fields(QStringLiteral("PA")), Fg = rs->Fields(QStringLiteral("Fg")),
               Pr = rs->Fields(QStringLiteral("Pr")), Ben = rs->Fields(QStringLiteral("Ben")),
               coef = rs->Fields(QStringLiteral("coef")), Pv = rs->Fields(QStringLiteral("Pv"));
    return eachRow(base, *rs, steps, [&] {
        // A Null or 0 number means no default supplier, and the article's own price is divided.
        // Otherwise the supplier's net price is taken as it stands: the supplier file has already
        // put it in euros, and dividing again would convert it twice. With no matching row the
        // purchase price becomes 0.
        const int supplier = int(input(numPA));
        double purchase = 0;
        if (supplier == 0)
            purchase = toEuro(runtime::CDbl(PA.Value()), s.rate, s.decPU);
        else if (ChercheCle(rows.get(), QStringLiteral("="), {code.Value(), supplier}))
            purchase = input(rowNet);
        ArticlePrices francs;
        francs.Fg = input(Fg);
        francs.Ben = input(Ben);
        // The selling price is converted only when it is kept.
        francs.Pv = s.option == kKeepProfit ? input(Pv) : runtime::CDbl(Pv.Value());
        const ArticlePrices e = convertArticle(francs, purchase, s.option, s.rate, s.decPU);
        PA.SetValue(e.PA);
        Pr.SetValue(e.Pr);
        Ben.SetValue(e.Ben);
        coef.SetValue(e.coef);
        Pv.SetValue(e.Pv);
    });
}

bool convertColumns(dao::Database& base, const QString& table, const QStringList& fields, const Settings& s,
                    RowSteps& steps)
{
    auto rs = openTable(base, table);
    QVector<dao::Field> columns;
    for (const QString& name : fields)
        columns << rs->Fields(name);
    return eachRow(base, *rs, steps, [&] {
        // At a rate of 6.55957, 65.5957 becomes 10. A Null amount raises an error and rolls the
        // table back.
        for (dao::Field& f : columns)
            f.SetValue(toEuro(runtime::CDbl(f.Value()), s.rate, s.decPU));
    });
}

// A customer already marked in CalculEuro is left alone; a Null mark counts as unmarked, so that
// row is converted.
bool convertCustomers(dao::Database& base, const QStringList& fields, const Settings& s, RowSteps& steps)
{
    auto rs = openTable(base, QStringLiteral("Client"));
    QVector<dao::Field> columns;
    for (const QString& name : fields)
        columns << rs->Fields(name);
    dao::Field euro = rs->Fields(QStringLiteral("CalculEuro"));
    return eachRow(
        base, *rs, steps,
        [&] {
            for (dao::Field& f : columns)
                f.SetValue(toEuro(runtime::CDbl(f.Value()), s.rate, s.decPU));
            // Saved together with the amounts, so a row cannot be marked without being converted,
            // nor converted again later.
            euro.SetValue(true);
        },
        [&] { return !euro.Value().toBool(); });
}

bool priceWorks(dao::Database& base, const WorkPricer& pricer, RowSteps& steps)
{
    // Codes left from an earlier pass would be priced and counted too.
    base.Execute(QStringLiteral("DELETE FROM OuvrageRecalcul"));
    auto works = openOn(base, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
    auto byComponent = openOn(base, QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"));
    auto queue = openOn(base, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code"));
    const qint64 total = 2 * works->RecordCount();
    const dao::Field code = works->Fields(QStringLiteral("Code"));
    dao::Field queuedCode = queue->Fields(QStringLiteral("Code"));
    dao::Field subWork = queue->Fields(QStringLiteral("SSOuvrage"));
    qint64 done = 0;
    {
        AfficheEtat(QStringLiteral("Préparation en cours ..."));
        // Commits the full queue before pricing starts; the block ends this transaction before the
        // next one opens.
        tables::LockedTransaction transaction(base);
        if (!transaction.started())
            return false;
        for (works->MoveFirst(); !works->Eof(); works->MoveNext()) {
            if (!steps.goOn())
                return false;
            const QVariant work = code.Value();
            // A work is a sub-work when a line holds exactly its code: a seek
            // ">=" would find the next component and flag nearly every work.
            const bool component = ChercheCle(byComponent.get(), QStringLiteral("="), {work});
            queue->AddNew();
            queuedCode.SetValue(work);
            subWork.SetValue(component);
            if (EnregistreModif(queue.get()) != 0)
                return false;
            steps.rowsDone(++done, total);
        }
        if (transaction.commit() != 0)
            return false;
    }
    AfficheEtat(QStringLiteral("Recalcul en cours ..."));
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    // This index brings the sub-works first, so that a work finds its components already priced.
    queue->SetIndex(QStringLiteral("Type"));
    // The row just priced is deleted, so the first remaining row is the next one, and the loop
    // ends when the queue is empty.
    for (queue->MoveFirst(); !queue->Eof(); queue->MoveFirst()) {
        if (!steps.goOn())
            return false;
        // The row leaves the queue only after its work was priced; a failure of either call rolls
        // the pass back.
        if (pricer(queuedCode.Value().toString()) != 0 || SupprimeEnregistrement(queue.get()) != 0)
            return false;
        steps.rowsDone(++done, total);
    }
    return transaction.commit() == 0;
}

} // namespace euroconversion
