/*
 * Sets the state of a form's buttons, either a few picked by key label or all of them along with
 * the form. Each picked button's tag carries its former state from the call that imposes a state
 * to the call that restores it, so the two go in pairs and the tag must not be used in between.
 */
#include "core/records/BoutonsFiche.h"

#include <QWidget>

#include "platform/ctl/StdBout.h"
#include "platform/runtime/Conversions.h"

namespace {
constexpr int kBlack = 0;
constexpr int kGrey = 12632256;
const QString kTrue = runtime::CStr(true);
const QString kFalse = runtime::CStr(false);
} // namespace

void InitialiseBoutonsFiche(QWidget* feuille, std::optional<bool> etat, const QStringList& touches)
{
    if (!feuille)
        return;
    const QList<ctl::StdBout*> buttons = feuille->findChildren<ctl::StdBout*>();
    for (const QString& key : touches) {
        for (ctl::StdBout* button : buttons) {
            if (!button->keyLabel().trimmed().toUpper().contains(key.trimmed().toUpper()))
                continue;
            if (etat) {
                button->setTag(runtime::CStr(button->isEnabled()));
                button->setEnabled(*etat);
            } else if (button->Tag() == kTrue || button->Tag() == kFalse) {
                // Any other tag was not written here: the button stays as it is.
                button->setEnabled(button->Tag() == kTrue);
            }
            break;
        }
    }
}

void ActiveFiche(QWidget* feuille, bool active)
{
    if (!feuille || feuille->isEnabled() == active)
        return;
    for (ctl::StdBout* button : feuille->findChildren<ctl::StdBout*>()) {
        // Enabled again, a button disabled on its own stays grey.
        const bool ownEnabled = !button->testAttribute(Qt::WA_ForceDisabled);
        // WA_ForceDisabled is set by a button's own setEnabled(false), whereas isEnabled() would
        // also be false merely because the form is disabled.
        const int color = active && ownEnabled ? kBlack : kGrey;
        if (button->ForeColor() != color) {
            button->setForeColor(color);
            button->repaint();
        }
    }
    feuille->setEnabled(active);
}
