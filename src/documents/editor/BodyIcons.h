#pragma once

#include <QString>

#include <array>

namespace body {

// The icon bar of the body: sixteen icons, and the window icons at its end.
inline constexpr int kBodyIcons = 16;
inline constexpr int kWindowIcons = 3;
enum BodyIcon {
    kIconSave = 0,
    kIconPrint = 1,
    kIconRepaginate = 2,
    kIconCut = 3,
    kIconCopy = 4,
    kIconPaste = 5,
    kIconSection = 6,
    kIconArticles = 7,
    kIconWorks = 8,
    kIconSubtotal = 9,
    kIconSearch = 10,
    kIconSpelling = 11,
    kIconCalculator = 12,
    kIconDisplayMode = 13,
    kIconCloseBar = 14,
    kIconDistributor = 15,
};

// The distributor information of the current line's article.
struct DistributorInfo {
    QString info; // `InfoCSO`
    QString url;  // `URLCSO`
    bool available() const { return !url.trimmed().isEmpty(); }
};

struct IconContext {
    bool readOnly = false;
    // The company's distributor link is the electrical distributor's.
    bool distributorLink = false;
    DistributorInfo distributor;
};

struct IconState {
    bool visible = true;
    bool greyed = false;
    bool operator==(const IconState&) const = default;
};

// The icons that change the document, inert on a read-only one.
bool modifyingIcon(int index);
std::array<IconState, kBodyIcons> iconStates(const IconContext& contexte);
// The tooltip of an icon: the table's text, the distributor's information
// for icon 15 (its address when it gives no text).
QString iconTooltip(int index, const IconContext& contexte);

} // namespace body
