/*
 * Rewrites the format of edit fields through TraduitDecimalesFormat, one field at a time or over a
 * whole form, where nested fields are found too.
 */
#include "company/fields/DecimalFields.h"

#include "company/settings/DecimalSettings.h"
#include "platform/ctl/StdSais.h"

#include <QWidget>

void AppliqueDecimalesControle(ctl::StdSais* champ, std::optional<int> decimales)
{
    if (!champ)
        return;
    const QString format = champ->Format();
    const QString translated = TraduitDecimalesFormat(format, decimales);
    // A format without a marker comes back equal and is not set again.
    if (translated != format)
        champ->setFormat(translated);
}

void AppliqueFormatsDecimales(QWidget* feuille)
{
    if (!feuille)
        return;
    for (ctl::StdSais* champ : feuille->findChildren<ctl::StdSais*>())
        if (champ->TypeChamp() == entry::TypeNumber)
            AppliqueDecimalesControle(champ);
}
