/*
 * Follows the layouts a grid keeps in the SysScroll table: how they are created, loaded, saved,
 * renamed, chosen and deleted. FinParam() looks up the layouts of the grid's kind and creates a
 * standard one if there is none; the column widths, places and surface sizes then travel as text
 * between the grid and its row. Releasing a grid also saves its changes, so several tests destroy
 * one grid before they edit the row or build the next. They check the outcome by reading the rows
 * through LayoutStore, apart from the grid.
 */
#include "GridFixture.h"
#include "support/MessageRecorder.h"

#include "grid/model/LayoutStore.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

class SavedLayoutsTest : public ::testing::Test {
protected:
    // Two shown columns and one known but hidden, described by the host.
    std::unique_ptr<Scroll> makeGrid(int flags = gridstyle::Memoire)
    {
        auto grid = std::make_unique<Scroll>();
        grid->AddCol(makeColumn(QStringLiteral("Ref"), 80));
        grid->AddCol(makeColumn(QStringLiteral("Lib"), 240));
        grid->AddCol(makeColumn(QStringLiteral("Note"), 60, 2, place::Connue));
        grid->setHost(&host);
        grid->setSurface(&surface);
        grid->setDataBase(file.db.get());
        grid->setStyle(flags);
        grid->setTypeParametrage(QStringLiteral("TEST"));
        grid->FinParam();
        return grid;
    }
    // Collects the identifiers first and fetches each full record through the store afterwards, in
    // ID order, so index 0 is the oldest layout. EXPECT_TRUE is used since ASSERT macros need a
    // function returning void.
    QList<LayoutRecord> rows()
    {
        LayoutStore store(file.db.get());
        EXPECT_TRUE(store.open());
        QList<LayoutRecord> out;
        QList<qint32> ids;
        auto all = file.db->OpenRecordset(QStringLiteral("SELECT ID FROM SysScroll ORDER BY ID"));
        while (!all->Eof()) {
            ids << all->Fields(0).Value().toInt();
            all->MoveNext();
        }
        for (qint32 id : ids)
            out << *store.byId(id);
        return out;
    }
    // Replaces the three texts of an existing row, to stage a layout that no grid has written. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void writeRow(qint32 id, const QString& scroll, const QString& complement, const QString& env)
    {
        LayoutStore store(file.db.get());
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(store.writeTexts(id, scroll, complement, env));
    }
    // Stands in for the name dialog and answers at once with the given name and default flag. The
    // lambda copies its captures, but asked is a pointer: that list has to live until the call has
    // been made.
    static LayoutNameAsker answering(const QString& nom, bool defaut, QStringList* asked = nullptr)
    {
        return [=](const QString& caption, const QString& label, const QString& proposed, bool) {
            if (asked)
                *asked << caption << label << proposed;
            return std::optional<LayoutNameAnswer>(LayoutNameAnswer{nom, defaut});
        };
    }

    CompanyFile file;
    FakeSurface surface;
    RecordingHost host;
};

TEST_F(SavedLayoutsTest, FirstUseOfAKindCreatesTheStandardLayout)
{
    auto grid = makeGrid();
    const QList<LayoutRecord> saved = rows();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].typeVue, QStringLiteral("TEST"));
    // The standard layout is named by a single character of code 0, not by an empty string; the
    // menu shows it as Standard.
    EXPECT_EQ(saved[0].nom, QString(QChar(0)));
    EXPECT_TRUE(saved[0].defaut);
    EXPECT_FALSE(saved[0].modifiable);
    // Shown columns are stored in order as identifier@width//. Note is known but hidden, so it
    // appears in neither list, and the empty complement list is stored as one space.
    EXPECT_EQ(saved[0].champsScroll, QStringLiteral("Ref@80//Lib@240//"));
    EXPECT_EQ(saved[0].champsCompl, QStringLiteral(" "));
    // Form height and width come first, at 15 units per pixel: 300 * 15 = 4500 and 400 * 15 =
    // 6000. The surface height 200 and width 380 follow in pixels, and the last part is its top,
    // 40.
    EXPECT_EQ(saved[0].environnement, QStringLiteral("4500//6000//200//380//380//40"));
    EXPECT_EQ(grid->layoutId(), saved[0].id);

    const QList<LayoutMenuEntry> menu = grid->layoutMenu();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0].caption, QStringLiteral("&1 - Standard"));
    EXPECT_TRUE(menu[0].checked);

    // A second grid of the kind reuses the row.
    grid.reset();
    auto again = makeGrid();
    EXPECT_EQ(rows().size(), 1);
}

// ChargeTaille() gives both grids the same section, but the entry name becomes the kind of the
// layout. A width saved under one entry must therefore not show up under the other.
TEST_F(SavedLayoutsTest, HostsOfOneSectionKeepTheirOwnLayouts)
{
    const auto hosted = [&](const QString& entree) {
        auto grid = std::make_unique<Scroll>();
        grid->AddCol(makeColumn(QStringLiteral("Ref"), 80));
        grid->AddCol(makeColumn(QStringLiteral("Lib"), 240));
        grid->setHost(&host);
        grid->setSurface(&surface);
        grid->setDataBase(file.db.get());
        grid->setStyle(gridstyle::Memoire);
        grid->ChargeTaille(QStringLiteral("Scroll"), entree);
        grid->FinParam();
        return grid;
    };
    // Each grid is released before the next one is built, so what the next one shows can come only
    // from the stored row.
    auto works = hosted(QStringLiteral("frmElemOuv"));
    works->GetCol(QStringLiteral("Ref"))->setLargeur(120);
    works->StockerParametrage();
    works.reset();

    auto discounts = hosted(QStringLiteral("RemiseCLE"));
    EXPECT_EQ(discounts->GetCol(QStringLiteral("Ref"))->Largeur(), 80);
    discounts->StockerParametrage();
    discounts.reset();
    EXPECT_NE(hosted(QStringLiteral("frmElemOuv"))->sortTableName(), hosted(QStringLiteral("RemiseCLE"))->sortTableName());

    EXPECT_EQ(hosted(QStringLiteral("frmElemOuv"))->GetCol(QStringLiteral("Ref"))->Largeur(), 120);
    QStringList kinds;
    for (const LayoutRecord& r : rows())
        kinds << r.typeVue;
    EXPECT_EQ(kinds, QStringList({QStringLiteral("frmElemOuv"), QStringLiteral("RemiseCLE")}));
}

// With Note as the only column, and hidden, the list of shown columns is empty and is stored as a
// single space.
TEST_F(SavedLayoutsTest, NoShownColumnIsStoredAsOneSpace)
{
    auto grid = std::make_unique<Scroll>();
    grid->AddCol(makeColumn(QStringLiteral("Note"), 60, 2, place::Connue));
    grid->setSurface(&surface);
    grid->setDataBase(file.db.get());
    grid->setStyle(gridstyle::Memoire);
    grid->setTypeParametrage(QStringLiteral("TEST"));
    grid->FinParam();
    EXPECT_EQ(rows().value(0).champsScroll, QStringLiteral(" "));
}

TEST_F(SavedLayoutsTest, SavedLayoutOrdersAndSizesTheColumns)
{
    // The first grid exists only to create the row. It is released before the row is rewritten, so
    // it cannot save its own layout over the new texts.
    makeGrid().reset();
    writeRow(rows()[0].id, QStringLiteral("Note@70//Gone@10//Ref@50//"), QStringLiteral("Lib//"),
             QStringLiteral("4500//6000//200//380//380//40"));
    auto grid = makeGrid();
    EXPECT_EQ(grid->GetIdentifiant(1), QStringLiteral("Note"));
    EXPECT_EQ(grid->GetIdentifiant(3), QStringLiteral("Ref")) << "an unknown identifier still takes its rank";
    EXPECT_EQ(grid->GetCol(QStringLiteral("Note"))->Largeur(), 70);
    EXPECT_EQ(grid->GetCol(QStringLiteral("Ref"))->Largeur(), 50);
    EXPECT_TRUE(grid->GetCol(QStringLiteral("Note"))->shownInGrid());
    const Colonne* lib = grid->GetCol(QStringLiteral("Lib"));
    EXPECT_FALSE(lib->shownInGrid());
    EXPECT_TRUE(lib->isAt(place::Complement));
    EXPECT_EQ(grid->complementList(), QStringList{QStringLiteral("Lib")});
    // After the reordering, a column's position in the grid and its Index() must still agree.
    for (int i = 1; i <= grid->NbCol(); ++i)
        EXPECT_EQ(grid->colonne(i)->Index(), i);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ParamCharge")));
}

// A four-part text carries no surface top, so the current 40 is kept. Its form size is 3000 / 15 =
// 200 high and 6750 / 15 = 450 wide, and the margins are worked out anew: -40 at the bottom and
// -140 on the right.
TEST_F(SavedLayoutsTest, FourPartEnvironmentKeepsTheSurfaceTop)
{
    makeGrid().reset();
    writeRow(rows()[0].id, QStringLiteral("Ref@80//"), QStringLiteral(" "), QStringLiteral("3000//6750//120//300"));
    auto grid = makeGrid();
    EXPECT_EQ(surface.inner, QSize(450, 200));
    EXPECT_EQ(surface.surface, QRect(10, 40, 300, 120));
    EXPECT_EQ(grid->MargeBas(), 40 + 120 - 200);
    EXPECT_EQ(grid->MargeDroite(), 10 + 300 - 450);

    writeRow(rows()[0].id, QStringLiteral("Ref@80//"), QStringLiteral(" "), QStringLiteral("3000//6750//120//300//300//25"));
    // The new grid is built, and has read the rewritten row, before the assignment releases the
    // old one.
    grid = makeGrid();
    EXPECT_EQ(surface.surface.top(), 25);
}

// Passing true asks before saving, but only if the layout differs from the stored one. The
// recorder built with 2 leaves the row as it was; the one built with 1 lets the save through.
TEST_F(SavedLayoutsTest, SavingAsksOnlyAfterAChangeAndNoKeepsTheRow)
{
    auto grid = makeGrid();
    const LayoutRecord before = rows()[0];
    {
        MessageRecorder messages(2);
        grid->StockerParametrage(true);
        EXPECT_TRUE(messages.texts.isEmpty()) << "nothing changed";
        grid->GetCol(QStringLiteral("Lib"))->setLargeur(200);
        grid->StockerParametrage(true);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Le paramétrage courant a été modifié.\nVoulez-vous enregistrer les changements ?"));
        EXPECT_EQ(messages.titles[0], QStringLiteral("Paramétrage"));
        EXPECT_EQ(rows()[0].champsScroll, before.champsScroll);
    }
    {
        MessageRecorder messages(1);
        // The refused width of 200 is still in the grid, so the second call finds the same change
        // and asks again.
        grid->StockerParametrage(true);
        EXPECT_EQ(rows()[0].champsScroll, QStringLiteral("Ref@80//Lib@200//"));
    }
    // Released without a question.
    grid->GetCol(QStringLiteral("Ref"))->setLargeur(90);
    MessageRecorder none;
    // Destroying the grid saves the pending width of 90 without asking.
    grid.reset();
    EXPECT_TRUE(none.texts.isEmpty());
    EXPECT_EQ(rows()[0].champsScroll, QStringLiteral("Ref@90//Lib@200//"));
}

// The dialog proposes Standard for the layout whose stored name is the code 0 character, and
// accepting it writes that name into the same row. A name of spaces is refused as a whole: the
// default flag passed with it is ignored too.
TEST_F(SavedLayoutsTest, SavingTheStandardLayoutUnderItsNameNamesIt)
{
    auto grid = makeGrid();
    QStringList asked;
    grid->EnregistrerParametrage(answering(QStringLiteral("Standard"), true, &asked));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Enregistrer..."), QStringLiteral("Nom du paramétrage"), QStringLiteral("Standard")}));
    EXPECT_EQ(rows()[0].nom, QStringLiteral("Standard"));
    EXPECT_TRUE(rows()[0].defaut);
    // A blank name changes nothing.
    grid->EnregistrerParametrage(answering(QStringLiteral("  "), false));
    EXPECT_EQ(rows()[0].nom, QStringLiteral("Standard"));
    EXPECT_TRUE(rows()[0].defaut);
}

// Saving under a new name adds a row, makes it the grid's current layout and, when asked, takes
// the default flag from the old one. The width changed beforehand goes to the new row only:
// choosing the standard layout again brings Lib back to 240.
TEST_F(SavedLayoutsTest, OneDefaultPerKindThroughSaveAsAndDelete)
{
    auto grid = makeGrid();
    const qint32 standard = grid->layoutId();
    grid->GetCol(QStringLiteral("Lib"))->setLargeur(120);
    grid->EnregistrerParametrageSous(answering(QStringLiteral("Court"), true));
    QList<LayoutRecord> saved = rows();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_FALSE(saved[0].defaut);
    EXPECT_TRUE(saved[1].defaut);
    EXPECT_TRUE(saved[1].modifiable);
    EXPECT_EQ(saved[1].champsScroll, QStringLiteral("Ref@80//Lib@120//"));
    EXPECT_EQ(grid->layoutId(), saved[1].id);

    QList<LayoutMenuEntry> menu = grid->layoutMenu();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].caption, QStringLiteral("&1 - Court")) << "the default comes first";
    EXPECT_TRUE(menu[0].checked);
    EXPECT_EQ(menu[1].caption, QStringLiteral("&2 - Standard"));

    grid->ChoisirParametrage(standard);
    EXPECT_EQ(grid->GetCol(QStringLiteral("Lib"))->Largeur(), 240);
    grid->ChoisirParametrage(saved[1].id);
    EXPECT_EQ(grid->GetCol(QStringLiteral("Lib"))->Largeur(), 120);

    // Deleting the only default makes the first remaining layout the default.
    grid->SupprimerParametrage();
    saved = rows();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].id, standard);
    EXPECT_TRUE(saved[0].defaut);
    EXPECT_EQ(grid->layoutId(), standard);
    EXPECT_EQ(grid->GetCol(QStringLiteral("Lib"))->Largeur(), 240);
}

// Ten saves plus the standard layout make eleven rows, but the menu stops at nine. None of the ten
// was saved as default, so Standard still leads.
TEST_F(SavedLayoutsTest, NineLayoutsAtMostInTheMenu)
{
    auto grid = makeGrid();
    for (int i = 0; i < 10; ++i)
        grid->EnregistrerParametrageSous(answering(QStringLiteral("V%1").arg(i), false));
    EXPECT_EQ(rows().size(), 11);
    const QList<LayoutMenuEntry> menu = grid->layoutMenu();
    ASSERT_EQ(menu.size(), 9);
    EXPECT_EQ(menu[0].caption, QStringLiteral("&1 - Standard"));
}

// Changes a width, a column's place and the surface height, then expects all three back as they
// were when FinParam() ran.
TEST_F(SavedLayoutsTest, BackToTheLayoutOfSetUp)
{
    auto grid = makeGrid();
    grid->GetCol(QStringLiteral("Lib"))->setLargeur(100);
    grid->GetCol(QStringLiteral("Note"))->setLocalisation(place::Grille);
    surface.surface.setHeight(150);
    grid->RestitutionEnvironnementOrigine();
    EXPECT_EQ(grid->GetCol(QStringLiteral("Lib"))->Largeur(), 240);
    EXPECT_FALSE(grid->GetCol(QStringLiteral("Note"))->shownInGrid());
    EXPECT_EQ(surface.surface.height(), 200);
}

// FinParam(true) builds the columns from the origin list, asking the host about each identifier.
// Gone is unknown to it and is skipped, so Qte takes rank 2; in a saved layout an unknown
// identifier would have kept its rank.
TEST_F(SavedLayoutsTest, NewLayoutModeDescribesTheColumnsOfTheOriginList)
{
    host.known[QStringLiteral("Ref")] = {QStringLiteral("Référence"), 3, 2, 10};
    host.known[QStringLiteral("Qte")] = {QStringLiteral("Quantité"), 5, 2, 10};
    Scroll grid;
    grid.setHost(&host);
    grid.setSurface(&surface);
    grid.setDataBase(file.db.get());
    grid.setStyle(gridstyle::Memoire);
    grid.setTypeParametrage(QStringLiteral("NEW"));
    grid.setListeColOrigine(QStringLiteral("Ref@80//Gone@20//Qte@40//"));
    grid.FinParam(true);
    ASSERT_EQ(grid.NbCol(), 2);
    EXPECT_EQ(grid.GetIdentifiant(1), QStringLiteral("Ref"));
    EXPECT_EQ(grid.GetCol(QStringLiteral("Qte"))->Largeur(), 40);
    EXPECT_EQ(grid.GetCol(QStringLiteral("Qte"))->Index(), 2) << "a skipped entry takes no rank";
    EXPECT_EQ(grid.GetCol(QStringLiteral("Qte"))->Corres(), 5);
    EXPECT_TRUE(grid.GetCol(QStringLiteral("Qte"))->shownInGrid());
    // Slots follow the host's numbers, not the count of columns: Qte sits in slot 5, so two
    // columns need five slots.
    EXPECT_EQ(grid.memory().slotCount(), 5);
}

// An origin list that the host cannot describe yields no column and no message by itself. The
// single message comes from the later lookup of Ref.
TEST_F(SavedLayoutsTest, HostDescribingNothingGetsAnEmptyGrid)
{
    RecordingHost silent;
    Scroll grid;
    grid.setHost(&silent);
    grid.setSurface(&surface);
    grid.setDataBase(file.db.get());
    grid.setStyle(gridstyle::Memoire);
    grid.setTypeParametrage(QStringLiteral("NEW"));
    grid.setListeColOrigine(QStringLiteral("Ref@80//Qte@40//"));
    MessageRecorder messages;
    grid.FinParam(true);
    EXPECT_EQ(grid.NbCol(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(grid.GetCol(QStringLiteral("Ref")), nullptr);
    EXPECT_EQ(messages.texts.size(), 1);
}

} // namespace

namespace {

// Guards against a stored list being cut short. Each shown entry takes 34 characters, 28 for the
// identifier and 6 for a part such as @100//, so thirty give 1020. The last ten columns go to the
// complement list, which holds no widths.
TEST_F(SavedLayoutsTest, LongestLayoutIsStoredWhole)
{
    auto grid = std::make_unique<Scroll>();
    QString expected;
    QString complement;
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("Colonne_%1_LongueDesignation").arg(i, 2, 10, QLatin1Char('0'));
        grid->AddCol(makeColumn(id, 100 + i, 2, i < 30 ? place::Grille : place::Complement));
        if (i < 30)
            expected += id + QStringLiteral("@%1//").arg(100 + i);
        else
            complement += id + QStringLiteral("//");
    }
    grid->setSurface(&surface);
    grid->setDataBase(file.db.get());
    grid->setStyle(gridstyle::Memoire);
    grid->setTypeParametrage(QStringLiteral("LONG"));
    grid->FinParam();
    // The grid is released before the row is read, so the check also covers what its release may
    // write.
    grid.reset();
    LayoutStore store(file.db.get());
    ASSERT_TRUE(store.open());
    const auto saved = store.firstOf(QStringLiteral("LONG"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_GT(expected.size(), 1000);
    EXPECT_EQ(saved->champsScroll, expected);
    EXPECT_EQ(saved->champsCompl, complement);
}

} // namespace
