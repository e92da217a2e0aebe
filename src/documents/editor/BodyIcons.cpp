/*
 * Works out how the icon bar shows itself from an IconContext alone: which icons are visible or
 * greyed, and which tooltip each one has. No state is kept, so a change of line or of read-only
 * mode shows only when the functions are called again.
 */
#include "documents/editor/BodyIcons.h"

namespace body {

namespace {

const char* const kTooltips[kBodyIcons] = {
    "Enregistrer", "Imprimer",           "Repaginer",   "Couper",     "Copier",        "Coller",
    "Insérer Tranche", "Articles",       "Ouvrages",    "Insérer Sous-total", "Rechercher", "Orthographe",
    "Calculatrice", "Mode d'affichage", "Fermer barre d'icônes", "",
};

} // namespace

bool modifyingIcon(int index)
{
    switch (index) {
    case kIconSave:
    case kIconCut:
    case kIconPaste:
    case kIconSection:
    case kIconArticles:
    case kIconWorks:
    case kIconSubtotal:
    case kIconSpelling:
        return true;
    default:
        return false;
    }
}

std::array<IconState, kBodyIcons> iconStates(const IconContext& c)
{
    std::array<IconState, kBodyIcons> s{};
    for (int i = 0; i < kBodyIcons; ++i)
        s[size_t(i)].greyed = c.readOnly && modifyingIcon(i);
    // Replaces what the loop set for this icon: the link decides whether it shows and the
    // article's address whether it is greyed, whatever the read-only state.
    s[kIconDistributor] = {c.distributorLink, !c.distributor.available()};
    return s;
}

QString iconTooltip(int index, const IconContext& c)
{
    if (index == kIconDistributor) {
        // Availability is judged on the address alone, so an information text without an address
        // gives no tooltip.
        if (!c.distributorLink || !c.distributor.available())
            return QString();
        const QString info = c.distributor.info.trimmed();
        return info.isEmpty() ? c.distributor.url.trimmed() : info;
    }
    if (index < 0 || index >= kBodyIcons)
        return QString();
    return QString::fromUtf8(kTooltips[index]);
}

} // namespace body
