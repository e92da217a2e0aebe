#include "QtPrinters.h"
#include "lists/sql/ParamQueryValues.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// Ten units a character, so that widths read as lengths.
int tenEach(const QString& text)
{
    return int(text.size()) * 10;
}

TEST(ParamValuesTest, FieldWidthsFollowTheFormat)
{
    struct Case {
        int type;
        const char* format;
        int width;
    } const cases[] = {
        {0, "8;M;R;S", 85},                  // eight letters and the margin
        {1, "6.4;G;B", 65},                  // a decimal count reads as its whole part
        {0, "20;m", 130},                    // capped
        {2, "JMA", 95},                      // a date measures "01/01/80 "
        {4, "F", 95},                        // an account measures its pattern
        {4, "3", 95},                        // whatever the format says
        {3, "&Fourniture;&Oeuvre;#F", 115},   // the widest choice
        {0, "m", 0},                         // no width: the caller keeps its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcLargeur(c.type, QString::fromUtf8(c.format), tenEach), c.width) << c.format;
}

TEST(ParamValuesTest, TypedValuesAreCheckedAndConverted)
{
    EXPECT_EQ(parameterTypeError(8, QStringLiteral("Début"), QStringLiteral("abc")),
              QStringLiteral("!#Le paramètre \"Début\" doit être de type Date."));
    EXPECT_EQ(parameterTypeError(8, QStringLiteral("Début"), QString()),
              QStringLiteral("!#Le paramètre \"Début\" doit être de type Date."));
    EXPECT_EQ(parameterTypeError(4, QStringLiteral("N°"), QStringLiteral("12a")),
              QStringLiteral("!#Le paramètre \"N°\" doit être de type Numérique."));
    EXPECT_TRUE(parameterTypeError(4, QStringLiteral("N°"), QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(parameterTypeError(10, QStringLiteral("Nom"), QStringLiteral("abc")).isEmpty());
    EXPECT_EQ(parameterValue(8, QStringLiteral("31/12/99")), QVariant(QDate(1999, 12, 31)));
    EXPECT_EQ(parameterValue(7, QStringLiteral("12,5")), QVariant(12.5));
    EXPECT_EQ(parameterValue(10, QStringLiteral(" a ")), QVariant(QStringLiteral(" a ")));
}

TEST(ParamValuesTest, LastValuesAreKeptByNameWhateverTheCase)
{
    forgetParameterValues();
    keepParameterValue(QStringLiteral("DateDeb"), QStringLiteral("01/02/24"));
    EXPECT_EQ(lastParameterValue(QStringLiteral("DATEDEB")), QStringLiteral("01/02/24"));
    EXPECT_TRUE(lastParameterValue(QStringLiteral("DateFin")).isEmpty());
    forgetParameterValues();
    EXPECT_TRUE(lastParameterValue(QStringLiteral("DateDeb")).isEmpty());
}

} // namespace
