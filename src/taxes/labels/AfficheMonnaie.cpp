/*
 * Captions every label of one name, at any depth of the form, in euro or franc.
 */
#include "taxes/labels/AfficheMonnaie.h"

#include "company/settings/Monnaie.h"
#include "platform/ctl/StdLabel.h"

namespace taxes {

void AfficheMonnaie(QWidget* form, const QString& nom, std::optional<bool> enEuro)
{
    if (!form)
        return;
    // value_or evaluates its argument first, so currencySymbol runs on every call.
    const bool euro = enEuro.value_or(currencySymbol() == QLatin1Char('E'));
    for (ctl::StdLabel* label : form->findChildren<ctl::StdLabel*>(nom))
        label->setText(euro ? QStringLiteral("Eur") : QStringLiteral("FrF"));
}

} // namespace taxes
