/*
 * Drives the body's side forms through its function keys: F5 and F11 reach hooks that only record
 * the call, while F8 and Ctrl+F8 open a real survey window. The body waits on that window, so a
 * test arms its handler with onceShown before pressing the key and checks `ran` afterwards.
 * Results are read from the document in memory and, once Valide has been called, from the
 * DevisLigne table too.
 */
#include "SideFormsFixture.h"

#include "documents/editor/LineTypes.h"
#include "estimate_tools/surveywindow/SurveyZone.h"
#include "estimate_tools/surveywindow/WindowSurvey.h"
#include "estimate_tools/surveywindow/frmMetre.h"

using namespace body;

namespace {

// Lines of the estimate: 1 section, 2 supply, 3 work, 4 its text, 5 and 6
// components, 7 a sub-work's component, 8 subtotal, 9 section, 10 free
// line, 11 its text, 12 equipment.
class SideFormsRefusalTest : public SideFormsTest {
protected:
    void SetUp() override
    {
        SideFormsTest::SetUp();
        // Each hook notes its name and the line current at the moment of the call, such as "infos
        // 2", so a test sees both that the form was asked for and for which line.
        windowHooks().lineInformation = [this](frmDFCorps* w) { opened << QStringLiteral("infos %1").arg(w->screen().currentLine()); };
        windowHooks().importForm = [this](frmDFCorps* w) { opened << QStringLiteral("import %1").arg(w->screen().currentLine()); };
    }
    QStringList opened;
};

TEST_F(SideFormsRefusalTest, F5AndF11AreRefusedWhereTheyMeanNothingAndOpenTheirFormElsewhere)
{
    ASSERT_TRUE(openBody());
    texts.clear();
    // The messages are kept in raw form, with their "i#" prefix and "@" marks, and go through
    // decoded before being compared with the recorded text.
    const struct {
        int ligne;
        Qt::Key key;
        const char* message; // nullptr: the form opens
        const char* title;
    } cases[] = {
        {8, Qt::Key_F5, "i#Les informations ne concernent@pas les sous-totaux.", "Infos"},
        {2, Qt::Key_F5, nullptr, nullptr},
        {1, Qt::Key_F5, nullptr, nullptr},
        {5, Qt::Key_F11, "i#L'import n'est pas autorisé@à l'intérieur d'un ouvrage.", "Import"},
        {7, Qt::Key_F11, "i#L'import n'est pas autorisé@à l'intérieur d'un ouvrage.", "Import"},
        {4, Qt::Key_F11, "i#L'import n'est pas autorisé@à l'intérieur d'un libellé.", "Import"},
        {11, Qt::Key_F11, "i#L'import n'est pas autorisé@à l'intérieur d'un libellé.", "Import"},
        {3, Qt::Key_F11, nullptr, nullptr},
        {8, Qt::Key_F11, nullptr, nullptr},
    };
    // The cases do not depend on their order: the records are emptied each time and goTo starts
    // again from the first line.
    for (const auto& c : cases) {
        texts.clear();
        titles.clear();
        opened.clear();
        goTo(c.ligne, kDesignationColumn);
        press(c.key);
        if (c.message) {
            EXPECT_EQ(texts, QStringList{decoded(QString::fromUtf8(c.message))}) << c.ligne;
            EXPECT_EQ(titles, QStringList{QString::fromUtf8(c.title)}) << c.ligne;
            EXPECT_TRUE(opened.isEmpty()) << c.ligne;
        } else {
            EXPECT_TRUE(texts.isEmpty()) << c.ligne << texts.join(u'|').toStdString();
            const QString form = c.key == Qt::Key_F5 ? QStringLiteral("infos") : QStringLiteral("import");
            EXPECT_EQ(opened, QStringList{form + QStringLiteral(" %1").arg(c.ligne)});
        }
    }
    // A refusal is told by a message and never by a beep, which is the answer kept for a key whose
    // hook is null.
    EXPECT_EQ(win::beepCount(), 0);
}

TEST_F(SideFormsRefusalTest, WithoutTheirFormsF5AndF11Beep)
{
    // Undoes the two hooks set by SetUp. Each key then gives one beep, hence the count of two.
    windowHooks().lineInformation = nullptr;
    windowHooks().importForm = nullptr;
    ASSERT_TRUE(openBody());
    goTo(2, kDesignationColumn);
    press(Qt::Key_F5);
    press(Qt::Key_F11);
    EXPECT_EQ(win::beepCount(), 2);
}

TEST_F(SideFormsTest, ALineHandedBackBySideFormIsRecomputedWithItsSectionAndDrawn)
{
    ASSERT_TRUE(openBody());
    // Column 14 holds the quantity, which is why the current cell must read "4,00" at the end.
    goTo(2, 14);
    // The price is copied before the change, because at() returns a reference into the store and
    // would show the new value afterwards.
    const double section = at(1).Prix.Pv;
    // A copy of the line is edited, as a side form would do; the store only changes when
    // MajBlocExterne takes the copy back.
    LigneDocument changee = at(2);
    changee.Qte = 4;
    changee.NumBuf = 99; // the line keeps its own identity
    corps->MajBlocExterne(2, changee, false, true);
    EXPECT_DOUBLE_EQ(at(2).Qte, 4);
    EXPECT_EQ(at(2).NumBuf, 2);
    // The quantity goes from 3 to 4 at 12.5 each, so the section gains exactly 12.5.
    EXPECT_DOUBLE_EQ(at(1).Prix.Pv, section + (4 - 3) * 12.5) << "the section follows its line";
    EXPECT_EQ(corps->Cellule->text(), QStringLiteral("4,00")) << "the row is drawn again";
    EXPECT_TRUE(corps->document().modified());

    // The flag is still set by the first call, so it is lowered here; otherwise the second call,
    // which hands back no line, could not be told apart.
    corps->document().setModified(false);
    corps->MajBlocExterne(2, std::nullopt, false, true);
    EXPECT_FALSE(corps->document().modified()) << "nothing was changed";
}

class SideFormsSurveyTest : public SideFormsTest {
protected:
    SideFormsSurveyTest() : SideFormsTest({"MetreType"}) {}
    void SetUp() override
    {
        SideFormsTest::SetUp();
        // The hook is a factory: each call builds a new survey and passes its ownership to the
        // caller.
        windowHooks().newSurvey = [] { return std::make_unique<WindowSurvey>(); };
    }
    // Types a survey into the first zone and validates it with F2.
    static void typeSurvey(frmMetre* m, const QString& survey)
    {
        SurveyZone* zone = m->saisMult[0];
        zone->setFocus();
        // Selecting everything makes the typed text replace what the zone held instead of being
        // added to it.
        zone->selectAll();
        QTest::keyClicks(zone, survey);
        QTest::keyClick(zone, Qt::Key_Return);
        QTest::keyClick(zone, Qt::Key_F2);
    }
};

TEST_F(SideFormsSurveyTest, F8SurveysTheLineAndItsResultBecomesTheQuantity)
{
    ASSERT_TRUE(openBody());
    goTo(2, kDesignationColumn);
    const double section = at(1).Prix.Pv;
    bool ran = false;
    onceShown<frmMetre>([](frmMetre* m) {
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Métré"));
        EXPECT_EQ(m->NomParent(), QStringLiteral("CORPSDEVCLI"));
        typeSurvey(m, QStringLiteral("12"));
    }, &ran);
    press(Qt::Key_F8);
    ASSERT_TRUE(ran);
    EXPECT_DOUBLE_EQ(at(2).Qte, 12);
    // Only the start of the formula and of the result is compared, since both texts may go on
    // after the value typed.
    EXPECT_TRUE(at(2).FormuleMetre.startsWith(QStringLiteral("12")));
    EXPECT_TRUE(at(2).ResultatMetre.startsWith(QStringLiteral("12,000")));
    // The surveyed 12 replaces the quantity of 3, so the section gains 9 × 12.5 = 112.5.
    EXPECT_DOUBLE_EQ(at(1).Prix.Pv, section + (12 - 3) * 12.5) << "the section follows its line";
    EXPECT_TRUE(corps->document().modified());

    // Saving is what carries the survey to the table; the stored formula must then equal the whole
    // text held in memory.
    corps->Valide(false);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Qte"), 2).toDouble(), 12);
    EXPECT_EQ(stored(QStringLiteral("FormuleMetre"), 2), at(2).FormuleMetre);
}

TEST_F(SideFormsSurveyTest, F8IsRefusedOnASubtotalAndALeftSurveyChangesNothing)
{
    ASSERT_TRUE(openBody());
    texts.clear();
    titles.clear();
    goTo(8, kDesignationColumn);
    press(Qt::Key_F8);
    EXPECT_EQ(texts, QStringList{decoded(QStringLiteral("i#Les métrés ne concernent@pas les sous-totaux."))});
    EXPECT_EQ(titles.value(0), QStringLiteral("Métré"));

    goTo(2, kDesignationColumn);
    bool ran = false;
    onceShown<frmMetre>([](frmMetre* m) {
        // The 7 is typed but Escape leaves without the F2 that validates, so the quantity stays at
        // 3 and the formula stays empty.
        QTest::keyClicks(m->saisMult[0], QStringLiteral("7"));
        QTest::keyClick(m->saisMult[0], Qt::Key_Escape);
    }, &ran);
    press(Qt::Key_F8);
    ASSERT_TRUE(ran);
    EXPECT_DOUBLE_EQ(at(2).Qte, 3);
    EXPECT_TRUE(at(2).FormuleMetre.isEmpty());
    // This also shows that walking from line to line and opening a survey do not by themselves
    // mark the document as modified.
    EXPECT_FALSE(corps->document().modified());
}

TEST_F(SideFormsSurveyTest, CtrlF8KeepsTheDocumentsSurveyOnLineZero)
{
    ASSERT_TRUE(openBody());
    bool ran = false;
    onceShown<frmMetre>([](frmMetre* m) {
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Métré général"));
        typeSurvey(m, QStringLiteral("4"));
    }, &ran);
    press(Qt::Key_F8, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(corps->document().surveyFormula().startsWith(QStringLiteral("4")));
    EXPECT_TRUE(corps->document().modified());
    corps->Valide(false);
    // Body lines are numbered from 1, which leaves row 0 of DevisLigne free to hold the survey of
    // the document as a whole.
    EXPECT_EQ(stored(QStringLiteral("FormuleMetre"), 0), corps->document().surveyFormula());
}

} // namespace
