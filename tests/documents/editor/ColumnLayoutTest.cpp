#include "BodyFixture.h"

#include "core/settings/Parametres.h"
#include "documents/editor/ColumnLayout.h"

using namespace body;

namespace {

TEST(ColumnLayout, ReadsTheStandardLayoutAndWidensNarrowColumnsToTheirMinimum)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(kStandardLayout, kEstimateColumns, l));
    EXPECT_EQ(l.name, QStringLiteral("Standard"));
    QList<int> numbers;
    for (const DisplayedColumn& c : l.columns)
        numbers << c.numero;
    EXPECT_EQ(numbers, (QList<int>{2, 1, 3, 10, 14, 4, 15}));
    EXPECT_DOUBLE_EQ(l.columns[2].percent, 45.7405);

    layoutWidths(l, 600);
    int total = 0;
    for (const DisplayedColumn& c : l.columns)
        total += c.width;
    EXPECT_EQ(total, 600);
    EXPECT_EQ(l.columns[2].width, 274);
    EXPECT_EQ(l.columns[5].width, kMinColumnWidth) << "4.7 % of 600 is below the minimum";
}

TEST(ColumnLayout, TheLastColumnTakesWhatItLacksFromTheColumnsOnItsLeft)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("Serré;3; 3P0T60; 10P0T39; 15P0T1;"), kEstimateColumns, l));
    layoutWidths(l, 400);
    EXPECT_EQ(l.columns[2].width, kMinColumnWidth);
    EXPECT_EQ(l.columns[0].width, 240) << "the designation is not asked while its neighbour can give";
    EXPECT_EQ(l.columns[1].width, 400 - 240 - kMinColumnWidth);
}

TEST(ColumnLayout, DamagedTextsAreRefused)
{
    ColumnLayout l;
    for (const char* text : {"", "Nom", "Nom;2; 3P0T50;", "Nom;1; 30P0T100;", "Nom;1; 3X0T100;",
                             "Nom;2; 3P0T50; 3P0T50;", "Nom;19;"}) {
        EXPECT_FALSE(parseLayout(QString::fromUtf8(text), kEstimateColumns, l)) << text;
    }
    EXPECT_FALSE(parseLayout(QStringLiteral("Nom;1; 25P0T100;"), kEstimateColumns, l)) << "no progress on estimates";
    EXPECT_TRUE(parseLayout(QStringLiteral("Nom;1; 25P1T100;"), kInvoiceColumns, l));
    EXPECT_TRUE(l.columns[0].skipped);
}

TEST(ColumnLayout, EuroCalculationShowsTheEuroColumnsInPlaceOfTheFrancOnes)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("E;4; 10P0T25; 13P0T25; 15P0T25; 3P0T25;"), kEstimateColumns, l));
    swapCurrencyColumns(l);
    QList<int> numbers;
    for (const DisplayedColumn& c : l.columns)
        numbers << c.numero;
    EXPECT_EQ(numbers, (QList<int>{11, 12, 16, 3}));
}

class DefaultLayout : public BodyFixture {};

TEST_F(DefaultLayout, AMissingLayoutSaysSoAndFallsBackOnTheStandardOne)
{
    MessageRecorder messages;
    const QString section = stationSection();
    EcritParametre(section, QStringLiteral("Devis:Colonnage Défaut"), QStringLiteral("3"));
    const ColumnLayout l = readDefaultLayout(true, false, kEstimateColumns);
    EXPECT_EQ(l.name, QStringLiteral("Standard"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Ce colonnage n'existe pas ou n'est pas correct !\nApplication du colonnage standard ..."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Colonnage"));
    EXPECT_EQ(LitParametre(section, QStringLiteral("Devis:Colonnage Défaut")), QStringLiteral("0"));

    EcritParametre(section, QStringLiteral("Facture:Colonnage 0"), QStringLiteral("Mien;2; 3P0T50; 25P0T50;"));
    const ColumnLayout mine = readDefaultLayout(false, false, kInvoiceColumns);
    EXPECT_EQ(mine.name, QStringLiteral("Mien"));
    EXPECT_EQ(messages.texts.size(), 1);
}

} // namespace
