#include "LanguageFixture.h"

#include "printing/language/Keywords.h"

#include <gtest/gtest.h>

using namespace languagetest;

// A text is read once and its parse kept: each run must still start from
// what the text says, under the keywords in force.
namespace {

TEST(ParsedScriptTest, ATextRunAgainGivesWhatItsOwnRunComputes)
{
    struct Case {
        const char* text;
        QList<QVariant> runs;   // the value of each run in turn, on one interpreter
    };
    const Case cases[] = {
        {"n = 2 + 3 × 4", {14, 14, 14}},
        {"GLOBAL k : k = k + 1 : k", {1, 2, 3}},
        {"GLOBAL t : SI t = 1 ALORS t = 2 SINON t = 1 : t", {1, 2, 1}},
        {"GLOBAL c : c = c + 1 : SI c > 1 ALORS\r  r = \"b\"\rSINON\r  r = \"a\"\rFINSI\rr", {"a", "b", "b"}},
        {"GLOBAL w : w = w & \"x\" : EVAL \"w\"", {"0x", "0xx", "0xxx"}},
    };
    for (const Case& c : cases) {
        LayoutLanguage language;
        for (qsizetype n = 0; n < c.runs.size(); ++n) {
            const Outcome o = evaluate(language, QString::fromUtf8(c.text));
            ASSERT_TRUE(o.ok) << c.text << ": " << o.messages.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(o.value.toString(), c.runs[n].toString()) << c.text << " run " << n + 1;
        }
    }
}

TEST(ParsedScriptTest, ChangeKeepsOneMemoryForEachPlaceAcrossRuns)
{
    LayoutLanguage language;
    QStringList seen;
    for (const char* value : {"1", "1", "1"})
        seen << evaluate(language, QStringLiteral("SI CHANGEMENT %1 ALORS \"o\" SINON SI CHANGEMENT %1 ALORS \"i\" SINON \"n\"")
                                       .arg(QString::fromLatin1(value)))
                    .value.toString();
    // The inner place first sees the value at the second run: news to it,
    // though not to the outer one.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("o"), QStringLiteral("i"), QStringLiteral("n")}));
}

TEST(ParsedScriptTest, OtherKeywordsReadTheSameTextAgain)
{
    LayoutLanguage language;
    const QString text = QStringLiteral("2 + 3 × 4");
    EXPECT_EQ(evaluate(language, text).value.toDouble(), 14);
    // The sum placed after the product outranks it.
    QString keywords = defaultKeywordText();
    keywords.replace(QStringLiteral(" + "), QStringLiteral(" "));
    keywords.replace(QStringLiteral(" × "), QStringLiteral(" × + "));
    language.MotsClesEdition(keywords);
    EXPECT_EQ(evaluate(language, text).value.toDouble(), 20);
    language.MotsClesEdition();
    EXPECT_EQ(evaluate(language, text).value.toDouble(), 14);
}

TEST(ParsedScriptTest, TextsBuiltWhileRunningPastTheStoreLimitLeaveTheRunningScriptWhole)
{
    LayoutLanguage language;
    const int runs = int(ParsedScripts::kMaxScripts) + 100;
    const Outcome o = evaluate(language, QStringLiteral("n = 0 : s = 0\r"
                                                        "FAIRE\r"
                                                        "  n = n + 1\r"
                                                        "  s = s + EVAL (\"\" & n & \" × 2\")\r"
                                                        "  SI n = %1 ALORS ARRETER\r"
                                                        "BOUCLER\r"
                                                        "s & \"/\" & n")
                                             .arg(runs));
    ASSERT_TRUE(o.ok) << o.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("%1/%2").arg(qint64(runs) * (runs + 1)).arg(runs));
}

} // namespace
