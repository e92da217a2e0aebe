/*
 * Checks how a body cell is to look, without drawing anything. A line goes through ValeursCellules
 * to get its values, then paintCell combines these with the column, the settings and the paint
 * context into a CellPaint of text, colours, insets, fill and symbols. The fixture keeps one
 * context that points to its own settings, so a test changes a setting or a context field and
 * simply paints again.
 */
#include "documents/editor/BodyColumns.h"
#include "documents/editor/CellPaint.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

class CellPaintTest : public ::testing::Test {
protected:
    // The context holds a pointer to the fixture's settings, not a copy. That is why setting
    // symboles halfway through a test takes effect at the next paint.
    CellPaintTest() : columns(bodyColumns({true, false, false, QStringLiteral("&0 - Aucun;#F")}))
    {
        ctx.settings = &settings;
    }

    // Takes the column number as users of the columns know it, counted from 1, whereas the vector
    // starts at 0. The values are computed anew at each call, so a line may be changed between two
    // paints.
    CellPaint paint(const LigneDocument& l, int numero, bool first = false, int width = 100)
    {
        return paintCell(l, ValeursCellules(l, ctx.cells), columns[size_t(numero - 1)], ctx, first, width);
    }

    static LigneDocument line(QChar type, int nivOuv = 0)
    {
        LigneDocument l;
        l.Type = type;
        l.NivOuv = quint8(nivOuv);
        l.Libelle = QStringLiteral("Texte");
        return l;
    }

    BodySettings settings;
    PaintContext ctx;
    std::vector<ColumnDescription> columns;
};

// The first level does not step in, so the indent is (level - 1) times half the width: level 2 in
// a column of 120 gives 60, level 1 gives 0.
TEST_F(CellPaintTest, SectionsAreFilledAndStepInByHalfAColumnPerLevelInTheFirstColumnOnly)
{
    LigneDocument t = line(kSection);
    t.NivTr = 2;
    EXPECT_EQ(paint(t, 3, true, 120).fill, CellFill::Section);
    EXPECT_EQ(paint(t, 3, true, 120).fillIndent, 60);
    EXPECT_EQ(paint(t, 10, false, 120).fillIndent, 0);
    t.NivTr = 1;
    EXPECT_EQ(paint(t, 3, true, 120).fillIndent, 0);
    EXPECT_EQ(paint(t, 3).textColour, settings.couleurLignes);

    const CellPaint s = paint(line(kSubtotal), 3);
    EXPECT_EQ(s.fill, CellFill::None);
    EXPECT_TRUE(s.subtotalRule);
}

// A sub-work sits at level 2 but is painted like a level 1 component, since its own line is a
// component of the outer work. In the same way the work's line, although at level 1, is painted
// like an ordinary line.
TEST_F(CellPaintTest, WorkComponentsTakeTheirColoursAndIndents)
{
    struct Case {
        QChar type;
        int nivOuv;
        qint64 colour;
        int indent;
    } cases[] = {
        {kWork, 1, settings.couleurLignes, 0},
        {kWorkText, 1, settings.couleurLignes, 0},
        {u'F', 1, settings.couleurComposantes, kComponentIndent},
        {kSubWork, 2, settings.couleurComposantes, kComponentIndent},
        {kSubWorkText, 2, settings.couleurComposantes, kComponentIndent},
        {u'M', 2, settings.couleurSousComposantes, kSubComponentIndent},
        {kText, 2, settings.couleurSousComposantes, kSubComponentIndent},
        {u'F', 0, settings.couleurLignes, 0},
    };
    for (const Case& c : cases) {
        const CellPaint p = paint(line(c.type, c.nivOuv), kDesignationColumn);
        EXPECT_EQ(p.textColour, c.colour) << QString(c.type).toStdString() << c.nivOuv;
        EXPECT_EQ(p.leftInset, c.indent) << QString(c.type).toStdString() << c.nivOuv;
        EXPECT_EQ(paint(line(c.type, c.nivOuv), 10).leftInset, 0) << "only the designation steps in";
    }
}

// The dry cost is 10 and the cost price 12. Pv 9.99 is below 10 and turns red; PvNet 11 is above
// 10 and does not, but the margin in column 17 does, as (11 - 12) / 11 is negative.
TEST_F(CellPaintTest, PricesBelowTheirCostAreRed)
{
    LigneDocument l = line(u'F');
    l.Qte = 1;
    l.Prix.Deb = 10;
    l.Prix.Pr = 12;
    l.Prix.Pv = 9.99;
    l.Prix.PvNet = 11;
    // Sale price under the dry cost: 10, 11; net price above it but under
    // the cost price: only the margin.
    for (int n : {10, 11})
        EXPECT_EQ(paint(l, n).textColour, kRed) << n;
    for (int n : {12, 13, 15, 16})
        EXPECT_NE(paint(l, n).textColour, kRed) << n;
    EXPECT_EQ(paint(l, 17).textColour, kRed);
    l.Prix.PvNet = 9.999; // rounds to the dry cost: not below it
    EXPECT_NE(paint(l, 15).textColour, kRed);
    l.Prix.PvNet = 9.5;
    EXPECT_EQ(paint(l, 15).textColour, kRed);
}

// The right inset grows as decimals disappear. From three decimals to two it goes from 6 to 12;
// with none it is 27, which fits three missing digits of 6 and 3 more for the comma. 12.75 is
// rounded to 13 in that case.
TEST_F(CellPaintTest, TheQuantityIsShownWithTheCompanyDecimalsAndShiftedToLineUpItsComma)
{
    LigneDocument l = line(u'F');
    l.Qte = 12.75;
    for (auto [dec, text, inset] : {std::tuple{2, "12,75", 12}, std::tuple{3, "12,750", 6}, std::tuple{0, "13", 27}}) {
        ctx.quantityDecimals = dec;
        const CellPaint p = paint(l, 14);
        EXPECT_EQ(p.text, QString::fromUtf8(text)) << dec;
        EXPECT_EQ(p.rightInset, inset) << dec;
        EXPECT_TRUE(p.alignRight);
    }
    l.Qte = 0;
    EXPECT_EQ(paint(l, 14).text, QString()) << "a blank cell shows nothing";
}

TEST_F(CellPaintTest, SelectionFlagsPageRulesAndSymbols)
{
    LigneDocument l = line(kSection);
    // The line is also a section, so this shows that the selection takes precedence over the
    // section fill.
    setSelectionne(l, true);
    CellPaint p = paint(l, 3);
    EXPECT_EQ(p.fill, CellFill::Selection);
    EXPECT_EQ(p.textColour, settings.couleurTexteSelection);

    l = line(u'F');
    l.Drapeaux.NonEdit = true;
    // Both flags are set on purpose: "not printed" takes precedence, and "not included" only shows
    // once NonEdit is cleared.
    l.Drapeaux.Variante = true;
    EXPECT_EQ(paint(l, 3).style, TextStyle::NotPrinted);
    l.Drapeaux.NonEdit = false;
    EXPECT_EQ(paint(l, 3).style, TextStyle::NotIncluded);

    l.Drapeaux.SautPage = true;
    EXPECT_EQ(paint(l, 3).pageRule, PageRule::Solid);
    l.Drapeaux.SautPage = false;
    // Paints with a page rule requested by the caller instead of by the line. SautPage has to be
    // cleared first, because a break set on the line gives the solid rule.
    const auto rule = [&](bool confirmed) {
        return paintCell(l, ValeursCellules(l, ctx.cells), columns[2], ctx, false, 100, true, confirmed);
    };
    EXPECT_EQ(rule(false).pageRule, PageRule::Dotted);
    EXPECT_EQ(rule(false).ruleColour, settings.couleurComposantes) << "unconfirmed pagination";
    EXPECT_EQ(rule(true).ruleColour, settings.couleurSautPage);

    LigneDocument work = line(kWork, 1);
    work.Drapeaux.SautLigne = true;
    EXPECT_EQ(paint(work, 3).connector, Connector::None) << "symbols are off";
    settings.symboles = true;
    EXPECT_EQ(paint(work, 3).connector, Connector::Tree);
    EXPECT_TRUE(paint(work, 3).lineBreakSymbol);
    EXPECT_EQ(paint(work, 10).connector, Connector::None);
    EXPECT_EQ(paint(line(kWorkText, 1), 3).connector, Connector::TreeContinued);
    // In this mode the work's text line loses its connector, and components get a vertical rule
    // instead of the tree.
    ctx.displayMode = 2;
    EXPECT_EQ(paint(line(kWorkText, 1), 3).connector, Connector::None);
    EXPECT_EQ(paint(line(u'F', 2), 3).connector, Connector::VerticalRule);
}

TEST_F(CellPaintTest, ProgressIsBlankWithoutAnOriginalQuantityOrPrice)
{
    LigneDocument l = line(u'F');
    l.Avt = 50;
    EXPECT_EQ(paint(l, kProgressColumn).text, QString());
    // The original quantity is enough by itself; no original price is set here.
    l.QteOrig = 2;
    EXPECT_EQ(paint(l, kProgressColumn).text, QStringLiteral("50,00"));
}

} // namespace
