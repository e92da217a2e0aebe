/*
 * Checks the state and tooltip of the body's icons, which are computed from an IconContext alone,
 * without a window. The distributor's icon depends on its link and information, so it has a test
 * of its own.
 */
#include "documents/editor/BodyIcons.h"

#include <gtest/gtest.h>

#include <set>

using namespace body;

namespace {

TEST(BodyIconsTest, AReadOnlyDocumentGreysTheIconsThatChangeIt)
{
    IconContext c;
    c.readOnly = true;
    const auto s = iconStates(c);
    const std::set<int> greyed = {kIconSave, kIconCut, kIconPaste, kIconSection, kIconArticles,
                                  kIconWorks, kIconSubtotal, kIconSpelling};
    // The loop stops before the distributor's icon, which is hidden without a link. Comparing with
    // the set both ways also catches an icon greyed by mistake.
    for (int i = 0; i < kIconDistributor; ++i) {
        EXPECT_EQ(s[size_t(i)].greyed, greyed.count(i) == 1) << i;
        EXPECT_TRUE(s[size_t(i)].visible) << i;
    }
    const auto editable = iconStates(IconContext());
    for (int i = 0; i < kIconDistributor; ++i) {
        EXPECT_FALSE(editable[size_t(i)].greyed) << i;
    }
}

TEST(BodyIconsTest, TheDistributorIconFollowsTheLinkAndTheArticlesInformation)
{
    struct Case {
        const char* name;
        bool link;
        DistributorInfo info;
        IconState state;
        const char* tooltip;
    };
    // States read visible, then greyed. The address decides whether the icon can be used: a text
    // without one leaves it greyed and without a tooltip, while an address without text serves as
    // the tooltip itself. Spaces around the text are trimmed.
    const Case cases[] = {
        {"no link", false, {QStringLiteral("Stock"), QStringLiteral("http://d/1")}, {false, false}, ""},
        {"link, no information", true, {}, {true, true}, ""},
        {"link, text without address", true, {QStringLiteral("Stock"), QString()}, {true, true}, ""},
        {"link and information", true, {QStringLiteral(" Stock 48 h "), QStringLiteral("http://d/1")}, {true, false},
         "Stock 48 h"},
        {"an address only", true, {QString(), QStringLiteral("http://d/1")}, {true, false}, "http://d/1"},
    };
    for (const Case& c : cases) {
        IconContext x;
        x.distributorLink = c.link;
        x.distributor = c.info;
        // The icon's constant serves as the index into the returned states, so the two must stay
        // in step.
        EXPECT_EQ(iconStates(x)[kIconDistributor], c.state) << c.name;
        EXPECT_EQ(iconTooltip(kIconDistributor, x), QString::fromUtf8(c.tooltip)) << c.name;
    }
    EXPECT_EQ(iconTooltip(kIconPrint, IconContext()), QStringLiteral("Imprimer"));
    EXPECT_EQ(iconTooltip(kIconCloseBar, IconContext()), QStringLiteral("Fermer barre d'icônes"));
    EXPECT_EQ(iconTooltip(kIconDisplayMode, IconContext()), QStringLiteral("Mode d'affichage"));
}

} // namespace
