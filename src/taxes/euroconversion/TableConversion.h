#pragma once

#include "platform/dao/Forward.h"
#include "taxes/euroconversion/WorkPricing.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The conversion of each kind of file of a company copy, row by row, each
// row saved. Every function runs in one transaction of the database and
// answers false when the rows' poll stopped it or a save failed (the
// transaction is then rolled back); run-time errors are raised, among them
// 94 for an amount to convert that holds no value.
namespace euroconversion {

struct Settings {
    double rate = 1;      // francs for one euro
    int decPU = 2;        // decimals of unit prices
    QChar option = QLatin1Char('P'); // library prices: keep the selling price or the profit
};

// What a file's run asks before each row and tells after it.
class RowSteps {
public:
    virtual ~RowSteps() = default;
    // False stops the file.
    virtual bool goOn() = 0;
    // Rows done so far of the file's `total`.
    virtual void rowsDone(qint64 done, qint64 total) = 0;
};

bool convertSupplierPrices(dao::Database& base, const Settings& s, RowSteps& steps);
// After the supplier prices, from which an article with a default supplier
// takes its purchase price.
bool convertArticles(dao::Database& base, const Settings& s, RowSteps& steps);
// Each listed column of every row divided by the rate.
bool convertColumns(dao::Database& base, const QString& table, const QStringList& fields, const Settings& s,
                    RowSteps& steps);
// The customers still in francs; every customer counts as done.
bool convertCustomers(dao::Database& base, const QStringList& fields, const Settings& s, RowSteps& steps);

// Works, after the articles: queued in `OuvrageRecalcul` with whether each
// is a component of another work, then priced sub-works first and taken off
// the queue. The steps count both passes (twice the works).
bool priceWorks(dao::Database& base, const WorkPricer& pricer, RowSteps& steps);

} // namespace euroconversion
