/*
 * Follows a survey export from its bytes to the formula and quantity of a line. readZuv() gives a
 * header and elements, each with three quantities and a list of details; a detail holds a label
 * and six measures, N1 to N6, at n[0] to n[5]. detailScale() picks from those measures the power
 * of ten they are divided by, and buildFormula() writes the scaled measures out and settles the
 * quantity. The first tests decode raw records, the later ones build elements in memory.
 */
#include "ZuvFixture.h"

#include "documents/lineimport/ZuvFile.h"
#include "documents/lineimport/ZuvFormula.h"

#include <gtest/gtest.h>

using namespace lineimport;
using namespace zuvfixture;

namespace {

// A quantity left at 0 counts as not given, which sends buildFormula() on to the details.
ZuvElement elementOf(std::initializer_list<ZuvDetail> details, double q1 = 0, double q2 = 0, double q3 = 0)
{
    ZuvElement e;
    e.quantite1 = q1;
    e.quantite2 = q2;
    e.quantite3 = q3;
    e.details = details;
    return e;
}

ZuvDetail d(const QString& libelle, std::array<double, 6> n) { return {libelle, n}; }

const QString kTimes = QString(QChar(0xD7));

} // namespace

TEST(ZuvFileTest, ReadsHeaderElementsAndTheirDetails)
{
    QByteArray detailNul = detail(QStringLiteral("Porte"), {-1, 0, 0.9, 2.1});
    // Byte 10 lies in the blanks after the five letters of Porte, inside the 80-character label.
    detailNul[10] = '\0';
    // The third argument of element() is the number of detail records that follow it, here 2 and
    // then 0. The seven bytes of "tronque" are too few for another element and are dropped without
    // failing the file.
    const QByteArray bytes = header(QStringLiteral("Chantier Dupont"), QStringLiteral("Lot 2"), QStringLiteral("Cloisons"))
        + element(QStringLiteral("CLO72"), QStringLiteral("Cloison 72/48"), 2, 5.5, 0, 7)
        + detail(QStringLiteral("Mur A"), {2, 0, 3, 2.5, 0, 0}) + detailNul
        + element(QStringLiteral("PEINT"), QStringLiteral("Peinture"), 0) + QByteArray("tronque");
    const auto z = readZuv(bytes);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->header.label1, QStringLiteral("Chantier Dupont"));
    EXPECT_EQ(z->header.label2, QStringLiteral("Lot 2"));
    EXPECT_EQ(z->header.titre, QStringLiteral("Cloisons"));
    ASSERT_EQ(z->elements.size(), 2u);
    const ZuvElement& e = z->elements[0];
    EXPECT_EQ(e.code, QStringLiteral("CLO72"));
    EXPECT_EQ(e.designation, QStringLiteral("Cloison 72/48"));
    EXPECT_DOUBLE_EQ(e.quantite1, 5.5);
    EXPECT_DOUBLE_EQ(e.quantite3, 7);
    ASSERT_EQ(e.details.size(), 2u);
    EXPECT_EQ(e.details[0].libelle.trimmed(), QStringLiteral("Mur A"));
    EXPECT_DOUBLE_EQ(e.details[0].n[3], 2.5);
    EXPECT_EQ(e.details[1].libelle.trimmed(), QStringLiteral("Porte"));
    EXPECT_EQ(e.details[1].libelle.size(), 80) << "a NUL reads as a blank";
    EXPECT_DOUBLE_EQ(e.details[1].n[0], -1);
    EXPECT_TRUE(z->elements[1].details.empty());
}

TEST(ZuvFileTest, AFileShorterThanItsHeaderIsNoExport)
{
    // 329 bytes are refused, while a header with nothing after it is an export without elements.
    EXPECT_FALSE(readZuv(QByteArray(329, ' ')));
    const auto vide = readZuv(header(QString(), QString(), QStringLiteral("T")));
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->elements.empty());
}

TEST(ZuvFileTest, GroupLabelIsBothPartsOrTheFileName)
{
    EXPECT_EQ(zuvGroupLabel({QStringLiteral("Chantier"), QStringLiteral("Lot 2"), {}}, QStringLiteral("a.ZUV")),
              QStringLiteral("Chantier\tLot 2"));
    // One label is enough to keep the tab, so this group differs from one labelled by a file name,
    // which is used only when both are empty.
    EXPECT_EQ(zuvGroupLabel({QStringLiteral("Chantier"), QString(), {}}, QStringLiteral("a.ZUV")),
              QStringLiteral("Chantier\t"));
    EXPECT_EQ(zuvGroupLabel({}, QStringLiteral("releve.zuv")), QStringLiteral("releve"));
}

TEST(ZuvFileScaleTest, Limits)
{
    // A scale holds up to 1.1 times itself: 11 gives 10, 11.5 gives 100. Above 110000 the result
    // falls back to 1 until 900000, from which it is 1000000.
    const struct {
        double x;
        double s;
    } cases[] = {{0, 1},      {1.1, 1},         {1.2, 10},     {11, 10},          {11.5, 100},  {1100, 1000},
                 {11000, 10000}, {110000, 100000}, {110001, 1}, {500000, 1},     {899999, 1},  {900000, 1000000},
                 {5e7, 1000000}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scaleOf(c.x), c.s) << c.x;
}

TEST(ZuvFileScaleTest, ChosenFromTheDetailsMeasures)
{
    // A measure of 0 is an empty one. With neither N5 nor N6 there is no x to judge by and the
    // measures stay as they are, hence 1 for the second case.
    const struct {
        std::array<double, 6> n;
        double s;
    } cases[] = {
        {{2, 3, 0, 0, 4, 0}, 1},          // no N6, N3 and N4 empty: no x
        {{1, 0, 3, 2, 0, 0}, 1},          // no N5 nor N6: no x
        {{2, 500, 0, 0, 1, 1}, 1000},     // x = N5 × N2 × N1 / N6 = 1000
        {{1, 0, 2500, 0, 1000, 0}, 10},   // x = N3 × N1 / N5 = 2.5
        {{1, 0, 0, 50, 1, 0}, 100},       // x = N4 × N1 / N5
        {{1, 0, 3000, 2000, 1, 0}, 1000}, // x = N3 × N4 × N1 / N5 = 6e6: the square root of 1e6
        {{1, 0, 3, 3, 1, 0}, 10},         // x = 9 from an area: 10 is kept
        {{-1, 0, 0.5, 2, 1, 0}, 1},       // x = |-1| is 1
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(detailScale(d(QString(), c.n)), c.s) << c.n[0] << " " << c.n[2] << " " << c.n[3];
}

TEST(ZuvFileFormulaTest, AreasOpeningsAndTotals)
{
    // An opening has a negative N1. It is printed without its sign, and the closing "Total
    // ouvertures -=" carries the subtraction. In the first case 2 × 3 × 2.5 = 15 and 1 × 0.9 × 2.1
    // = 1.89, which leaves 13.11; openings alone give a negative quantity.
    const struct {
        const char* name;
        ZuvElement e;
        QString formule;
        double quantite;
    } cases[] = {
        {"an opening after walls closes them with a Total",
         elementOf({d(QStringLiteral("Mur  "), {2, 0, 3, 2.5, 0, 0}), d(QStringLiteral("Porte"), {-1, 0, 0.9, 2.1, 0, 0})}),
         QStringLiteral("Mur : 2") + kTimes + "3" + kTimes + "2.5\r\nTotal =\r\n\r\nPorte : 1" + kTimes + "0.9" + kTimes
             + "2.1\r\nTotal ouvertures -=",
         13.11},
        {"walls only end with Total",
         elementOf({d(QStringLiteral("Mur"), {1, 0, 4, 0, 0, 0}), d(QStringLiteral("Mur"), {1, 0, 0, 0, 0, 0})}),
         QStringLiteral("Mur : 1") + kTimes + "4\r\nMur : 1\r\nTotal =", 5},
        {"openings only",
         elementOf({d(QStringLiteral("Fenêtre"), {-2, 0, 1, 1.5, 0, 0})}),
         QStringLiteral("Fenêtre : 2") + kTimes + "1" + kTimes + "1.5\r\nTotal ouvertures -=", -3},
        {"a measure N2 multiplies N5",
         elementOf({d(QStringLiteral("Plinthe"), {3, 4, 0, 0, 2, 0})}),
         QStringLiteral("Plinthe : 3") + kTimes + "2" + kTimes + "4\r\nTotal =", 8},
        {"millimetres of an area become metres",
         elementOf({d(QStringLiteral("Dalle"), {1, 0, 3000, 2000, 1, 0})}),
         QStringLiteral("Dalle : 1") + kTimes + "3" + kTimes + "2\r\nTotal =", 6},
        {"quantity 3 comes first", elementOf({d(QStringLiteral("Mur"), {1, 0, 4, 0, 0, 0})}, 9, 8, 7),
         QStringLiteral("Mur : 1") + kTimes + "4\r\nTotal =", 7},
        {"then quantity 2", elementOf({d(QStringLiteral("Mur"), {1, 0, 4, 0, 0, 0})}, 9, 8, 0),
         QStringLiteral("Mur : 1") + kTimes + "4\r\nTotal =", 8},
        {"quantity 1 equal to the counts gives the second form",
         elementOf({d(QStringLiteral("Poteau"), {2, 0, 4, 0, 0, 0}), d(QStringLiteral("Poteau"), {3, 0, 0, 0, 0, 0})}, 5),
         QStringLiteral("Poteau = 2") + kTimes + "4 : 2\r\nPoteau = 3 : 3\r\nTotal =", 5},
        {"no measure and no quantity gives 1", elementOf({}), QString(), 1},
    };
    for (const auto& c : cases) {
        // Quantity 3 wins, then quantity 2, even where the measures give 4: 9, 8, 7 yields 7 and
        // 9, 8, 0 yields 8. A quantity 1 of 5 equals the counts 2 + 3, so the result is 5 and not
        // 2 × 4 + 3 = 11, and each line ends with its count. For Dalle the scale is 1000, so 3000
        // and 2000 are written as 3 and 2.
        const ZuvQuantity q = buildFormula(c.e);
        EXPECT_EQ(q.formule, c.formule) << c.name;
        // Sums such as 15 - 1.89 are not exact in binary, hence a tolerance in place of equality.
        EXPECT_NEAR(q.quantite, c.quantite, 1e-9) << c.name;
    }
}

TEST(ZuvFileFormulaTest, LabelsAreCutTo58Characters)
{
    // 70 letters go in; the separator has to follow the 58th directly, so the cut touches the
    // label and not the measures.
    const ZuvQuantity q = buildFormula(elementOf({d(QStringLiteral("L").repeated(70), {1, 0, 0, 0, 0, 0})}));
    EXPECT_TRUE(q.formule.startsWith(QStringLiteral("L").repeated(58) + QStringLiteral(" : 1")));
}
