/*
 * Runs an edition whose only field throws a chosen runtime error on its first line, then looks at
 * what was printed and what the user was told. FailingLines does all the work in its constructor,
 * so the tests just read its page and the recorded messages. Errors 3021 and 3265 become question
 * marks and printing goes on, while 5 and 13 give a message and stop it.
 */
#include "DrawingFixture.h"
#include "platform/runtime/RuntimeError.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

// Two lines of one field; the list fails with `error` on the first.
struct FailingLines {
    DrawingTest t;
    FunctionList lines;
    // Shared by the loop that prints and the lambda that answers: row 0 throws, row 1 gives "Ligne
    // 1".
    int row = 0;

    // The lambda keeps this, and the language keeps the address of lines, so the object has to
    // stay where it was built.
    explicit FailingLines(int error)
    {
        lines.answer = [this, error](const QString&) -> QVariant {
            if (row == 0)
                throw runtime::RuntimeError(error, QStringLiteral("Erreur %1").arg(error));
            return QStringLiteral("Ligne %1").arg(row);
        };
        t.language.lists.insert(QStringLiteral("Lignes"), &lines);
        t.layout.blocks << block(QStringLiteral("Ligne"), 20);
        LayoutItem field = item(kItemObjectField, edges(10, 2, 200, 18));
        field.name = QStringLiteral("Lignes");
        field.expression = QStringLiteral("Libelle");
        t.layout.items << field;
        t.run([this](PrintEngine& e) {
            for (row = 0; row < 2; ++row)
                e.ImprimeBlocs(QStringLiteral("Ligne"));
        });
    }
};

} // namespace

TEST(ValueErrorsTest, AMissingRecordOrFieldPrintsQuestionMarksAndTheEditionGoesOn)
{
    for (int error : {3021, 3265}) {
        // Declared before FailingLines because the edition runs inside that constructor.
        MessageRecorder messages;
        FailingLines f(error);
        EXPECT_EQ(f.t.page().texts(), (QStringList{QStringLiteral("???"), QStringLiteral("Ligne 1")})) << error;
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_FALSE(ImpressionArretee());
    }
}

TEST(ValueErrorsTest, AnyOtherErrorIsToldAndStopsTheEdition)
{
    MessageRecorder messages;
    FailingLines f(5);
    // One message only, although the script still asks for the second line after the failure.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("ImprBlocDirect : 5 (Erreur 5)"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur"));
    // Nothing of the failed block nor after it is drawn.
    EXPECT_TRUE(f.t.page().texts().isEmpty());
}

TEST(ValueErrorsTest, ATypeMismatchShowsTheFormulaMessageAndStops)
{
    MessageRecorder messages;
    FailingLines f(13);
    ASSERT_EQ(messages.texts.size(), 1);
    // Only the opening sentence is compared, so the rest of the message may vary.
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Une erreur est survenue lors de l'exécution d'une formule.")));
    EXPECT_TRUE(f.t.page().texts().isEmpty());
}
