/*
 * Drives frmElemPA with simulated keystrokes and checks what comes out in its grid, in the article
 * host it reports to, and in the ElementPrixAchat table. Rows are put in the table first, since
 * FromElements is what brings them into the grid; typing then goes through Cellule, the one editor
 * that travels from cell to cell. A typed value counts once a key leaves the cell, and the host
 * then learns the default row, its supplier and its net price. Nothing reaches the table before
 * ValideScroll.
 */
#include "library/subforms/frmElemPA.h"
#include "library/subforms/PurchasePriceGridView.h"

#include "core/records/RecordForms.h"
#include "library/articles/ReglesPrix.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"

#include "library/ArticleHostStub.h"
#include "library/LibraryFixture.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QTest>

using namespace achats;

namespace {

// Suppliers PTP, CEDEO and SAMSE; the form opened on an article as its
// record form does.
class SupplierPricesFormTest : public LibraryTest {
protected:
    SupplierPricesFormTest() : LibraryTest({"ElementPrixAchat", "Fournisseur"}) {}
    void SetUp() override
    {
        LibraryTest::SetUp();
        add("Fournisseur", {{"Code", "PTP"}, {"Nom", "Point P"}});
        add("Fournisseur", {{"Code", "CEDEO"}, {"Nom", "Cedeo"}});
        add("Fournisseur", {{"Code", "SAMSE"}, {"Nom", "Samse"}});
        form = new frmElemPA;
    }
    // The form goes before the base fixture is taken down. Deleting through the QPointer also
    // holds if the form is already gone, because the pointer is then null.
    void TearDown() override
    {
        delete form.data();
        LibraryTest::TearDown();
    }
    // n is NumPA, which is both the grid row the supplier appears in and the number the host keeps
    // as its default. Numbers may leave gaps: rows 1 and 3 leave grid row 2 empty. The prices are
    // stored as given, so the caller must make them agree, as 80 less 10 % is 72.
    void row(const QString& code, int n, const QString& supplier, double pub, double remise, double net)
    {
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", n}, {"CodeFour", supplier}, {"PAPublic", pub},
                                 {"RemiseFour", remise}, {"PaNet", net}});
    }
    // The host is filled before FromElements receives its address, and numPA 0 means that the
    // article has no default supplier yet. The ASSERT here leaves this helper but not the test
    // that called it.
    void open(const QString& code, double debArt, int numPA)
    {
        host.debArt = debArt;
        host.numPA = numPA;
        form->FromElements(&host, code);
        form->ActiveScroll(numPA);
        // Keyboard focus takes effect in the active window, so the window is activated and exposed
        // before Cellule is given the focus.
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        form->Cellule->setFocus();
        QCoreApplication::processEvents();
    }
    // Selecting the whole text first makes the typed text replace the cell's content instead of
    // adding to it. The value stays pending until a following key() leaves the cell.
    void type(const QString& text)
    {
        form->Cellule->selectAll();
        QTest::keyClicks(form->Cellule, text);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(form->Cellule, k, mods); }
    QString cell(int r, int c) const { return form->grille().texte(r, c); }
    // Reads the table rather than the grid, so it shows what was really saved, as "NumPA CodeFour"
    // in row order.
    QStringList stored(const QString& code)
    {
        QStringList rows;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT NumPA, CodeFour FROM ElementPrixAchat WHERE CodeElem = '%1' ORDER BY NumPA").arg(code),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 %2").arg(rs->Fields(0).Value().toInt()).arg(rs->Fields(1).Value().toString());
        return rows;
    }

    // The form is handed the address of this member, so it must be deleted in TearDown, while the
    // host still exists.
    ArticleHostStub host;
    QPointer<frmElemPA> form;
};

// The article has no supplier rows here: its own dry cost of 50 fills both the public and the net
// price of the new row, and the code typed in lower case comes back as the supplier's stored code.
TEST_F(SupplierPricesFormTest, AFirstSupplierCodeTakesTheDryCostAndBecomesTheDefault)
{
    open(QStringLiteral("CIMENT"), 50, 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fournisseurs [Ciment gris 35 kg]"));
    type(QStringLiteral("ptp"));
    key(Qt::Key_Tab);
    EXPECT_EQ(cell(1, ColCode), QStringLiteral("PTP"));
    EXPECT_EQ(cell(1, ColNom), QStringLiteral("Point P"));
    EXPECT_EQ(cell(1, ColPublic), QStringLiteral("50,00"));
    EXPECT_EQ(cell(1, ColNet), QStringLiteral("50,00"));
    EXPECT_EQ(form->grille().defaut(), 1);
    EXPECT_EQ(host.numPA, 1);
    EXPECT_EQ(host.fourni, QStringLiteral("PTP"));
    EXPECT_DOUBLE_EQ(host.debArt, 50);
    // The name is not entered: the cursor goes on to the reference.
    EXPECT_EQ(form->colonneCourante(), ColReference);
    // The editor must have been moved onto the very rectangle of the new cell, not just the
    // logical column changed.
    EXPECT_EQ(form->Cellule->geometry(), form->surface()->cellule(1, ColReference));
}

TEST_F(SupplierPricesFormTest, AnUnknownSupplierCodeIsRefusedAndTheCellKeepsItsCode)
{
    open(QStringLiteral("CIMENT"), 50, 0);
    MessageRecorder messages;
    type(QStringLiteral("XYZ"));
    key(Qt::Key_Tab);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Ce fournisseur n'existe pas."))) << messages.texts[0].toStdString();
    EXPECT_EQ(form->colonneCourante(), ColCode);
    // The refused text is dropped and the cell's earlier content comes back, which is empty here.
    // The host hears nothing, because no row changed.
    EXPECT_EQ(form->Cellule->Text(), QString());
    EXPECT_EQ(form->grille().defaut(), 0);
    EXPECT_TRUE(host.calls.isEmpty());
}

// Row 1 is the default and loses its code, so row 2 takes over with its net price: 80 less 10 %
// gives the 72 passed to the host as the new dry cost.
TEST_F(SupplierPricesFormTest, ClearingTheDefaultCodeHandsTheDefaultToTheNextSupplier)
{
    row("CIMENT", 1, "PTP", 100, 0, 100);
    row("CIMENT", 2, "CEDEO", 80, 10, 72);
    open(QStringLiteral("CIMENT"), 100, 1);
    EXPECT_EQ(form->Cellule->Text(), QStringLiteral("PTP"));
    form->Cellule->selectAll();
    key(Qt::Key_Backspace);
    // Emptying the text changes nothing yet; leaving the cell with Down is what clears the row and
    // passes the default on.
    key(Qt::Key_Down);
    EXPECT_EQ(cell(1, ColNet), QString());
    EXPECT_EQ(form->grille().defaut(), 2);
    EXPECT_EQ(host.numPA, 2);
    EXPECT_EQ(host.fourni, QStringLiteral("CEDEO"));
    EXPECT_DOUBLE_EQ(host.debArt, 72);
    EXPECT_EQ(form->ligneCourante(), 2);
    EXPECT_EQ(form->Cellule->Text(), QStringLiteral("CEDEO"));
}

TEST_F(SupplierPricesFormTest, ArrowsMoveThroughTheGridAndBeepAtItsEnds)
{
    open(QStringLiteral("CIMENT"), 0, 0);
    struct Step {
        Qt::Key key;
        int row, col, beeps;
    };
    // Each step starts where the one before it ended, so the order matters. Column 1, the name, is
    // skipped. Down from the last row goes to the top of the next column, as (3,2) to (1,3), and
    // Left from column 0 goes to column 5 of the row above, as (3,0) to (2,5). A beep comes with a
    // key that has nowhere to go; PageUp does not move and stays silent.
    const Step steps[] = {
        {Qt::Key_Up, 1, 0, 1},    {Qt::Key_Left, 1, 0, 1},  {Qt::Key_Right, 1, 2, 0}, {Qt::Key_Down, 2, 2, 0},
        {Qt::Key_Down, 3, 2, 0},  {Qt::Key_Down, 1, 3, 0},  {Qt::Key_Up, 3, 2, 0},    {Qt::Key_Left, 3, 0, 0},
        {Qt::Key_Left, 2, 5, 0},  {Qt::Key_Down, 3, 5, 0},  {Qt::Key_Down, 3, 5, 1},  {Qt::Key_Right, 3, 5, 1},
        {Qt::Key_PageUp, 3, 5, 0}, {Qt::Key_Up, 2, 5, 0},
    };
    for (const Step& s : steps) {
        // Reset at each step so that the count belongs to one key.
        win::resetBeepCount();
        key(s.key);
        EXPECT_EQ(form->ligneCourante(), s.row) << s.key;
        EXPECT_EQ(form->colonneCourante(), s.col) << s.key;
        EXPECT_EQ(win::beepCount(), s.beeps) << s.key;
    }
    // Inside a text the arrows move the caret, not the cell.
    type(QStringLiteral("12"));
    // The caret stands after "12". Left puts it between the digits, the first Right brings it back
    // to the end, and the second Right finds no more text and goes on to the first column of row
    // 3.
    key(Qt::Key_Left);
    EXPECT_EQ(form->colonneCourante(), ColNet);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(form->ligneCourante(), 3);
    EXPECT_EQ(form->colonneCourante(), ColCode);
}

TEST_F(SupplierPricesFormTest, ANetPriceAboveThePublicPriceKeepsTheCursorOnIt)
{
    row("CIMENT", 1, "PTP", 100, 0, 100);
    open(QStringLiteral("CIMENT"), 100, 1);
    // Moves the cursor the way a click on the net price cell would.
    form->DeplaceCellule(kClic, 1, ColNet);
    MessageRecorder messages;
    type(QStringLiteral("120"));
    key(Qt::Key_Tab);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le prix d'achat Net ne peut être\nsupérieur au prix d'achat Public !"));
    EXPECT_EQ(form->colonneCourante(), ColNet);
    EXPECT_EQ(form->Cellule->Text(), QStringLiteral("100,00"));
    EXPECT_DOUBLE_EQ(host.debArt, 100);

    type(QStringLiteral("80"));
    key(Qt::Key_Tab);
    // The discount follows from the net price: 80 on a public price of 100 is 20 %.
    EXPECT_EQ(cell(1, ColRemise), QStringLiteral("20,00"));
    EXPECT_DOUBLE_EQ(host.debArt, 80);
}

TEST_F(SupplierPricesFormTest, TheDefaultIsChosenWithAltAndTheRowNumber)
{
    row("CIMENT", 1, "PTP", 100, 0, 100);
    row("CIMENT", 3, "SAMSE", 90, 0, 90);
    open(QStringLiteral("CIMENT"), 100, 1);
    MessageRecorder messages;
    // Row 2 has no supplier, since the stored rows are 1 and 3, so it cannot become the default
    // and row 1 keeps that place.
    key(Qt::Key_2, Qt::AltModifier);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Veuillez saisir un code fournisseur\navant de sélectionner cette colonne."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Information"));
    EXPECT_EQ(form->grille().defaut(), 1);

    // The digit of the numeric keypad must work like that of the main keyboard. The message count
    // below stays at 1, so this choice raised no message.
    key(Qt::Key_3, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(form->grille().defaut(), 3);
    EXPECT_EQ(host.numPA, 3);
    EXPECT_EQ(host.fourni, QStringLiteral("SAMSE"));
    EXPECT_DOUBLE_EQ(host.debArt, 90);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form->Cellule);

    // A click on a row title does the same.
    QTest::mouseClick(form->surface(), Qt::LeftButton, Qt::NoModifier, form->surface()->titre(1).center());
    EXPECT_EQ(form->grille().defaut(), 1);
}

TEST_F(SupplierPricesFormTest, TheDryCostTypedOnTheArticleGoesThroughTheSupplierRows)
{
    row("CIMENT", 1, "PTP", 100, 10, 90);
    form->FromElements(&host, QStringLiteral("CIMENT"));
    ContexteArticle article;
    article.numPA = 1;
    // The pricing rule knows nothing of the form: it hands the row number and the new cost to this
    // callback, and the form adjusts the supplier row.
    article.modifPaNetExterne = [this](int numPA, double pa) { return form->ModifPaNetExterne(numPA, pa); };
    PrixArticle prix;
    prix.PA = 90;
    prix.Fg = 10;
    prix.coef = 1.5;

    ResultatRegle r = AppliqueRegle(ChampPrix::PA, prix, 81, article);
    ASSERT_TRUE(r.accepte);
    // The sale price is 81 x 1.5, so the coefficient applies to the dry cost and the 10 of Fg does
    // not enter. On the supplier's side, 81 on a public price of 100 makes a discount of 19 %.
    EXPECT_DOUBLE_EQ(r.prix.Pv, 121.5);
    EXPECT_EQ(cell(1, ColRemise), QStringLiteral("19,00"));
    EXPECT_EQ(cell(1, ColNet), QStringLiteral("81,00"));

    // A second supplier makes the cost a matter of the supplier rows.
    row("CIMENT", 2, "CEDEO", 95, 0, 95);
    // The grid sees the second supplier only once it is loaded again. Loading also brings row 1
    // back to its stored 90, because the 81 was not saved; that is the value the refusal must
    // leave in place.
    form->FromElements(&host, QStringLiteral("CIMENT"));
    MessageRecorder messages;
    r = AppliqueRegle(ChampPrix::PA, prix, 70, article);
    EXPECT_FALSE(r.accepte);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Vous avez défini plusieurs fournisseurs")));
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("la liste des fournisseurs."))) << messages.texts[0].toStdString();
    EXPECT_EQ(cell(1, ColNet), QStringLiteral("90,00"));
}

TEST_F(SupplierPricesFormTest, EscValidatesHidesTheFormAndTellsTheArticleOfTheChange)
{
    open(QStringLiteral("CIMENT"), 50, 0);
    type(QStringLiteral("CEDEO"));
    // Escape keeps the code being typed instead of dropping it.
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(host.modifications, 1);
    EXPECT_EQ(cell(1, ColCode), QStringLiteral("CEDEO"));

    // Saved under the article's code, then a copy under its new code.
    ASSERT_TRUE(form->ValideScroll());
    EXPECT_EQ(stored("CIMENT"), QStringList({"1 CEDEO"}));
    // A code given to ValideScroll says where the rows are written; the rows under the earlier
    // code stay.
    ASSERT_TRUE(form->ValideScroll(QStringLiteral("CIMENT2")));
    EXPECT_EQ(stored("CIMENT2"), QStringList({"1 CEDEO"}));
    EXPECT_EQ(stored("CIMENT"), QStringList({"1 CEDEO"}));

    // Opened again, the form is still loaded; the close box validates too.
    form->ActiveScroll(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    form->close();
    EXPECT_FALSE(form->isVisible());
    // The QPointer is still set, so closing hid the form without destroying it.
    EXPECT_TRUE(form);
}

TEST_F(SupplierPricesFormTest, ALabourArticleLosesItsSupplierRowsWhenSaved)
{
    row("POSE", 1, "PTP", 10, 0, 10);
    // The type must be on the host before the form loads and saves, since it is what makes
    // ValideScroll remove the stored row.
    host.type = QStringLiteral("M");
    form->FromElements(&host, QStringLiteral("POSE"));
    ASSERT_TRUE(form->ValideScroll());
    EXPECT_TRUE(stored("POSE").isEmpty());
}

// The supplier record as its form will be offered: it creates what it is
// asked to create.
class SupplierRecordStub : public RecordForm {
public:
    explicit SupplierRecordStub(std::function<void(const QString&)> create) : create_(std::move(create)) {}
    void CodeAGerer(const QVariant& code, int operation) override
    {
        calls << QStringLiteral("%1 %2").arg(code.toString()).arg(operation);
        // The record is created before this call returns, so the form can find the supplier's name
        // straight afterwards.
        if (operation == 0)
            create_(code.toString());
    }
    QStringList calls;

private:
    std::function<void(const QString&)> create_;
};

TEST_F(SupplierPricesFormTest, OnceASupplierRecordFormIsGivenAMissingCodeCanBeCreated)
{
    auto record = std::make_shared<SupplierRecordStub>(
        [this](const QString& code) { add("Fournisseur", {{"Code", code}, {"Nom", "Négoce " + code}}); });
    // The maker returns the same shared object at each call, which lets the test read the calls
    // the form made on it.
    records::setRecordFormMaker(QStringLiteral("Fournisseur"), [record] { return record; });
    // The registration outlives the test unless it is undone. A destructor does it even when an
    // ASSERT leaves the test early.
    struct Forget {
        ~Forget() { records::setRecordFormMaker(QStringLiteral("Fournisseur"), {}); }
    } forget;
    open(QStringLiteral("CIMENT"), 50, 0);
    MessageRecorder messages(1); // "&Oui"
    type(QStringLiteral("NOUVO"));
    key(Qt::Key_Tab);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Ce fournisseur n'existe pas.\nSouhaitez-vous le créer ?"));
    EXPECT_EQ(record->calls, QStringList({"NOUVO 0"}));
    EXPECT_EQ(cell(1, ColNom), QStringLiteral("Négoce NOUVO"));
    EXPECT_EQ(form->grille().defaut(), 1);

    // Shift+F4 opens the record of the code in its cell.
    form->DeplaceCellule(kClic, 1, ColCode);
    key(Qt::Key_F4, Qt::ShiftModifier);
    // Operation 0 asked for a new record, while 1 opens the existing one.
    EXPECT_EQ(record->calls, QStringList({"NOUVO 0", "NOUVO 1"}));
}

TEST_F(SupplierPricesFormTest, CaptionsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(
        QStringLiteral("frmElemPA"),
        [this] {
            // A new form is built at each call and handed over to the checker, apart from the
            // fixture's own form.
            auto* f = new frmElemPA;
            f->FromElements(&host, QStringLiteral("CIMENT"));
            return f;
        });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
