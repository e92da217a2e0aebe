/*
 * Checks what the print dialog decides without showing a window: which layouts it lists, which one
 * it selects, when its default box is ticked and which answers it keeps. An opening means load and
 * then InitListe; validate or cancel ends it. The default comes from the view when one is set,
 * otherwise from the workstation's setting in the company settings file. The state object lives
 * through several openings, so earlier answers show in later ones. A last test covers the progress
 * text, which needs no database.
 */
#include "LayoutFixture.h"

#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionProgress.h"
#include "printing/layoutchoice/PrintDialogState.h"

#include <QFile>

using namespace printing;

namespace {

class PrintDialogStateTest : public LayoutFixture {
protected:
    // An opening of the dialog for the type.
    void open(int numParam = 0, const QString& type = QStringLiteral("DEVIS"))
    {
        state.load();
        state.InitListe(db.get(), type, numParam);
    }
    // Gives the layout number rather than the line index, and -1 when no line is selected.
    int selectedNumber() const
    {
        return state.selectedLine() < 0 ? -1 : state.lines()[state.selectedLine()].number;
    }
    // One object for the whole test: answers given at one opening are still there at the next,
    // which the validation tests depend on.
    PrintDialogState state;
};

} // namespace

TEST_F(PrintDialogStateTest, LayoutsOfTheTypeInNumberOrderWhateverTheCaseOfTheirType)
{
    // Numbers below ten get a leading blank. DEVIR and DEVISX must be absent: one sorts just
    // before the type and the other starts with the same letters.
    const QList<LayoutLine> expected{{2, QStringLiteral(" 2. Devis simple")},
                                     {3, QStringLiteral(" 3. Devis chiffré")},
                                     {5, QStringLiteral(" 5. Devis détaillé")}};
    EXPECT_EQ(layoutLines(db.get(), QStringLiteral("DEVIS")), expected);
    EXPECT_EQ(layoutLines(db.get(), QStringLiteral("devis")), expected);
    EXPECT_TRUE(layoutLines(db.get(), QStringLiteral("FACTURE")).isEmpty());
    // An empty type or no database gives an empty list, like a type without layouts.
    EXPECT_TRUE(layoutLines(db.get(), QString()).isEmpty());
    EXPECT_TRUE(layoutLines(nullptr, QStringLiteral("DEVIS")).isEmpty());
}

TEST_F(PrintDialogStateTest, TheDefaultLayoutIsSelectedAndShownTicked)
{
    struct Case {
        const char* saved;      // the workstation's setting, null for none
        int proposed;
        int selected;
        bool ticked;
    };
    const Case cases[] = {
        {nullptr, 0, 2, true},    // no setting: the lowest layout
        {"5", 0, 5, true},
        {"5", 3, 3, false},       // a proposed layout wins over the default
        {"5", -1, 5, true},       // no layout has a number below 1
        {"0", 0, 2, true},
        {"9", 0, -1, false},      // a default that is gone selects nothing
        {nullptr, 7, -1, false},
    };
    for (const Case& c : cases) {
        if (c.saved)
            EcritParametreDossier(QStringLiteral("Poste : 01"), QStringLiteral("ParamDéfaut_DEVIS"), QString::fromLatin1(c.saved));
        else
            EffaceParametreDossier(QStringLiteral("Poste : 01"), QStringLiteral("ParamDéfaut_DEVIS"));
        // The setting must be in place before this call, because the selection is worked out while
        // the dialog opens.
        open(c.proposed);
        EXPECT_EQ(selectedNumber(), c.selected) << (c.saved ? c.saved : "none") << " " << c.proposed;
        EXPECT_EQ(state.defaultTicked(), c.ticked) << (c.saved ? c.saved : "none") << " " << c.proposed;
    }
}

TEST_F(PrintDialogStateTest, TickingKeepsTheWorkstationsDefaultAndUntickingForgetsIt)
{
    open();
    state.selectLine(2);
    EXPECT_FALSE(state.defaultTicked());
    state.setDefaultTicked(true);
    EXPECT_EQ(savedDefault(), QStringLiteral("5"));
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the raw file to fix the section, the key with its accent in UTF-8 and the line ending
    // as they are stored.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("[Poste : 01]\nParamDéfaut_DEVIS=5")));
    file.close();

    // Another line shows the box as the new default says.
    state.selectLine(0);
    EXPECT_FALSE(state.defaultTicked());
    state.selectLine(2);
    EXPECT_TRUE(state.defaultTicked());

    state.setDefaultTicked(false);
    // Unticking removes the key instead of writing 0, so the next opening selects the lowest
    // layout again, 2.
    EXPECT_EQ(savedDefault(), QStringLiteral("none"));
    EXPECT_FALSE(state.defaultTicked());
    open();
    EXPECT_EQ(selectedNumber(), 2);
}

TEST_F(PrintDialogStateTest, AViewKeepsItsOwnDefaultAndTheSettingsAreLeftAlone)
{
    EcritParametreDossier(QStringLiteral("Poste : 01"), QStringLiteral("ParamDéfaut_DEVIS"), 2);
    FakeView view(3);
    // Set before the opening and kept through load, since the selection then comes from the view:
    // 3, not the 2 of the settings.
    state.RcsVue = &view;
    open();
    EXPECT_EQ(selectedNumber(), 3);
    EXPECT_TRUE(state.defaultTicked());
    state.selectLine(2);
    state.setDefaultTicked(true);
    EXPECT_EQ(view.number, 5);
    state.setDefaultTicked(false);
    // A view has no key to remove, so 0 stands for no default.
    EXPECT_EQ(view.number, 0);
    EXPECT_EQ(savedDefault(), QStringLiteral("2"));

    // A view without a layout selects nothing rather than the workstation's.
    open();
    EXPECT_EQ(selectedNumber(), -1);
    // Unloading drops the pointer; the dialog does not own the view.
    state.unload();
    EXPECT_EQ(state.RcsVue, nullptr);
}

TEST_F(PrintDialogStateTest, TheBoxDoesNothingWithoutASelectedLine)
{
    // 9 names no layout, so nothing is selected. A tick that wrote or an untick that erased would
    // show in the saved value.
    EcritParametreDossier(QStringLiteral("Poste : 01"), QStringLiteral("ParamDéfaut_DEVIS"), 9);
    open();
    ASSERT_EQ(state.selectedLine(), -1);
    state.setDefaultTicked(true);
    state.setDefaultTicked(false);
    EXPECT_EQ(savedDefault(), QStringLiteral("9"));
}

TEST_F(PrintDialogStateTest, ValidatingTakesTheShownPanelsAndTheSelectedOrFirstLine)
{
    open(3);
    // The output letter is put in capitals and the number of copies, given as a double, becomes an
    // integer.
    state.validate(QStringLiteral("r"), 2.0);
    EXPECT_TRUE(state.validated());
    EXPECT_EQ(state.Numero, 3);
    EXPECT_EQ(state.Mode, QLatin1Char('R'));
    EXPECT_EQ(state.Exemplaires, 2);

    // The output not asked keeps its answer; copies not asked are one.
    open(7);
    // An empty optional means that the panel was not shown. The output stays R from the validation
    // before, while copies return to 1 instead of keeping the 2.
    state.validate(std::nullopt, std::nullopt);
    EXPECT_EQ(state.Numero, 2) << "no line selected: the first";
    EXPECT_EQ(state.Mode, QLatin1Char('R'));
    EXPECT_EQ(state.Exemplaires, 1);

    // An emptied copies field reads 0; the engine makes it one copy.
    open();
    state.validate(QStringLiteral("E"), 0.0);
    EXPECT_EQ(state.Exemplaires, 0);
    DescriptionEdition edition;
    edition.Exemplaires = state.Exemplaires;
    // The dialog passes the 0 on unchanged. This step raises it to one copy.
    normalise(edition);
    EXPECT_EQ(edition.Exemplaires, 1);
}

TEST_F(PrintDialogStateTest, CancellingOrAnEmptyListLeavesTheAnswersAsTheyWere)
{
    open(5);
    state.validate(QStringLiteral("I"), 3.0);
    open(2);
    // Opening again had selected layout 2. Cancelling drops that choice and the answers of the
    // earlier validation remain.
    state.cancel();
    EXPECT_FALSE(state.validated());
    EXPECT_EQ(state.Numero, 5);
    EXPECT_EQ(state.Mode, QLatin1Char('I'));
    EXPECT_EQ(state.Exemplaires, 3);

    open(0, QStringLiteral("FACTURE"));
    EXPECT_FALSE(state.canValidate());
    // With no line to take a number from, validating leaves layout 5 in place.
    state.validate(std::nullopt, std::nullopt);
    EXPECT_EQ(state.Numero, 5);
}

TEST(PrintDialogStateProgressTextTest, NamesTheTitleAndThePrinterAsTheOutputSays)
{
    const PrinterIdentity printer{QStringLiteral("Bureau"), QStringLiteral("LPT1:")};
    struct Case {
        char output;
        QString title;
        PrinterIdentity printer;
        QString text;
    };
    // The port appears in parentheses when there is one, and without a printer the whole "sur"
    // part is left out, as the title is when empty. T names a fax, and V says "Sauvegarde" with
    // two blanks before the title.
    const Case cases[] = {
        {'I', QStringLiteral("Devis 'D01'"), printer,
         QStringLiteral("Impression du document \"Devis 'D01'\" sur l'imprimante \"Bureau (LPT1:)\"")},
        {'E', QString(), printer, QStringLiteral("Impression du document sur l'imprimante \"Bureau (LPT1:)\"")},
        {'T', QStringLiteral("Facture"), printer,
         QStringLiteral("Impression du document \"Facture\" sur fax \"Bureau (LPT1:)\"")},
        {'V', QStringLiteral("Facture"), printer,
         QStringLiteral("Sauvegarde du document  \"Facture\" sur l'imprimante \"Bureau (LPT1:)\"")},
        {'E', QStringLiteral("Liste"), {QStringLiteral("Bureau"), QString()},
         QStringLiteral("Impression du document \"Liste\" sur l'imprimante \"Bureau\"")},
        {'E', QStringLiteral("Liste"), {}, QStringLiteral("Impression du document \"Liste\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressText(QLatin1Char(c.output), c.title, c.printer), c.text) << c.output;
}
