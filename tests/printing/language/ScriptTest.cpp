/*
 * Checks how a layout script goes from raw text to a result or an error message. The first tests
 * call the text functions directly: preparation, cutting into statements and reading of origin
 * markers. The later ones run scripts through a LayoutLanguage and compare what a MessageRecorder
 * caught, so the wording, the title and the number of messages are all part of the expectation.
 * The last test runs a whole edition to see that a script error also ends the copies.
 */
#include "LanguageFixture.h"

#include "platform/runtime/Conversions.h"
#include "printing/language/ScriptText.h"

#include <gtest/gtest.h>

using namespace languagetest;

namespace {

TEST(ScriptTextTest, PreparationDropsLabelsRemarksAndBlanks)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Lines come in with CR LF and go out joined by a single CR, with none at the end. An
    // apostrophe opens a remark unless it stands inside a quoted text, which is why "l'été"
    // survives while ' l'hiver is cut. A tab becomes five blanks.
    const Case cases[] = {
        {"x = 1\r\nDebut:\r\ny = 2", "x = 1\ry = 2"},
        {"x = 1 ' remarque", "x = 1"},
        {"x = \"l'été\" ' l'hiver", "x = \"l'été\""},
        {"x = \"a\" & \"b\" ' c", "x = \"a\" & \"b\""},
        {"x\t= 1", "x     = 1"},
        {"\r\n \r\n  x = 1  \r\n\r\n", "x = 1"},
        {"' tout en remarque\r\ny = 2", "y = 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prepareText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ScriptTextTest, StatementsEndAtColonsOutsideTextsAndSkipTheOriginMarker)
{
    const QList<Statement> s = cutStatements(QStringLiteral("x = 1 : y = \"a:b\"\r\r<ORIGINE Devis>\rz = 3 :"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].text, QStringLiteral("x = 1"));
    EXPECT_EQ(s[1].text, QStringLiteral("y = \"a:b\""));
    EXPECT_EQ(s[1].line, 0);
    EXPECT_EQ(s[2].text, QStringLiteral("z = 3"));
    EXPECT_EQ(s[2].line, 3);
}

TEST(ScriptTextTest, TheOriginMarkerGivesItsName)
{
    // Blanks around the name are trimmed and those inside it stay. A marker behind an apostrophe,
    // or one without its closing ">", gives an empty name.
    EXPECT_EQ(RemplaceOrigine(QStringLiteral("<ORIGINE  Devis client >")), QStringLiteral("Devis client"));
    EXPECT_EQ(RemplaceOrigine(QStringLiteral("' <ORIGINE Devis>")), QString());
    EXPECT_EQ(RemplaceOrigine(QStringLiteral("x = 1 < 2")), QString());
    EXPECT_EQ(RemplaceOrigine(QStringLiteral("<ORIGINE Devis")), QString());
    // With two markers in the text, the name of the first is returned.
    EXPECT_EQ(TraiteLignesOrigine(QStringLiteral("x = 1\r<ORIGINE Facture>\r<ORIGINE Devis>")),
              QStringLiteral("Facture"));
}

TEST(ScriptTextTest, APreparedScriptRunsToItsLastStatement)
{
    LayoutLanguage language;
    // The raw text goes in with its remark, label and marker, so the run has to prepare it by
    // itself. The value of the run is that of its last statement, here x & "!".
    const Outcome o = evaluate(language, QStringLiteral("x = \"l'été\" ' remarque\r\nFin:\r\n<ORIGINE Devis>\r\nx & \"!\""));
    ASSERT_TRUE(o.ok) << o.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("l'été!"));
}

TEST(ScriptErrorsTest, AreToldWithTheStatementUnderTheTitleErreur)
{
    struct Case {
        const char* script;
        const char* text;
    };
    // Each text is the error, a fixed heading, then the failing statement alone: "x = 1 : CAR 300"
    // is reported as "CAR 300", without the statement before the colon.
    const Case cases[] = {
        {"GAUCHE", "Opérande manquante.\nProblème ligne :\n  GAUCHE"},
        {"x = 1 : CAR 300", "Fonction Car() : valeur de 0 à 255 uniquement.\nProblème ligne :\n  CAR 300"},
        {"2 × -3", "Opérande manquante.\nProblème ligne :\n  2 × -3"},   // the sign comes after the product
        {"ABS -5", "Opérande manquante.\nProblème ligne :\n  ABS -5"},   // the function takes the sign as operand
        {"50 % 2 +", "Opérande manquante.\nProblème ligne :\n  50 % 2 +"},
        {"FIN Rien", "Variable \"Rien\" non définie.\nProblème ligne :\n  FIN Rien"},
        {"x = 1 : FIN x", "La variable \"x\" n'est pas une liste de données.\nProblème ligne :\n  FIN x"},
        {"RAC (0 - 1)", "Argument ou appel de procédure incorrect\nProblème ligne :\n  RAC (0 - 1)"},
        {"\"a\" - 1", "Incompatibilité de type\nProblème ligne :\n  \"a\" - 1"},
        {"EVAL \"GAUCHE\" + 1", "Opérande manquante.\nProblème ligne :\n  GAUCHE"},   // told once, by the inner run
    };
    for (const Case& c : cases) {
        LayoutLanguage language;
        MessageRecorder recorder;
        // Starts from a valid 7, so the check below shows that a failed run clears the result
        // instead of leaving it untouched.
        QVariant result = 7;
        EXPECT_FALSE(language.ExecuteScriptEdition(QString::fromUtf8(c.script), result)) << c.script;
        EXPECT_FALSE(result.isValid()) << c.script;
        // Comparing whole lists also fails on a message shown twice, which matters for EVAL, where
        // an inner and an outer run both fail.
        EXPECT_EQ(recorder.texts, QStringList{QString::fromUtf8(c.text)}) << c.script;
        EXPECT_EQ(recorder.titles, QStringList{QStringLiteral("Erreur")}) << c.script;
    }
}

TEST(ScriptErrorsTest, TheRunStopsAtTheFailingStatement)
{
    LayoutLanguage language;
    // Set as a global so that its value can still be read once the run and its locals are gone.
    language.setGlobal(QStringLiteral("n"), 0);
    MessageRecorder recorder;
    QVariant result;
    EXPECT_FALSE(language.ExecuteScriptEdition(QStringLiteral("n = 1 : CAR 256 : n = 2"), result));
    QVariant n;
    language.ChercheObjetEdition(QStringLiteral("n"), n);
    // 1 means that the statement before the error took effect and the one after it did not run.
    // 256 is the first value above the range of CAR.
    EXPECT_EQ(n.toInt(), 1);
}

TEST(ScriptErrorsTest, ATextThatEvaluatesItselfStopsAtTheDeepestLevel)
{
    LayoutLanguage language;
    // The text held by A evaluates A again, so each run starts another one level deeper until the
    // limit is reached.
    language.setGlobal(QStringLiteral("A"), QStringLiteral("EVAL A"));
    MessageRecorder recorder;
    QVariant result;
    EXPECT_FALSE(language.ExecuteScriptEdition(QStringLiteral("EVAL A"), result));
    EXPECT_EQ(recorder.texts, QStringList{QStringLiteral("Espace pile insuffisant\nProblème ligne :\n  EVAL A")});
    // Back at 0, every level entered on the way down has been left, although the run ended in an
    // error.
    EXPECT_EQ(language.level(), 0);
}

TEST(ScriptErrorsTest, ACurrencyConversionNeedsFourOperands)
{
    LayoutLanguage language;
    MessageRecorder recorder;
    QVariant result;
    EXPECT_FALSE(language.ExecuteScriptEdition(QStringLiteral("CONVERSIONDEVISE 100 \"F\" \"E\""), result));
    EXPECT_EQ(recorder.texts, QStringList{QStringLiteral(
                                  "Problème dans les arguments passés en paramètres\nde la fonction ConversionDevise.")});
    // This error has its own title and does not quote the statement, unlike those tested above.
    EXPECT_EQ(recorder.titles, QStringList{QStringLiteral("Erreur de script")});

    QVariantList given;
    setCurrencyConverter([&given](const QVariantList& operands) {
        given = operands;
        return QVariant(15.24);
    });
    const Outcome o = evaluate(language, QStringLiteral("CONVERSIONDEVISE 100 \"01/01/2001\" \"F\" \"E\" 2"));
    // The converter holds a reference to the local list above, so it must be removed before this
    // test returns.
    setCurrencyConverter({});
    EXPECT_DOUBLE_EQ(o.value.toDouble(), 15.24);
    EXPECT_EQ(given, (QVariantList{100, QStringLiteral("01/01/2001"), QStringLiteral("F"), QStringLiteral("E"), 2}));
}

TEST(ScriptErrorsTest, EitherErrorStopsTheEdition)
{
    for (const char* script : {"GAUCHE", "CAR 300"}) {
        EditionTest t;
        t.edition.Exemplaires = 2;
        t.run(QString::fromUtf8(script));
        // Two copies are asked for, so an edition that went on after the error would show the
        // message again in the second.
        EXPECT_EQ(t.messages.texts.size(), 1) << script;
        EXPECT_EQ(t.form.codes.count(kCallCopyStart), 1) << script;   // no second copy
        EXPECT_FALSE(printEngine().running());
    }
}

} // namespace
