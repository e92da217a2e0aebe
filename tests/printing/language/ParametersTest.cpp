/*
 * Follows the values a script asks for in a FORM block, from their declaration to the printed
 * page. A scoped responder takes the place of the dialog and either answers or cancels; the values
 * then become globals, which the Recap block's formula sends to the recording form. Other tests
 * cover the runs that skip the dialog, the questions put to the calling form, and the conversion
 * of types and values.
 */
#include "PrintingFixture.h"

#include "core/messages/ModalSeam.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace languagetest;

namespace {

using Request = EditionParameterRequest;

class ParametersTest : public PrintingFixture {
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        // The product shows whether Mini arrived as a number: an answer of "250" has to print as
        // 500.
        addBlock(QStringLiteral("Recap"), QStringLiteral("_ Recap (Mini × 2) Ville Depuis"));
    }
    // After the caption, variable and type come the default and an extra text. The type may be a
    // word or a number, as in the third line.
    const QString script = QStringLiteral("FORM\r"
                                          "DEMANDER \"Montant minimum\" \"Mini\" \"Numérique\" 100 \"\"\r"
                                          "DEMANDER \"Ville\" \"Ville\" \"Texte\" \"Lyon\" \"\"\r"
                                          "DEMANDER \"Depuis\" \"Depuis\" 2 \"01/01/31\" \"\"\r"
                                          "FINFORM\r"
                                          "IMPRIMER Recap");
};

TEST_F(ParametersTest, ValidatingTheFormMakesGlobalsOfTheirTypes)
{
    QList<Request> asked;
    // The responder must live until print returns. Its values are matched to the DEMANDER lines by
    // position.
    modal::ScopedResponder<Request> answer([&](const Request& r) -> Request::Answer {
        asked << r;
        return QList<QVariant>{QStringLiteral("250"), QStringLiteral("Paris"), QDate(2031, 2, 3)};
    });
    print(script);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Saisie des paramètres d'édition"));
    ASSERT_EQ(asked[0].parameters.size(), 3);
    EXPECT_EQ(asked[0].parameters[0].caption, QStringLiteral("Montant minimum"));
    EXPECT_EQ(asked[0].parameters[0].defaultValue.toInt(), 100);
    EXPECT_EQ(asked[0].parameters[2].type, QStringLiteral("2"));
    EXPECT_EQ(form.printed, QStringList{QStringLiteral("RECAP:500:Paris:03/02/2031")});
}

TEST_F(ParametersTest, CancellingStopsTheEdition)
{
    // An empty answer stands for a cancelled dialog.
    modal::ScopedResponder<Request> answer([](const Request&) { return Request::Answer(); });
    print(script);
    EXPECT_TRUE(form.printed.isEmpty());
    EXPECT_TRUE(printEngine().ImpressionArretee());
}

TEST_F(ParametersTest, TheAnalysisAndTheTestPrintTakeTheDefaults)
{
    int shown = 0;
    modal::ScopedResponder<Request> answer([&](const Request&) {
        ++shown;
        return Request::Answer();
    });
    language.setAnalysis(true);
    print(script);
    // Analysis is switched off again so that the second run skips the dialog because of Essai
    // alone.
    language.setAnalysis(false);
    edition.Essai = true;
    layout.script = script;
    printEngine().loadDesignerLayout(layout);
    LanceEdition(edition);
    EXPECT_EQ(shown, 0);
    // The default of 100 gives 200, and the date prints just as the script wrote it.
    EXPECT_EQ(form.printed, (QStringList{"RECAP:200:Lyon:01/01/31", "RECAP:200:Lyon:01/01/31"}));
}

TEST_F(ParametersTest, AnUnderscoredNameAsksTheCallingFormForTypeDefaultAndExtra)
{
    QList<Request> asked;
    modal::ScopedResponder<Request> answer([&](const Request& r) -> Request::Answer {
        asked << r;
        return QList<QVariant>{QStringLiteral("x"), QStringLiteral("y")};
    });
    // The answer is cut at the semicolons into type, default and extra. The type loses its spaces,
    // the default keeps them, and the fourth part does not reach the extra.
    form.parameterAnswer = QStringLiteral(" NUM ; 5 ;##0;reste");
    print(QStringLiteral("FORM\r"
                         "DEMANDER \"Quantité\" \"_PQ\" \"Texte\" 1 \"\"\r"
                         "DEMANDER \"Code\" \"_CD\" \"Texte\" \"A\" \"\"\r"
                         "FINFORM"));
    // Both underscored names put their question to the form, and the name is passed without its
    // underscore.
    ASSERT_EQ(form.parameters.size(), 2);
    EXPECT_EQ(form.parameters[0], QVariantList{QStringLiteral("PQ")});
    ASSERT_EQ(asked.size(), 1);
    const FormParameter& p = asked[0].parameters[0];
    EXPECT_EQ(p.variable, QStringLiteral("PQ"));
    EXPECT_EQ(p.type, QStringLiteral("NUM"));
    EXPECT_EQ(p.defaultValue.toString(), QStringLiteral(" 5 "));
    EXPECT_EQ(p.extra, QStringLiteral("##0"));
}

TEST_F(ParametersTest, AskingOutsideAFormStopsTheEdition)
{
    MessageRecorder messages;
    // The IMPRIMER that follows must not run, since the error ends the edition.
    print(QStringLiteral("DEMANDER \"Ville\" \"Ville\" \"Texte\" \"Lyon\" \"\"\rIMPRIMER Recap"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("L'utilisation de l'instruction DEMANDER n'est possible "
                                                         "que\ndans la déclaration d'un bloc FORM - FINFORM.")});
    EXPECT_TRUE(form.printed.isEmpty());
}

TEST(ParametersTypesTest, WordsAndNumbers)
{
    struct Case {
        const char* type;
        int number;
    };
    // Case does not matter in the words; an unknown word, an empty type or the number 8 falls back
    // to 0.
    const Case cases[] = {{"Date", 2}, {"numérique", 1}, {"TEXTE", 0}, {"Multiligne", 3}, {"7", 7},
                          {"8", 0},    {"Liste", 0},     {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(parameterType(QString::fromUtf8(c.type)), c.number) << c.type;
    // A decimal comma is accepted, a text that is no number gives 0, and a number asked for as
    // text becomes "12".
    EXPECT_EQ(parameterValue({"", "", "Num", {}, ""}, QStringLiteral("12,5")), QVariant(12.5));
    EXPECT_EQ(parameterValue({"", "", "1", {}, ""}, QStringLiteral("douze")), QVariant(0.0));
    EXPECT_EQ(parameterValue({"", "", "Texte", {}, ""}, 12), QVariant(QStringLiteral("12")));
}

} // namespace
