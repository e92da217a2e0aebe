/*
 * Checks how the survey language stores its variables: locals and globals in two tables, names
 * compared without regard to case, and flags telling which kind was read or changed. The tests
 * write through evaluated statements or the Metre_ calls, then look at the tables themselves. The
 * order of the locals matters, since a start index separates those of an enclosing survey from the
 * survey's own.
 */
#include "SurveyFixture.h"

using survey::SurveyValue;
using survey::SurveyVariables;

namespace {

using VariablesTest = SurveyLanguageTest;

TEST_F(VariablesTest, GlobalDeclarationMovesAnOwnLocalWithItsValue)
{
    evaluate("[a] = 7 : GLOBAL [a]");
    // The key is the upper-case form of the name, so [a] would be found under "[A]".
    for (const auto& local : language.variables().locals())
        EXPECT_NE(local.key, u8("[A]"));
    ASSERT_EQ(language.variables().globals().size(), 1u);
    EXPECT_EQ(language.variables().globals()[0].value, SurveyValue::number(7));

    // Declaring it again keeps the global and its value.
    evaluate("GLOBAL [a]");
    EXPECT_EQ(language.variables().globals().size(), 1u);
    EXPECT_EQ(variable("[a]"), SurveyValue::number(7));
    // "GLOBAL [a]" has the value of [a].
    EXPECT_EQ(evaluate("GLOBAL [a] [b]").value, SurveyValue::number(0));
    EXPECT_EQ(language.variables().globals().size(), 2u);
}

TEST_F(VariablesTest, OwnPartStartSeparatesTheEnclosingSurveysLocals)
{
    evaluate("[mur] = 3");
    // [mur] is the last local here, so the own part begins just after it.
    language.variables().setOwnPartStart(language.ptVariables() + 1);
    evaluate("[porte] = 2 : GLOBAL [mur] [porte]");

    // [porte] was this survey's own: it moved. [mur] stays a local of the
    // enclosing survey, and a global of 0 is declared beside it.
    language.variables().resetFlags();
    SurveyValue v;
    // The local 3 is found before the global 0 of the same name, which is why UseGlobal stays
    // down.
    EXPECT_TRUE(language.Metre_GetVariable(u8("[mur]"), v));
    EXPECT_EQ(v, SurveyValue::number(3));
    EXPECT_FALSE(language.UseGlobal());
    ASSERT_EQ(language.variables().globals().size(), 2u);
    EXPECT_EQ(language.variables().globals()[0].value, SurveyValue::number(0));
    EXPECT_EQ(language.variables().globals()[1].value, SurveyValue::number(2));

    evaluate("[fenetre] = 1");
    // [fenetre] was added behind the start index and goes; [mur] lies before it and stays.
    language.variables().dropOwnLocals();
    EXPECT_FALSE(language.Metre_GetVariable(u8("[fenetre]"), v));
    EXPECT_TRUE(language.Metre_GetVariable(u8("[mur]"), v));
}

TEST_F(VariablesTest, ReadingAGlobalSetsUseGlobalAndChangingItModifGlobal)
{
    language.Metre_SetGlobal(u8("[Hauteur]"), SurveyValue::number(2.5));
    // Clears whatever creating the global did to the flags, so the checks below concern the
    // evaluations alone.
    language.variables().resetFlags();
    EXPECT_EQ(evaluate("[hauteur] × 2").value, SurveyValue::number(5));
    EXPECT_TRUE(language.UseGlobal());
    EXPECT_FALSE(language.ModifGlobal());
    EXPECT_FALSE(language.ModifLocal());

    evaluate("[hauteur] = 2.5");
    EXPECT_FALSE(language.ModifGlobal()); // same value
    evaluate("[hauteur] = 3");
    EXPECT_TRUE(language.ModifGlobal());
    EXPECT_FALSE(language.ModifLocal());
}

TEST_F(VariablesTest, LocalsPastTheFiveHundredAndFirstAreLostSilently)
{
    // "PI" holds the first entry.
    for (int i = 1; i < SurveyVariables::kCapacity; ++i)
        language.Metre_SetVariable(u8("v%1").arg(i), SurveyValue::number(i));
    // "PI" at index 0 and v1 to v500 fill all 501 entries, so the last index is 500.
    EXPECT_EQ(language.ptVariables(), 500);

    const Evaluation e = evaluate("[perdu] = 5 : [perdu] + 1");
    // The assignment finds no free entry, so [perdu] reads as 0 and the sum is 0 + 1 = 1.
    EXPECT_EQ(e.value, SurveyValue::number(1));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(language.ptVariables(), 500);
    SurveyValue v;
    EXPECT_FALSE(language.Metre_GetVariable(u8("[perdu]"), v));
    // The existing ones are still written.
    evaluate("v500 = 1");
    EXPECT_EQ(variable("V500"), SurveyValue::number(1));
}

TEST_F(VariablesTest, FiveHundredAndSecondGlobalIsAnError)
{
    // Unlike the locals, the globals start empty, so all 501 entries are filled here and [encore]
    // would be the 502nd.
    for (int i = 0; i < SurveyVariables::kCapacity; ++i)
        language.Metre_SetGlobal(u8("g%1").arg(i));
    const Evaluation e = evaluate("GLOBAL [encore]");
    EXPECT_EQ(e.value.errorNumber(), 9);
    EXPECT_EQ(messages.texts, QStringList({u8("L'indice n'appartient pas à la sélection")}));
}

TEST_F(VariablesTest, GlobalsAreRemovedOneByOneOrAllAtOnce)
{
    language.Metre_SetGlobal(u8("[a]"), SurveyValue::number(1));
    language.Metre_SetGlobal(u8("[b]"), SurveyValue::number(2));
    language.Metre_SetGlobal(u8("[c]"), SurveyValue::number(3));
    language.Metre_KillGlobal(u8("[A]"));
    ASSERT_EQ(language.variables().globals().size(), 2u);
    // A removal does not keep the order: [c] moves from index 2 to 0, so an index held across
    // Metre_KillGlobal may point to another variable.
    EXPECT_EQ(language.variables().globals()[0].name, u8("[c]")); // the last takes its place
    language.Metre_RazGlobal();
    EXPECT_TRUE(language.variables().globals().empty());

    language.Metre_SetVariable(u8("  "), SurveyValue::number(1)); // a blank name does nothing
    QString name;
    SurveyValue value;
    // The call returns the index it was asked for, or -1 outside the table. Index 1 gives -1
    // below, which proves that the blank name added nothing.
    EXPECT_EQ(language.Metre_GetInfoVarLoc(0, name, value), 0);
    EXPECT_EQ(name, u8("PI"));
    EXPECT_EQ(language.Metre_GetInfoVarLoc(1, name, value), -1);
    EXPECT_EQ(language.Metre_GetInfoVarLoc(-1, name, value), -1);
}

} // namespace
