#include "shell/start/EuroConversionServices.h"

#include "library/works/WorkTables.h"
#include "taxes/euroconversion/WorkPricing.h"
#include "taxes/euroconversionwindow/FrmChangeMonnaie.h"

#include <memory>

namespace shell {

void installEuroConversion()
{
    installEuroConversionWindow();
    euroconversion::setWorkPricerFactory([] {
        auto tables = std::make_shared<works::WorkTables>(nullptr, nullptr, nullptr);
        // The converted articles are read once for all the works.
        tables->keepArticles();
        return euroconversion::WorkPricer([tables](const QString& code) { return works::priceWork(*tables, code); });
    });
}

} // namespace shell
