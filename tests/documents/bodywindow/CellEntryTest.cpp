/*
 * Drives an open body window with simulated keys and clicks, then checks what the entry left in
 * the document's lines, in the cell, in the messages and on the screen. A test installs its data,
 * hooks and layout first, opens the body, moves to a cell, types, and presses a key that leaves
 * the cell, which is the moment the entry is accepted or refused. Message boxes are answered by
 * `answer`, so it has to be set before the key that raises the question. Their wording and titles
 * gather in `texts` and `titles`, which the tests read by index.
 */
#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"
#include "documents/bodywindow/CellLists.h"
#include "documents/editor/BodySettings.h"
#include "lists/window/frmZUVListe.h"
#include "documents/editor/LibraryForms.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/SectionInsertion.h"
#include "platform/ctl/StdSais.h"

#include "documents/editor/ScriptedSurvey.h"

using namespace body;

namespace {

// Stores D0002 with the lines of the fixture before a test starts. Tests needing a particular
// layout, survey formula or article code store a D0003 of their own instead.
class CellEntryTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
        // Kept and computed in francs: the franc price typed is the one the cost compares with.
        document(QStringLiteral("Devis"), QStringLiteral("D0002"),
                 {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}, {"DossierEuro", false}});
        lines(QStringLiteral("D0002"), fixtureLines());
    }
    // Empties the recorded messages once the body is open, so that `texts[0]` is the first
    // question raised by the test itself and not one raised by the opening.
    bool openFrancs()
    {
        if (!openBody(QStringLiteral("D0002")))
            return false;
        texts.clear();
        titles.clear();
        return true;
    }
    void TearDown() override
    {
        // The record form hooks are shared, and a test may have put in a lambda that captures its
        // own locals by reference. Putting default ones back keeps a later test from calling it.
        libraryForms() = LibraryForms();
        BodyWindowTest::TearDown();
    }

    // Down to line 2 (the priced supply), then right to the column.
    void goTo(int colonne)
    {
        // The direction is chosen by comparing column numbers, not places on screen. That suits
        // columns 1, 3 and 10, whose numbers rise from left to right; column 4 stands to the right
        // of 14, so it is reached with plain Right presses. Eight presses at most keep a column
        // that is not displayed from looping for ever. The assertions leave this helper but not
        // the test that called it.
        press(Qt::Key_Down);
        ASSERT_EQ(line(), 2);
        for (int i = 0; i < 8 && column() != colonne; ++i)
            press(column() < colonne ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(column(), colonne);
    }
    // Selecting first makes the keys replace the old text instead of adding to it. The document's
    // line still holds its old value until a key leaves the cell.
    void type(const QString& text)
    {
        corps->Cellule->selectAll();
        QTest::keyClicks(corps->Cellule, text);
    }
    const LigneDocument& supply() const { return corps->document().store().line(2); }
    // As a save leaves them, the sections and subtotals hold the sums of
    // their lines, which a change moves by its difference (the surveys as
    // stored).
    void holdSums()
    {
        RecalculSettings s = recalculSettings(corps->document());
        s.survey = nullptr;
        MajTranchesEtSousTotaux(corps->document().store(), s);
    }
};

// Follows one line through three entries: a refused price, an accepted price, then a quantity.
// Column 10 holds the sale price, 14 the quantity and 15 the amount.
TEST_F(CellEntryTest, TypingAPriceOrAQuantityAndLeavingTheCellDrivesTheCascade)
{
    ASSERT_TRUE(openFrancs());
    goTo(10);

    // A price below the cost asks; Non keeps the cursor and the old text.
    answer = [](const QString&) { return 2; };
    type(QStringLiteral("5"));
    press(Qt::Key_Right);
    EXPECT_EQ(column(), 10);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Le prix de vente est inférieur au déboursé !")));
    // The refusal has to leave three things as they were: the stored price, the text shown and the
    // unmodified state of the document.
    EXPECT_DOUBLE_EQ(supply().Prix.Pv, 12.5);
    EXPECT_EQ(corps->Cellule->text(), QStringLiteral("12,50")) << "the typed value is taken back";
    EXPECT_FALSE(corps->document().modified());

    type(QStringLiteral("15"));
    press(Qt::Key_Right);
    EXPECT_EQ(column(), 14) << "the value was accepted";
    // With a cost of 6.25, a price of 15 gives the coefficient 15 / 6.25 = 2.4 and the profit (15
    // - 6.25) / 6.25 = 1.4, held as 140. The net price follows the typed one.
    EXPECT_DOUBLE_EQ(supply().Prix.Pv, 15);
    EXPECT_DOUBLE_EQ(supply().Prix.coef, 2.4) << "15 over a cost of 6.25";
    EXPECT_DOUBLE_EQ(supply().Prix.Ben, 140);
    EXPECT_DOUBLE_EQ(supply().Prix.PvNet, 15);
    EXPECT_TRUE(corps->document().modified());

    // Right has already moved the cursor to the quantity, so this goes into column 14.
    type(QStringLiteral("4"));
    press(Qt::Key_Right);
    EXPECT_EQ(column(), 4);
    EXPECT_DOUBLE_EQ(supply().Qte, 4);
    // The amount is worked out for display from the line: 4 × 15 = 60.
    EXPECT_DOUBLE_EQ(ValeursCellules(supply(), corps->document().cellContext())[15].toDouble(), 60);
    // Still the one question about 5: neither a price of 15, above the cost, nor the quantity
    // raised another.
    EXPECT_EQ(texts.size(), 1);
}

// The question has three outcomes, of which two are tried: 3 gives up and restores the cell, 1
// creates an article. The line may take the code only once a record with that code exists.
TEST_F(CellEntryTest, AnUnknownReferenceAsksToCreateItAndCancelRestoresTheCell)
{
    ASSERT_TRUE(openFrancs());
    goTo(1);
    const QString avant = corps->Cellule->text();
    // Answers 3 to the creation question and 1 to other messages, so an unexpected message shows
    // up in the count of `texts` below.
    answer = [](const QString& t) { return t.startsWith(QStringLiteral("Ce code")) ? 3 : 1; };
    type(QStringLiteral("INCONNU"));
    press(Qt::Key_Right);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Ce code ne fait référence ni à un article,\nni à un ouvrage de la "
                                       "bibliothèque.\n\nSouhaitez-vous créer un nouvel élément ?"));
    EXPECT_EQ(titles[0], QStringLiteral("Contrôle de saisie"));
    EXPECT_EQ(column(), 1) << "A&nnuler keeps the cursor on the cell";
    EXPECT_EQ(corps->Cellule->text(), avant);
    EXPECT_TRUE(supply().CodeElem.trimmed().isEmpty());

    // Article: the record form creates it, and the line takes it.
    QString ouvert;
    // Stands in for the record form: it notes the code it was opened with and adds the record at
    // once. The entry then finds the article and goes on as it would after a user had saved the
    // form.
    libraryForms().article = [&](const QString& code, int) {
        ouvert = code;
        add(QStringLiteral("ElementArt"), {{"Code", code}, {"Type", "M"}});
    };
    answer = [](const QString&) { return 1; };
    type(QStringLiteral("NOUVEAU"));
    press(Qt::Key_Right);
    EXPECT_EQ(ouvert, QStringLiteral("NOUVEAU"));
    EXPECT_EQ(supply().CodeElem, QStringLiteral("NOUVEAU"));
    // The type was not typed; it comes from the record that the hook has just added.
    EXPECT_EQ(supply().Type, QChar(u'M'));
    EXPECT_NE(column(), 1);
}

// F4 passes the whole designation to an editor hook, which returns either nothing, for no change,
// or the new text. The hook tells its two calls apart by the number of texts received so far.
TEST_F(CellEntryTest, F4InTheDesignationEditsItWholeAndTheLineIsCutAgain)
{
    QStringList received;
    windowHooks().designationEditor = [&](frmDFCorps*, const QString& texte) -> std::optional<QString> {
        received << texte;
        if (received.size() == 1)
            return std::nullopt; // left unchanged
        return QStringLiteral("Ciment gris en sacs de trente-cinq kilos\r\npalette filmée");
    };
    ASSERT_TRUE(openFrancs());
    goTo(kDesignationColumn);
    const int avant = corps->document().store().count();
    press(Qt::Key_F4);
    // An editor left without a change must not cut the text again or mark the document as
    // modified.
    EXPECT_EQ(corps->document().store().count(), avant);
    EXPECT_FALSE(corps->document().modified());

    press(Qt::Key_F4);
    // Receiving "Ciment" twice proves that the first call, which returned nothing, left the
    // designation alone.
    ASSERT_EQ(received, (QStringList{QStringLiteral("Ciment"), QStringLiteral("Ciment")}));
    const LineStore& s = corps->document().store();
    EXPECT_GT(s.count(), avant) << "continuation lines were added";
    EXPECT_EQ(s.line(3).Type, kText);
    EXPECT_TRUE(s.line(2).Libelle.startsWith(QStringLiteral("Ciment gris")));
    EXPECT_EQ(s.line(2).NumBuf, 2);
    EXPECT_TRUE(corps->document().modified());
    EXPECT_EQ(corps->Cellule->text(), s.line(2).Libelle.trimmed()) << "the cell shows the new first piece";

    // The line being typed in is held as such while the cursor stays on it: its number is 2 here
    // and 0 once the cursor has gone down.
    EXPECT_EQ(corps->document().typedLine(), 2);
    press(Qt::Key_Down);
    EXPECT_EQ(corps->document().typedLine(), 0) << "leaving the line writes it back";
}

// One click on a cell, and what is typed next goes into it, not to the grid.
TEST_F(CellEntryTest, OneClickOnACellAndTheKeysTypedGoIntoIt)
{
    ASSERT_TRUE(openFrancs());
    corps->activateWindow();
    // The focus widget belongs to the active window, so without this wait the focus check below
    // could fail for reasons unrelated to the click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(corps));
    BodyGrid* grid = corps->grid();
    // The place on screen counts from 0: with columns 2, 1, 3 displayed first, place 2 is column
    // 3, the designation.
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(2, 2).center());
    ASSERT_EQ(line(), 2);
    ASSERT_EQ(column(), kDesignationColumn);
    EXPECT_EQ(QApplication::focusWidget(), corps->Cellule);
    win::resetBeepCount();
    // The keys go to whichever widget has the focus, as a user's would. Nothing selects the text
    // here, so finding exactly "Sable" below also shows that the click left the old text ready to
    // be replaced.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sable"));
    press(Qt::Key_Down);
    EXPECT_EQ(win::beepCount(), 0);
    EXPECT_EQ(corps->document().store().line(2).Libelle, QStringLiteral("Sable"));
    EXPECT_EQ(line(), 3);
}

// Chooses among the purchase prices of an article, first one with a supplier, then one without.
// The supplier's code goes into the cell of column 20 and the net price becomes the cost of the
// line.
TEST_F(CellEntryTest, ThePurchasePriceChosenInTheListSetsTheSupplierOrTheCost)
{
    // The layout has to be stored before the body opens, since it is read then. It brings in
    // column 20, which the standard layout does not show.
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage 0"),
                   QStringLiteral("Prix;4; 1P0T15; 3P0T40; 10P0T15; 20P0T30;"));
    document(QStringLiteral("Devis"), QStringLiteral("D0003"),
             {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}, {"DossierEuro", false}});
    LigneDocument ciment = priced(u'F', QStringLiteral("Ciment"), 3, 12.5);
    // The apostrophe in the code checks that the list finds its article when the code holds a
    // quote character.
    ciment.CodeElem = QStringLiteral("CIM'1");
    lines(QStringLiteral("D0003"), {line(u'T', QStringLiteral("Gros oeuvre")), ciment});
    add(QStringLiteral("Fournisseur"), {{"Code", "FOU1"}, {"Nom", "Matériaux du Sud"}});
    add(QStringLiteral("Fournisseur"), {{"Code", "FOU2"}, {"Nom", "Négoce"}});
    add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "CIM'1"}, {"NumPA", 1}, {"CodeFour", "FOU1"}, {"PaNet", 4.0}});
    add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "CIM'1"}, {"NumPA", 5}, {"CodeFour", ""}, {"PaNet", 3.0}});
    // Belongs to another article whose code is the beginning of this one. It must stay out of the
    // list.
    add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "CIM"}, {"NumPA", 1}, {"CodeFour", "FOU2"}, {"PaNet", 9.0}});
    ASSERT_TRUE(openBody(QStringLiteral("D0003")));
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 2);
    for (int i = 0; i < 4 && column() != 20; ++i)
        press(Qt::Key_Right);
    ASSERT_EQ(column(), 20);

    // Opens the list with F4, checks its content, places it on the wanted price number and hands
    // it to the cell lists directly, in place of a user's choice. The list is deleted at the end
    // so that the next call finds its own.
    const auto choose = [&](int numero) {
        press(Qt::Key_F4);
        lists::frmZUVListe* liste = nullptr;
        // The list is a window of its own, so it is searched among the top-level ones by type,
        // passing over those already unloaded.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && !l->isUnloaded() && l->GetType() == QLatin1String("ELEMPA"))
                liste = l;
        if (!liste) {
            ADD_FAILURE() << "no purchase price list";
            return;
        }
        // An identifier is a pair, the article code and the price number. The texts are sorted
        // because the order of the list is not what is tested.
        QStringList vus;
        for (liste->MoveFirst(); !liste->EOF_(); liste->MoveNext())
            vus << liste->GetID().toList().value(0).toString() + QLatin1Char('/') + liste->GetID().toList().value(1).toString();
        vus.sort();
        EXPECT_EQ(vus, (QStringList{QStringLiteral("CIM'1/1"), QStringLiteral("CIM'1/5")})) << "only the line's article";
        for (liste->MoveFirst(); !liste->EOF_() && liste->GetID().toList().value(1).toInt() != numero;)
            liste->MoveNext();
        CellLists::of(corps)->FromZUVListe(liste, QStringLiteral("ELEMPA"), 0);
        delete liste;
    };
    // A reference, not a copy, so the checks after both choices read the line as it then stands.
    const LigneDocument& l = corps->document().store().line(2);
    choose(1);
    EXPECT_EQ(l.FourSsTrait, QStringLiteral("FOU1"));
    EXPECT_DOUBLE_EQ(l.Prix.Deb, 4) << "the supplier's price became the cost";
    EXPECT_EQ(corps->Cellule->text(), QStringLiteral("FOU1"));

    choose(5);
    EXPECT_TRUE(l.FourSsTrait.isEmpty()) << "the price kept without supplier empties the cell";
    EXPECT_DOUBLE_EQ(l.Prix.Deb, 3);
    EXPECT_TRUE(corps->Cellule->text().isEmpty());
    // The choice counts as typing: the line is still the one being entered and has not been
    // written back.
    EXPECT_EQ(corps->document().typedLine(), l.NumBuf);
}

// A typed price also makes the lines with a survey formula get their quantity again. The formula
// 5*3 turns the stored quantity 3 into 15, although only the price was typed.
TEST_F(CellEntryTest, APriceTypedInASectionRecomputesTheSurveyedLinesWithTheBodysSurvey)
{
    // Set before the opening, so that the body gets this scripted survey and the test can read its
    // calls afterwards.
    windowHooks().newSurvey = [] { return std::make_unique<ScriptedSurvey>(); };
    std::vector<LigneDocument> stored = fixtureLines();
    stored[1].FormuleMetre = QStringLiteral("5*3"); // the supply, quantity 3 until recomputed
    document(QStringLiteral("Devis"), QStringLiteral("D0003"),
             {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}, {"DossierEuro", false}});
    lines(QStringLiteral("D0003"), stored);
    ASSERT_TRUE(openBody(QStringLiteral("D0003")));
    // Needed before typing: the section moves by the difference of its lines, so the sum checked
    // at the end is right only if it starts from a true sum.
    holdSums();
    goTo(10);
    type(QStringLiteral("15"));
    press(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(supply().Prix.Pv, 15);
    EXPECT_DOUBLE_EQ(supply().Qte, 15) << "the survey gives the quantity";
    EXPECT_EQ(supply().ResultatMetre, QStringLiteral("= 15"));
    auto* survey = dynamic_cast<ScriptedSurvey*>(corps->survey());
    ASSERT_NE(survey, nullptr);
    EXPECT_TRUE(survey->calls.contains(QStringLiteral("Calcule 5*3 1 1")));
    EXPECT_DOUBLE_EQ(corps->document().store().line(1).Prix.Pv, 15 * 15 + 2 * corps->document().store().line(3).Prix.Pv)
        << "the section sums the surveyed quantity";
}

// Counts painted rows for the same trip twice, once without typing and once with a new price.
// Taking the first count from the second leaves the rows repainted because of the price.
TEST_F(CellEntryTest, APriceTypedRedrawsOnlyTheLinesItChanged)
{
    ASSERT_TRUE(openFrancs());
    holdSums();
    goTo(10);
    const auto backTo = [this](int colonne) {
        for (int i = 0; i < 8 && column() != colonne; ++i)
            press(Qt::Key_Left);
        ASSERT_EQ(column(), colonne);
    };
    // A first price is entered before measuring, so both counts start from a document that is
    // already modified.
    type(QStringLiteral("15"));
    press(Qt::Key_Right);
    backTo(10);

    const BodyGrid* grid = corps->grid();
    int avant = grid->rowsPainted();
    press(Qt::Key_Right);
    backTo(10);
    // Rows painted by the cursor alone, going right and coming back.
    const int deplacement = grid->rowsPainted() - avant;

    avant = grid->rowsPainted();
    type(QStringLiteral("16"));
    press(Qt::Key_Right);
    backTo(10);
    EXPECT_DOUBLE_EQ(corps->document().store().line(1).Prix.Pv, 3 * 16 + 2 * corps->document().store().line(3).Prix.Pv);
    // Three rows change: the supply at 3 × 16 = 48, the section above it and the subtotal.
    EXPECT_EQ(grid->rowsPainted() - avant - deplacement, 3)
        << "the supply, its section and its subtotal, not the whole screen";
}

} // namespace
