/*
 * Tests the survey window through its keys, buttons and visible fields. Most tests pass a survey
 * text to saisie(), act on the window in the steps, then check the returned validation flag, since
 * only a validated survey gives true. Zone 0 holds the formula lines, and the result columns
 * beside it show one cell for each line. Survey texts use CRLF between lines and NUL characters
 * between parts, while the zones show plain line feeds.
 */
#include "SurveyWindowFixture.h"

#include "estimate_tools/surveywindow/ResultColumn.h"
#include "estimate_tools/surveywindow/SurveyZone.h"
#include "estimate_tools/surveywindow/frmVariablesMetre.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"

#include <QLabel>
#include <QListWidget>

namespace {

// Worked through the tests below: the first line gives 10, the second multiplies it by 1.2 and
// gives 12.
const QString kLineSurvey = u8("10\r\n× 1.2");

// Stops at the shorter of `lines` and the cells present, so a column with too few cells gives a
// shorter list and a failed comparison, not an access out of range.
QStringList columnTexts(ResultColumn* column, int lines)
{
    QStringList texts;
    for (int i = 0; i < lines && i < column->cells().size(); ++i)
        texts << column->cells()[i].text;
    return texts;
}

TEST_F(SurveyWindowTest, ALineSurveyShowsItsResultsAndValidates)
{
    const bool validated = saisie(kLineSurvey, [this] {
        EXPECT_EQ(window->windowTitle(), u8("Métré"));
        // The CRLF of the survey text has become a single line feed in the zone; Formules() must
        // give the CRLF back.
        EXPECT_EQ(window->saisMult[0]->toPlainText(), u8("10\n× 1.2"));
        EXPECT_EQ(columnTexts(window->picRes[0], 2), (QStringList{"10,000", "12,000"}));
        EXPECT_EQ(window->picRes[0]->cells()[0].ink, surveyentry::Ink::Grey) << "taken over by the next line";
        EXPECT_EQ(window->lblRes[0]->text(), "12,00");
        EXPECT_TRUE(window->lblRes[0]->isVisible());
        EXPECT_FALSE(window->Sais[0]->isVisible()) << "no template fields for a document's survey";
        QTest::keyClick(window->saisMult[0], Qt::Key_F2);
        EXPECT_FALSE(window->isVisible());
    });
    EXPECT_TRUE(validated);
    // The survey comes back unchanged, followed by its empty parts. The NULs are appended as QChar
    // because u8() reads a C string and would stop at the first zero byte.
    EXPECT_EQ(window->Formules(), kLineSurvey + QChar(0) + QChar(0) + QChar(0));
    // One row for each line, joined by CRLF with none at the end. The two tabs stay even when
    // nothing stands in the later columns.
    EXPECT_EQ(window->Resultats(), u8("10,000\t\t\r\n12,000\t\t"));
    EXPECT_EQ(window->Qtt(), 12.0);
    EXPECT_TRUE(caller.isEnabled()) << "the caller comes back";

    // Shown again, the same object keeps its window: a general survey hides the figures.
    saisie(QStringLiteral("3"), [this] {
        // The title and the hidden total depend on the `general` flag of this call, so Saisie must
        // set them again each time and not keep those of the first showing.
        EXPECT_EQ(window->windowTitle(), u8("Métré général"));
        EXPECT_FALSE(window->lblRes[0]->isVisible());
        EXPECT_EQ(columnTexts(window->picRes[0], 1), QStringList{"3,000"});
    }, false, true);
}

TEST_F(SurveyWindowTest, TypedLinesAreComputedWhenTheCaretLeavesThem)
{
    const bool validated = saisie(QString(), [this] {
        SurveyZone* zone = window->saisMult[0];
        zone->setFocus();
        QTest::keyClicks(zone, QStringLiteral("10"));
        QTest::keyClick(zone, Qt::Key_Return);
        // Return moves the caret to a new line, and leaving the first one is what gets it
        // computed. No validation is needed for the result to appear.
        EXPECT_EQ(columnTexts(window->picRes[0], 1), QStringList{"10,000"});
        QTest::keyClicks(zone, QStringLiteral("20"));
        QTest::keyClick(zone, Qt::Key_Return);
        QTest::keyClicks(zone, QStringLiteral("="));
        QTest::keyClick(zone, Qt::Key_Return);
        // The "=" line totals the lines above it, 10 + 20 = 30, and puts the sum in the second
        // column on its own row, so the two rows before it are blank there.
        EXPECT_EQ(columnTexts(window->picRes[1], 3), (QStringList{"", "", "30,000"}));
        EXPECT_EQ(window->lblRes[1]->text(), "30,00");
        EXPECT_EQ(window->lblRes[0]->text(), "30,00");
        QTest::keyClick(zone, Qt::Key_Escape);
    });
    EXPECT_FALSE(validated) << "Esc quits without validating";
}

TEST_F(SurveyWindowTest, ALockedSurveyShowsItsResultsButTakesNoChange)
{
    const bool validated = saisie(kLineSurvey, [this] {
        EXPECT_EQ(window->windowTitle(), u8("Métré (verrouillé)"));
        EXPECT_EQ(columnTexts(window->picRes[0], 2), (QStringList{"10,000", "12,000"}));
        EXPECT_FALSE(window->Bouton[1]->isEnabled());
        EXPECT_FALSE(window->Bouton[2]->isEnabled());
        SurveyZone* zone = window->saisMult[0];
        zone->setFocus();
        QTest::keyClicks(zone, QStringLiteral("5"));
        EXPECT_EQ(zone->toPlainText(), u8("10\n× 1.2"));
        // F2 validates an open survey but must do nothing here. The window is therefore still up
        // when the steps end, and saisie() closes it with button 0, which gives false.
        QTest::keyClick(zone, Qt::Key_F2);
        EXPECT_TRUE(window->isVisible()) << "no validation";
    }, true);
    EXPECT_FALSE(validated);
}

TEST_F(SurveyWindowTest, StarGivesTimesOutsideQuotesAndF3FindsTheUnknowns)
{
    saisie(QString(), [this] {
        SurveyZone* zone = window->saisMult[0];
        zone->setFocus();
        QTest::keyClicks(zone, QStringLiteral("*2*3 & \"a*"));
        // Three stars, two outcomes: the first has nothing before it and stays, the second follows
        // the 2 and becomes ×, and the third comes after an opening quote and stays as typed.
        EXPECT_EQ(zone->toPlainText(), u8("*2×3 & \"a*"));

        // No "?": F3 leaves the caret where it is.
        const int caret = zone->textCursor().position();
        QTest::keyClick(zone, Qt::Key_F3);
        EXPECT_EQ(zone->textCursor().position(), caret);
        EXPECT_FALSE(zone->textCursor().hasSelection());

        // A "?" only before the caret: F3 goes round to it.
        zone->setZoneText(u8("? × 2\r\n3"));
        QTextCursor end = zone->textCursor();
        end.movePosition(QTextCursor::End);
        zone->setTextCursor(end);
        QTest::keyClick(zone, Qt::Key_F3);
        // The match is selected and not just reached, so the next key typed replaces the "?".
        EXPECT_EQ(zone->textCursor().selectedText(), "?");
        EXPECT_EQ(zone->textCursor().selectionStart(), 0);
    });
}

TEST_F(SurveyWindowTest, ANegativeQuantityIsRefusedAndTheWindowStays)
{
    // The second line turns the total negative. The window warns at once by showing it in red, but
    // the refusal comes only on validation.
    const bool validated = saisie(u8("10\r\n-="), [this] {
        EXPECT_EQ(window->lblRes[0]->palette().color(QPalette::WindowText), QColor(Qt::red));
        window->Bouton[1]->click();
        // The responder records messages as they are displayed, so the coded form has to go
        // through decoded() before the comparison.
        EXPECT_EQ(texts, QStringList{decoded(u8("!#Vous ne pouvez pas valider un métré@calculant une quantité négative !"))});
        EXPECT_EQ(titles, QStringList{u8("Métré")});
        EXPECT_TRUE(window->isVisible());
    });
    EXPECT_FALSE(validated);
}

TEST_F(SurveyWindowTest, TheVariablesWindowInsertsAChosenVariableAndNothingForAHeading)
{
    // Set on the engine before the window opens, so that it is listed as a global, whereas [L] is
    // declared by the survey text itself and is listed as a local.
    engine.language().Metre_SetGlobal(QStringLiteral("[Haut]"), survey::SurveyValue::number(3));
    saisie(u8("[L] = 4\r\n[L] × "), [this] {
        SurveyZone* zone = window->saisMult[0];
        zone->setFocus();
        QTextCursor end = zone->textCursor();
        end.movePosition(QTextCursor::End);
        zone->setTextCursor(end);

        QTest::keyClick(zone, Qt::Key_F7);
        auto* variables = shown<frmVariablesMetre>();
        ASSERT_TRUE(variables);
        EXPECT_EQ(variables->windowTitle(), u8("Variables déclarées"));
        QStringList lines;
        for (int i = 0; i < variables->Liste->count(); ++i)
            lines << variables->Liste->item(i)->text();
        // Stops the steps here if the list is too short, because lines[3] below would otherwise be
        // read out of range.
        ASSERT_GE(lines.size(), 6);
        // Each section starts with a heading and a rule of 15 macrons; each variable is its name,
        // a tab and its value. With one global, the second heading falls on row 3.
        EXPECT_EQ(lines.mid(0, 3), (QStringList{"Variables globales", QString(15, QChar(0x00AF)), u8("[Haut]\t3")}));
        EXPECT_EQ(lines[3], "Variables locales");
        EXPECT_TRUE(lines.contains(u8("[L]\t4")));
        // By character code P (0x50) would come before [ (0x5B), so this pins another order. If PI
        // were missing, indexOf would give -1 and the comparison would fail too.
        EXPECT_LT(lines.indexOf(u8("[L]\t4")), lines.indexOf(u8("PI\t3,1415926535"))) << "sorted";

        // The heading inserts nothing and closes the window.
        variables->Liste->setCurrentRow(3);
        QTest::keyClick(variables->Liste, Qt::Key_Return);
        EXPECT_FALSE(variables->isVisible());
        // The blank that ended the survey text is gone by now. The insertion further down shows
        // one blank before the variable and one after it.
        EXPECT_EQ(zone->toPlainText(), u8("[L] = 4\n[L] ×"));
        EXPECT_TRUE(window->isEnabled());

        QTest::keyClick(zone, Qt::Key_F7);
        // Looked up again because the first window has closed; shown() returns visible windows
        // only.
        variables = shown<frmVariablesMetre>();
        ASSERT_TRUE(variables);
        const QList<QListWidgetItem*> haut = variables->Liste->findItems(u8("[Haut]\t3"), Qt::MatchExactly);
        ASSERT_EQ(haut.size(), 1);
        variables->Liste->setCurrentItem(haut[0]);
        variables->Bouton[1]->click();
        EXPECT_EQ(zone->toPlainText(), u8("[L] = 4\n[L] × [Haut] "));
    });
}

TEST_F(SurveyWindowTest, TheSavedDisplayModeShowsTheExtraZones)
{
    struct Case {
        const char* saved;
        bool unitPrice;
        bool designation;
    };
    // The saved mode adds up two choices: 1 shows the designation, 2 the unit price, 3 both. The
    // empty value comes right after "3" on the same window, so zones shown by one call must be
    // hidden by the next.
    const Case cases[] = {{"3", true, true}, {"", false, false}, {"1", false, true}, {"2", true, false}};
    for (const Case& c : cases) {
        EcritParametre(QStringLiteral("Poste : 01"), u8("Métré:Affichage"), QString::fromLatin1(c.saved));
        // The three parts fill zones 0 to 2 in order: formula "2", unit price "5", designation
        // "Mur".
        saisie(QStringLiteral("2") + QChar(0) + QStringLiteral("5") + QChar(0) + QStringLiteral("Mur"), [&] {
            EXPECT_EQ(window->saisMult[1]->isVisible(), c.unitPrice) << c.saved;
            EXPECT_EQ(window->LblResPU->isVisible(), c.unitPrice) << c.saved;
            EXPECT_EQ(window->saisMult[2]->isVisible(), c.designation) << c.saved;
            // A line survey may not change them: they are greyed.
            EXPECT_FALSE(window->saisMult[1]->isEnabled());
            EXPECT_FALSE(window->saisMult[2]->isEnabled());
        });
    }
}

TEST_F(SurveyWindowTest, F4PutsAChosenTemplateInPlaceOfTheSurvey)
{
    // The template's formula is stored in the layout that Formules() returns, with the NULs that
    // end its parts.
    addTemplate(QStringLiteral("MUR"), QStringLiteral("Mur"), u8("2\r\n× 3") + QChar(0) + QChar(0) + QChar(0));
    saisie(QStringLiteral("1"), [this] {
        QTest::keyClick(window->saisMult[0], Qt::Key_F4);
        auto* list = shown<lists::frmZUVListe>(QStringLiteral("METDF"));
        ASSERT_TRUE(list);
        goTo(list, QStringLiteral("MUR"));
        QTest::keyClick(list->page(), Qt::Key_Return);
        // The template replaces the "1" and is computed at once: 2, then 2 × 3 = 6, with no key
        // typed in the zone.
        EXPECT_EQ(window->saisMult[0]->toPlainText(), u8("2\n× 3"));
        EXPECT_EQ(columnTexts(window->picRes[0], 2), (QStringList{"2,000", "6,000"}));
        EXPECT_EQ(window->lblRes[0]->text(), "6,00");
    });
}

TEST_F(SurveyWindowTest, TextsFitAtEveryScale)
{
    // The window is built with no survey engine, since only its texts are checked. The title joins
    // the general and the locked forms, which makes it the longest title used in these tests.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmMetre"), [] {
        auto* f = new frmMetre;
        f->setWindowTitle(u8("Métré général (verrouillé)"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
