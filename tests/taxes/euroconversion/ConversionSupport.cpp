/*
 * Writes and reads single rows of the open company's tables, and hands the conversion a work
 * pricer that can log the codes it prices.
 */
#include "ConversionSupport.h"

#include "core/tables/Tables.h"
#include "library/works/WorkTables.h"
#include "platform/dao/Types.h"
#include "taxes/euroconversion/WorkPricing.h"

#include <memory>

void addRow(const QString& table, const Values& values)
{
    auto rs = OuvreTable(companyDatabase().get(), {table, dao::dbOpenTable});
    rs->AddNew();
    for (const auto& [field, value] : values)
        rs->Fields(field).SetValue(value);
    rs->Update();
}

QVariant valueOf(const QString& table, const QString& field, const QString& where)
{
    auto rs = OuvreTable(companyDatabase().get(),
                         {QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(table, where), dao::dbOpenSnapshot});
    return rs->Eof() ? QVariant(QStringLiteral("(none)")) : rs->Fields(field).Value();
}

void installWorkPricing(QStringList* priced)
{
    euroconversion::setWorkPricerFactory([priced] {
        // The pricer shares ownership of these tables, so the works priced by one pricer use the
        // same set. `priced` must outlive the installed factory.
        auto t = std::make_shared<works::WorkTables>(nullptr, nullptr, nullptr);
        t->keepArticles();
        return euroconversion::WorkPricer([t, priced](const QString& code) {
            if (priced)
                *priced << code;
            return works::priceWork(*t, code);
        });
    });
}
