/*
 * Runs scripts with conditions and loops through the layout language and checks the text they
 * build up or the messages they give. Most scripts append a letter or a code to s at each point
 * they reach and end with s, so the result is a trace of the path taken. The condition tests need
 * only the language, while the loop tests walk customers in the company database. Errors are
 * compared whole, including the statement that the message quotes.
 */
#include "CompanyFixture.h"

#include <gtest/gtest.h>

using namespace languagetest;

namespace {

// Puts the messages on one line, so that a failed assertion shows why the script was refused.
QString joined(const Outcome& o)
{
    return o.messages.join(QLatin1Char('|'));
}

TEST(ControlConditionsTest, BlockAndOneLineFormsNest)
{
    // One-line conditions sit inside block ones and have no FINSI, so a skip must not count them
    // as open blocks. With x = 1 and y = 3 the path is a, then c from the one-line SINON, e from
    // the inner block, and ! from the last condition: "ace!". With x = 0 and y = 2 the outer SINON
    // gives g, then d.
    const QString script = QStringLiteral(
        "s = \"\"\r"
        "SI x = 1 ALORS\r"
        "  s = s & \"a\"\r"
        "  SI y = 2 ALORS s = s & \"b\" SINON s = s & \"c\"\r"
        "  SI y = 3 ALORS\r"
        "    s = s & \"e\"\r"
        "  SINON\r"
        "    SI y = 2 ALORS s = s & \"f\"\r"
        "  FINSI\r"
        "SINON\r"
        "  SI y = 2 ALORS\r"
        "    s = s & \"g\"\r"
        "  SINON\r"
        "    s = s & \"h\"\r"
        "  FINSI\r"
        "  s = s & \"d\"\r"
        "FINSI\r"
        "SI (x = 1) ET (y = 3) ALORS s = s & \"!\"\r"
        "s");
    struct Case {
        int x, y;
        const char* out;
    };
    const Case cases[] = {{1, 2, "abf"}, {1, 3, "ace!"}, {1, 4, "ac"}, {0, 2, "gd"}, {0, 4, "hd"}};
    for (const Case& c : cases) {
        // A fresh language for each case keeps the variables of one run out of the next.
        LayoutLanguage language;
        language.setGlobal(QStringLiteral("x"), c.x);
        language.setGlobal(QStringLiteral("y"), c.y);
        const Outcome o = evaluate(language, script);
        ASSERT_TRUE(o.ok) << joined(o).toStdString();
        EXPECT_EQ(o.value.toString(), QString::fromUtf8(c.out)) << c.x << " " << c.y;
    }
}

TEST(ControlConditionsTest, EqualAssignsOnceThenComparesAndTextConditionsAreRefused)
{
    LayoutLanguage language;
    // In the second statement the first sign assigns and the second compares, so y holds the truth
    // value of x = 5, not 5, and the condition on it takes the ALORS side.
    Outcome o = evaluate(language, QStringLiteral("x = 5\ry = x = 5\rSI y ALORS z = \"vrai\" SINON z = \"faux\"\rz"));
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("vrai"));

    // A text that is no number cannot serve as a condition; the message is followed by the
    // statement at fault.
    o = evaluate(language, QStringLiteral("SI \"abc\" ALORS z = 1"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.messages, QStringList{QStringLiteral("Incompatibilité de type\nProblème ligne :\n  SI \"abc\" ALORS z = 1")});
}

TEST(ControlConditionsTest, AMissingEndIsFoundOnlyWhenASkipRunsOut)
{
    LayoutLanguage language;
    // Run through: nothing is skipped, nothing is missed.
    Outcome o = evaluate(language, QStringLiteral("SI 1 ALORS\rx = 2\rx"));
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    EXPECT_EQ(o.value.toInt(), 2);

    // A false condition has to look ahead for SINON or FINSI, and here the script ends first. The
    // message names the SI that began the skip.
    o = evaluate(language, QStringLiteral("SI 0 ALORS\rx = 2"));
    EXPECT_EQ(o.messages, QStringList{QStringLiteral(
                              "Structure \"Si..Alors..Sinon..\" incorrecte.\nProblème ligne :\n  SI 0 ALORS")});
    // The condition holds, so its lines run until SINON is met. That starts a skip towards a FINSI
    // that does not exist, and the statement told is therefore SINON and not SI.
    o = evaluate(language, QStringLiteral("SI 1 ALORS\rx = 2\rSINON\rx = 3"));
    EXPECT_EQ(o.messages, QStringList{QStringLiteral(
                              "Structure \"Si..Alors..Sinon..\" incorrecte.\nProblème ligne :\n  SINON")});
}

class ControlLoopsTest : public CompanyTest {
protected:
    // Code order is also town order here, and the data has neighbours that share a town, an
    // initial or both. Bernard and Blanc share the B across two towns, and Petit and Perrin share
    // both P and Paris.
    void customers()
    {
        addCustomer(QStringLiteral("C1"), QStringLiteral("Martin"), QStringLiteral("Lyon"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("Bernard"), QStringLiteral("Lyon"));
        addCustomer(QStringLiteral("C3"), QStringLiteral("Blanc"), QStringLiteral("Nantes"));
        addCustomer(QStringLiteral("C4"), QStringLiteral("Petit"), QStringLiteral("Paris"));
        addCustomer(QStringLiteral("C5"), QStringLiteral("Perrin"), QStringLiteral("Paris"));
    }
};

TEST_F(ControlLoopsTest, ForEachWalksEveryRecordAndAnEmptyListRunsNone)
{
    const QString script = QStringLiteral("s = \"-\"\r"
                                          "POUR CHAQUE Clients\r"
                                          "  s = s & Clients.Code\r"
                                          "BOUCLER\r"
                                          "s & NOMBRE Clients");
    // The table is still empty, so the body is skipped: the result is the starting dash followed
    // by the count, 0.
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    Outcome o = run(script);
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("-0"));

    customers();
    // A new list takes the place of the global now that the table is filled. The final 5 in the
    // result is the count, not part of a code.
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    o = run(script);
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("-C1C2C3C4C55"));
}

TEST_F(ControlLoopsTest, ChangeIsTrueOnTheFirstRecordThenOnlyWhenTheValueChanges)
{
    customers();
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("Ville"));
    // The inner group starts again whenever the outer one changes.
    const Outcome o = run(QStringLiteral("s = \"\"\r"
                                         "POUR CHAQUE Clients\r"
                                         "  SI CHANGEMENT Clients.Ville ALORS s = s & \"|\" & Clients.Ville\r"
                                         "  SI CHANGEMENT (GAUCHE Clients.Nom 1) ALORS s = s & \"/\"\r"
                                         "  s = s & Clients.Code\r"
                                         "BOUCLER\r"
                                         "s"));
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    // Blanc (C3) has the same initial as Bernard before it, yet a slash appears because the town
    // has changed. Perrin (C5) differs from Petit in neither town nor initial, so C5 follows C4
    // directly.
    EXPECT_EQ(o.value.toString(), QStringLiteral("|Lyon/C1/C2|Nantes/C3|Paris/C4C5"));
}

TEST_F(ControlLoopsTest, StopEndsTheLoopItIsIn)
{
    customers();
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    // The inner loop has no other end than ARRETER at n = 2, so each customer adds its code and a
    // 2; the outer loop goes on after it. On C3 the stop comes from inside a block condition,
    // after the code was added, so C3 is in the result and C4 is not. The accented spelling is
    // accepted as well.
    Outcome o = run(QStringLiteral("s = \"\"\r"
                                   "POUR CHAQUE Clients\r"
                                   "  n = 0\r"
                                   "  FAIRE\r"
                                   "    n = n + 1\r"
                                   "    SI n = 2 ALORS ARRETER\r"
                                   "  BOUCLER\r"
                                   "  s = s & Clients.Code & n\r"
                                   "  SI Clients.Code = \"C3\" ALORS\r"
                                   "    ARRÊTER\r"
                                   "  FINSI\r"
                                   "BOUCLER\r"
                                   "s"));
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("C12C22C32"));
}

TEST_F(ControlLoopsTest, AnalysisRunsBothBranchesAndEachBodyOnce)
{
    customers();
    tableList(QStringLiteral("Clients"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    // In analysis the statements are gone through rather than obeyed. Both a and b appear though
    // the condition is false, only C1 of the five customers is visited, and the FAIRE loop, which
    // has no ARRETER and would otherwise not end, runs once.
    language.setAnalysis(true);
    const Outcome o = run(QStringLiteral("s = \"\"\r"
                                         "SI 0 ALORS\r"
                                         "  s = s & \"a\"\r"
                                         "SINON\r"
                                         "  s = s & \"b\"\r"
                                         "FINSI\r"
                                         "POUR CHAQUE Clients\r"
                                         "  s = s & Clients.Code\r"
                                         "BOUCLER\r"
                                         "FAIRE\r"
                                         "  s = s & \"f\"\r"
                                         "BOUCLER\r"
                                         "s"));
    ASSERT_TRUE(o.ok) << joined(o).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("abC1f"));
}

TEST_F(ControlLoopsTest, BadStructuresAreToldWithTheirStatement)
{
    // The list is left empty on purpose: with no record to walk, POUR CHAQUE must look for its
    // BOUCLER at once, and the row without one fails there.
    tableList(QStringLiteral("Vide"), QStringLiteral("Client"), QStringLiteral("PrimaryKey"));
    struct Case {
        const char* script;
        const char* text;
    };
    // The rows cover a BOUCLER with something after it, a BOUCLER and an ARRETER outside any loop,
    // a loop without its end, a name that is not defined, and a name that holds a number instead
    // of a list. The brackets around x are kept in the quoted statement but not in the variable's
    // name.
    const Case cases[] = {
        {"FAIRE\rx = 1\rBOUCLER x", "Structure \"Faire/Pour chaque...Boucler\" incorrecte.\nProblème ligne :\n  BOUCLER x"},
        {"BOUCLER", "Structure \"Faire/Pour chaque...Boucler\" incorrecte.\nProblème ligne :\n  BOUCLER"},
        {"ARRETER", "Structure \"Faire/Pour chaque...Boucler\" incorrecte.\nProblème ligne :\n  ARRETER"},
        {"POUR CHAQUE Vide\rx = 1",
         "Structure \"Faire/Pour chaque...Boucler\" incorrecte.\nProblème ligne :\n  POUR CHAQUE Vide"},
        {"POUR CHAQUE L\rBOUCLER", "Variable \"L\" non définie.\nProblème ligne :\n  POUR CHAQUE L"},
        {"x = 1\rPOUR CHAQUE [x]\rBOUCLER",
         "La variable \"x\" n'est pas une liste de données.\nProblème ligne :\n  POUR CHAQUE [x]"},
    };
    for (const Case& c : cases) {
        // The rows share one language, so a variable set by one is still there for the next. The
        // last row sets x itself and does not lean on the first.
        const Outcome o = run(QString::fromUtf8(c.script));
        EXPECT_FALSE(o.ok) << c.script;
        EXPECT_EQ(o.messages, QStringList{QString::fromUtf8(c.text)}) << c.script;
    }
}

} // namespace
