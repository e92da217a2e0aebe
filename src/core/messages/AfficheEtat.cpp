/*
 * Keeps a non-owning pointer to the installed status panel and writes state texts to it, doing
 * nothing in server mode or without a panel.
 */
#include "core/messages/AfficheEtat.h"

#include "core/messages/ModalSeam.h"
#include "core/messages/StatusPanel.h"

namespace messages {

namespace {
StatusPanel* g_panel = nullptr;
}

void installStatusPanel(StatusPanel* panel) { g_panel = panel; }
StatusPanel* statusPanel() { return g_panel; }

} // namespace messages

void AfficheEtat(const QVariant& texte)
{
    using namespace messages;
    StatusPanel* panel = statusPanel();
    if (modal::serverMode() || !panel)
        return;
    const QString text = texte.toString();
    // An unchanged text returns before the colours are looked at, so long work can repeat it
    // without a repaint.
    if (panel->caption() == text)
        return;
    if (panel->backColor() != kPanelGrey)
        panel->setBackColor(kPanelGrey);
    if (panel->foreColor() != kBlack)
        panel->setForeColor(kBlack);
    if (panel->bold())
        panel->setBold(false);
    panel->setCaption(text);
    panel->repaintNow();
}
