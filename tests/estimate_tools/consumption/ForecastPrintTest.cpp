/*
 * Plays the part of the print engine against ForecastPrintAnswers and checks its replies. A
 * request goes through answer, with a word for a named value or a number for a heading field.
 * CODEDEVIS moves on to the next estimate that has rows; FINFICHIER then tells whether its rows
 * are used up, and PASSERAUSUIVANT steps to the next one. The position lives in the answers
 * object, so the order of requests matters, and a copy start goes back to the first estimate.
 */
#include "estimate_tools/consumption/ForecastPrint.h"
#include "platform/dao/Database.h"
#include "printing/engine/EditionCaller.h"

#include "ForecastFixture.h"
#include "support/MessageRecorder.h"

using namespace consumption;
using namespace printing;

namespace {

class ForecastPrintTest : public ForecastTest {
protected:
    // D1 adds up to 30 for CIMENT, 4 for the free line and 24 for BRIQUE, whose two lines merge
    // into 2 × 5 + 2 × 1 = 12 units at 2 each. D3 merges into a quantity of 0, for which no
    // average can be divided out.
    void SetUp() override
    {
        ForecastTest::SetUp();
        // D1: CIMENT of its own supplier, BRIQUE (main supplier TERRE) twice
        // in a work of a subcontracted section, one free line; VIDE gives
        // no row once its variant is left out; D3: BRIQUE +2 and -2.
        estimate(QStringLiteral("D1"),
                 {supplied(article("CIMENT", 3, 10), "LAFARGE"), article("", 1, 4, 0, QLatin1Char(' ')),
                  section(1, "Gros oeuvre"), work(2, "Mur"), article("BRIQUE", 5, 2, 1), article("BRIQUE", 1, 2, 1)});
        estimate(QStringLiteral("VIDE"), {variant(article("BRIQUE", 5, 2))});
        estimate(QStringLiteral("D3"), {article("BRIQUE", 2, 2), article("BRIQUE", -2, 2)});
    }

    QVariant ask(ForecastPrintAnswers& a, const char* demande)
    {
        return a.answer(kCallValue, {QString::fromLatin1(demande)});
    }
    QVariant field(ForecastPrintAnswers& a, int numero) { return a.answer(kCallHeading, {numero}); }

    // Walks the rows of the current estimate as a layout does, giving the
    // heading `numero` of each row.
    QStringList walk(ForecastPrintAnswers& a, int numero)
    {
        QStringList out;
        // The guard stops after 50 rows, so a step that fails to advance gives a wrong list and
        // not an endless loop.
        for (int guard = 0; ask(a, "FINFICHIER") == QStringLiteral("N") && guard < 50; ++guard) {
            out << field(a, numero).toString();
            ask(a, "PASSERAUSUIVANT");
        }
        return out;
    }

    ForecastOptions byAnalysis(char analyse)
    {
        ForecastOptions o;
        o.analyse = QLatin1Char(analyse);
        return o;
    }
};

TEST_F(ForecastPrintTest, EstimatesRowsAndTotalsInTheEnginesOrder)
{
    MessageRecorder messages;
    ForecastPrintAnswers a(*base, QStringLiteral("TempPrev01"), ForecastOptions(),
                           {QStringLiteral("D1"), QStringLiteral("VIDE"), QStringLiteral("D3")},
                           QStringLiteral("Madame, Monsieur,"));
    a.answer(kCallEditionStart, {});
    // Both copies must give identical replies, which fails if the position or the totals survive
    // the copy start.
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        a.answer(kCallCopyStart, {});
        EXPECT_EQ(ask(a, "CODEDEVIS"), QStringLiteral("D1"));
        EXPECT_EQ(ask(a, "RUPTUREFORM"), QStringLiteral("G"));
        EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("N"));
        // The free line first, by code.
        EXPECT_EQ(field(a, 2), QString());
        EXPECT_EQ(ask(a, "TYPE"), QStringLiteral(" "));
        ask(a, "PASSERAUSUIVANT");
        EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("N"));
        EXPECT_EQ(ask(a, "CODE"), QStringLiteral("BRIQUE"));
        // Fields 1 to 9 in order: type, code, label, total cost, quantity, supplier, unit, average
        // cost and the text given to the constructor. The average is 24 / 12 = 2.
        const QVariant expected[] = {QStringLiteral("F"), QStringLiteral("BRIQUE"), QStringLiteral("Article BRIQUE"),
                                     24.0, 12.0, QStringLiteral("TERRE"), QStringLiteral("u"), 2.0,
                                     QStringLiteral("Madame, Monsieur,")};
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(field(a, n).toString(), expected[n - 1].toString()) << n;
        EXPECT_EQ(ask(a, "NUMTRANCHE"), QString()); // not selected by the global analysis
        ask(a, "PASSERAUSUIVANT");
        EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("N"));
        ask(a, "PASSERAUSUIVANT");
        EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("O"));
        EXPECT_DOUBLE_EQ(field(a, 10).toDouble(), 4 + 24 + 30);
        EXPECT_DOUBLE_EQ(field(a, 10).toDouble(), 0); // given once, then reset
        // Unlike field 10, this total is not cleared by the two reads above.
        EXPECT_DOUBLE_EQ(field(a, 11).toDouble(), 58);
        // The empty estimate is passed over; the cancelling lines average 0.
        EXPECT_EQ(ask(a, "CODEDEVIS"), QStringLiteral("D3"));
        EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("N"));
        EXPECT_DOUBLE_EQ(field(a, 11).toDouble(), 0); // totals start again with each estimate
        EXPECT_DOUBLE_EQ(field(a, 5).toDouble(), 0);
        EXPECT_DOUBLE_EQ(field(a, 8).toDouble(), 0);
        ask(a, "PASSERAUSUIVANT");
        EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("O"));
        EXPECT_EQ(ask(a, "CODEDEVIS"), QStringLiteral("_VIDE"));
        // Asked again to show that the end mark stays and the list does not start over.
        EXPECT_EQ(ask(a, "CODEDEVIS"), QStringLiteral("_VIDE"));
        EXPECT_EQ(ask(a, "AUTRE"), QString());
    }
    a.answer(kCallEditionEnd, {});
    EXPECT_TRUE(a.dataFound());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ForecastPrintTest, NoRowsTellsTheUserAtTheEnd)
{
    MessageRecorder messages;
    // D1 has no labour line and NONE does not exist, so neither estimate gives a row, although D1
    // does have article lines.
    ForecastOptions o;
    o.fournitures = false;
    o.mainOeuvre = true;
    ForecastPrintAnswers a(*base, QStringLiteral("TempPrev01"), o, {QStringLiteral("D1"), QStringLiteral("NONE")});
    a.answer(kCallEditionStart, {});
    a.answer(kCallCopyStart, {});
    EXPECT_EQ(ask(a, "CODEDEVIS"), QStringLiteral("_VIDE"));
    EXPECT_EQ(ask(a, "FINFICHIER"), QStringLiteral("O"));
    a.answer(kCallEditionEnd, {});
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Aucune donnée ne correspond\naux critères spécifiés.")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Information")});
}

TEST_F(ForecastPrintTest, GroupHeadingsByAnalysis)
{
    // INCONNU stays without a Fournisseur record, so its row shares the heading of the row with no
    // supplier.
    add(QStringLiteral("Fournisseur"), {{"Code", "LAFARGE"}, {"Nom", "Ciments Lafarge"}});
    estimate(QStringLiteral("D2"), {supplied(article("CIMENT", 1, 10), "INCONNU"), article("CIMENT", 1, 10),
                                    section(1, "Gros oeuvre"), work(2, "Mur"), article("BRIQUE", 5, 2, 1),
                                    section(1, "Second oeuvre", 1, "02"), supplied(article("CIMENT", 1, 10), "LAFARGE")});
    struct Case {
        char analyse;
        QStringList headings;
    };
    // One heading per row, in query order. With 'T' the first two rows come before any section and
    // have none; with 'O' only lines at work level 1 are selected, which leaves the BRIQUE row.
    const Case cases[] = {
        {'G', {QString(), QString(), QString(), QString()}},
        // By supplier: none, then INCONNU, LAFARGE, TERRE.
        {'F', {QStringLiteral("Fournisseurs divers"), QStringLiteral("Fournisseurs divers"),
               QStringLiteral("Ciments Lafarge"), QStringLiteral("Terres cuites du Midi")}},
        {'T', {QString(), QString(), QStringLiteral("Gros oeuvre"), QStringLiteral("Second oeuvre")}},
        {'O', {QStringLiteral("Mur")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analyse);
        ForecastPrintAnswers a(*base, QStringLiteral("TempPrev01"), byAnalysis(c.analyse), {QStringLiteral("D2")});
        a.answer(kCallCopyStart, {});
        // Has to precede walk, since it selects the estimate whose rows are walked.
        ASSERT_EQ(ask(a, "CODEDEVIS"), QStringLiteral("D2"));
        EXPECT_EQ(walk(a, 12), c.headings);
    }
}

TEST_F(ForecastPrintTest, OnePagePerGroupOnlyWhenTheFieldShows)
{
    for (const char analyse : {'G', 'F'}) {
        ForecastOptions o = byAnalysis(analyse);
        o.unParPage = true;
        ForecastPrintAnswers a(*base, QStringLiteral("TempPrev01"), o, {QStringLiteral("D1")});
        // Asked before any start call or estimate, so the reply rests on the options alone:
        // unParPage is set in both cases and only the analysis differs.
        EXPECT_EQ(ask(a, "1PAGE").toBool(), analyse == 'F');
    }
}

} // namespace
