/*
 * Ties the tooltip, the tip of the day and the about box to names that callers use instead of
 * including these headers.
 */
#include "shell/tips/TipsEntryPoints.h"

#include "core/forms/FormTable.h"
#include "core/forms/Tooltips.h"
#include "shell/menus/EntryPoints.h"
#include "shell/tips/Astuces.h"
#include "shell/tips/InfoBull.h"
#include "shell/tips/frmAProposZUVKYB.h"

namespace tips {

// The hider only forgets the remembered window; it hides nothing itself. Affiche then no longer
// takes the widget under the pointer for the one already served.
void registerEntryPoints()
{
    menus::registerEntryPoint(QStringLiteral("InfoBull.Affiche"), [](const menus::EntryCall& c) {
        // An empty text makes Affiche fall back on the control's own tag.
        InfoBull::instance().Affiche(c.parent, c.arguments.value(0).toString());
    });
    menus::registerEntryPoint(QStringLiteral("AfficheAstuce"), [](const menus::EntryCall& c) {
        AfficheAstuce(c.parent, c.arguments.value(0).toBool());
    });
    menus::registerEntryPoint(QStringLiteral("frmAProposZUVKYB"),
                              [](const menus::EntryCall& c) { frmAProposZUVKYB::Ouvre(c.parent); });
    // A window that opens starts the tooltips afresh.
    forms::setTooltipHider([] { InfoBull::instance().setLasthWnd(nullptr); });
}

void releaseEntryPoints()
{
    // Must list the same names as registerEntryPoints; one added there has to be added here.
    for (const char* name : {"InfoBull.Affiche", "AfficheAstuce", "frmAProposZUVKYB"})
        menus::unregisterEntryPoint(QString::fromLatin1(name));
    forms::setTooltipHider(nullptr);
    forms::setTooltipHooks({});
}

} // namespace tips
