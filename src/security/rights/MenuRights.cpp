/*
 * Turns the rights catalogue into enabled or greyed menu entries and icons and hands them to the
 * installed view. AppliqueDroitsUtilisateur computes the states from the slots;
 * InscritListeOuverte changes the in-use counts and recomputes when one leaves or reaches zero.
 * The last computed states stay in a shared static, so icons can be put back after a modal window
 * without reading the rights again.
 */
#include "security/rights/MenuRights.h"

#include "core/errors/GereErreur.h"
#include "lists/views/SavedViews.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"

namespace security {

namespace {

MenuView*& view()
{
    static MenuView* v = nullptr;
    return v;
}

QList<MenuState>& applied()
{
    static QList<MenuState> states;
    return states;
}

void applyIcons(MenuView& v, const QList<MenuState>& states)
{
    for (const MenuState& s : states)
        if (s.icon >= 0)
            v.setIcon(s.icon, s.enabled, rightsState().imageLevel);
}

void applyStates()
{
    applied() = menuStates();
    MenuView* v = view();
    if (!v)
        return;
    v->resetIcons();
    v->applyEntries(applied());
    applyIcons(*v, applied());
}

} // namespace

// Dropping the view also empties the stored states, and InscritListeOuverte then stops recomputing
// until AppliqueDroitsUtilisateur runs again.
void setMenuView(MenuView* v)
{
    view() = v;
    if (!v)
        applied().clear();
}

MenuView* menuView()
{
    return view();
}

QList<MenuState> menuStates()
{
    QList<MenuState> states;
    for (int r = 1; r <= kRightCount; ++r) {
        const RightSlot& s = *rightSlot(r);
        if (s.menu.control.isEmpty() && s.menu.icon < 0)
            continue;
        states << MenuState{s.menu.control, s.menu.index, s.menu.icon, !s.denied && s.inUse == 0};
    }
    return states;
}

const QList<MenuState>& lastMenuStates()
{
    return applied();
}

void AppliqueDroitsUtilisateur()
{
    try {
        const bool administration = DroitAccorde(104);
        lists::setLayoutsLocked(!administration);
        if (MenuView* v = view())
            v->setAdministration(administration);
        applyStates();
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (IA)"));
    }
}

void InscritListeOuverte(const QString& key, bool modal, bool listWindow, bool opening)
{
    RightsState& st = rightsState();
    try {
        // A closing list gives back its work -2 here; this function does not register it on
        // opening.
        if (listWindow && !opening)
            TravailExclusifEnCours(-2);
        if (modal) {
            const int before = st.modalCount;
            // The floor of zero keeps an unpaired closing from making the count negative. Only the
            // first opening and the last closing touch the menu: with two stacked modal windows,
            // closing one goes from 2 to 1 and leaves it disabled.
            st.modalCount = qMax(0, st.modalCount + (opening ? 1 : -1));
            if (MenuView* v = view()) {
                if (before == 0 && st.modalCount > 0) {
                    v->setMainMenuEnabled(false);
                } else if (before > 0 && st.modalCount == 0) {
                    v->setMainMenuEnabled(true);
                    // Enabling the bar as a whole knows nothing of single rights, so the greyed
                    // icons are set again from the stored states.
                    applyIcons(*v, applied());
                }
            }
            return;
        }
        bool changed = false;
        for (int right : st.windows.value(key.toUpper())) {
            RightSlot* s = rightSlot(right);
            if (!s)
                continue;
            const int before = s->inUse;
            s->inUse = qMax(0, s->inUse + (opening ? 1 : -1));
            // Only a crossing of zero matters: a second window on the same right takes inUse from
            // 1 to 2 and the menu stays as it is.
            changed = changed || (before == 0) != (s->inUse == 0);
        }
        if (changed && !applied().isEmpty())
            applyStates();
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (ILDM)"));
    }
}

namespace {

void greyIcons(const QString& kept, bool menusToo)
{
    try {
        QList<int> icons;
        // The character's code is the icon index itself: QChar(3) keeps icon 3, whereas the digit
        // '3' would mean icon 51.
        for (QChar c : kept)
            icons << c.unicode();
        if (MenuView* v = view())
            v->greyIconsExcept(icons, menusToo);
    } catch (...) {
        GereErreur(QStringLiteral(" - Droits (DD)"));
    }
}

} // namespace

void DesactiveBoutonsMenu()
{
    greyIcons(QString(), true);
}

void DesactiveBoutonsMenu(const QString& kept)
{
    greyIcons(kept, false);
}

} // namespace security
