/*
 * Checks the grid's columns: what a Colonne accepts as entry type and resources, and how a Scroll
 * orders, numbers, finds and creates its columns. Columns are reached by identifier or by a
 * position that starts at 1. One that the grid does not hold is asked of its host, which either
 * describes it, so that it is created, or leaves the grid to report it missing. The grids are
 * built in memory; only the last test gives one a database and a surface.
 */
#include "GridFixture.h"
#include "support/MessageRecorder.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Records the plain message boxes.
struct PlainBoxes {
    QStringList texts;
    // Declared after `texts`, which it writes to through `this`: it is set up later and removed
    // earlier, so the list exists as long as boxes can arrive. The 1 is the button returned to the
    // caller.
    modal::ScopedResponder<messages::PlainBoxRequest> scope{[this](const messages::PlainBoxRequest& r) {
        texts << r.text;
        return 1;
    }};
};

TEST(ColumnsColonneTest, EntryTypeSetsAlignmentAndRefusesUnknownTypes)
{
    struct Case {
        QList<int> types;
        int type;
        int cadrage;
        int boxes;
    };
    // The types are set one after the other on the same column. {1, 0} shows that returning to
    // type 0 also returns the alignment to the left. {1, 7} shows that a refused type leaves type
    // 1 and its right alignment untouched, and {-1} that a new column keeps its initial zeros.
    const QList<Case> cases{
        {{1}, 1, kCadrageDroite, 0},
        {{1, 0}, 0, kCadrageGauche, 0},
        {{2}, 2, kCadrageGauche, 0},
        {{6}, 6, kCadrageGauche, 0},
        {{1, 7}, 1, kCadrageDroite, 1},
        {{-1}, 0, 0, 1},
    };
    for (const Case& k : cases) {
        // New for each case, so the number of boxes belongs to that case alone.
        PlainBoxes boxes;
        Colonne c;
        for (int t : k.types)
            c.setTypeSaisie(t);
        EXPECT_EQ(c.TypeSaisie(), k.type) << k.types.last();
        EXPECT_EQ(c.Cadrage(), k.cadrage) << k.types.last();
        ASSERT_EQ(boxes.texts.size(), k.boxes) << k.types.last();
        if (k.boxes) {
            EXPECT_EQ(boxes.texts.first(), QStringLiteral("Type Saisie incorrect"));
        }
    }
}

TEST(ColumnsColonneTest, TwentyOneResourcesKeepTheFirstTwenty)
{
    PlainBoxes boxes;
    Colonne c;
    // The 21st pair is refused with a single message and the first twenty stay, so looking up 21
    // gives 0.
    for (int v = 1; v <= 21; ++v)
        c.AddRessource(v, 100 + v);
    EXPECT_EQ(c.NbreRessource(), 20);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Nombre de ressource définissable dépassé !")});
    for (int v = 1; v <= 20; ++v)
        EXPECT_EQ(c.Ressource(v), 100 + v);
    EXPECT_EQ(c.Ressource(21), 0);
    // The last pair of a value wins; numbers compare as numbers.
    Colonne d;
    d.AddRessource(QStringLiteral("O"), 1);
    d.AddRessource(QStringLiteral("O"), 2);
    d.AddRessource(1, 3);
    EXPECT_EQ(d.Ressource(QStringLiteral("O")), 2);
    // Stored under the integer 1 and found with the double 1.0.
    EXPECT_EQ(d.Ressource(1.0), 3);
}

TEST(ColumnsScrollTest, AddColGivesStyleZeroTheEnterableDefault)
{
    Scroll grid;
    grid.AddCol(makeColumn(QStringLiteral("A"), 50, 0));
    grid.AddCol(makeColumn(QStringLiteral("B"), 50, 4));
    // The second argument says where the column goes: before the named column, or at the given
    // position. A, B becomes C, A, B, and then D at position 2 gives C, D, A, B.
    grid.AddCol(makeColumn(QStringLiteral("C"), 50, 2), QStringLiteral("A"));
    grid.AddCol(makeColumn(QStringLiteral("D"), 50, 2), 2);
    // Style 0 is replaced by 10, while a style that was given, such as 4 for B, is kept.
    EXPECT_EQ(grid.GetCol(QStringLiteral("A"))->Style(), 10);
    EXPECT_EQ(grid.GetCol(QStringLiteral("B"))->Style(), 4);
    EXPECT_EQ(grid.GetIdentifiant(1), QStringLiteral("C"));
    EXPECT_EQ(grid.GetIdentifiant(2), QStringLiteral("D"));
    EXPECT_EQ(grid.GetIdentifiant(3), QStringLiteral("A"));
    // With four columns the valid positions are 1 to 4; those just outside give an empty
    // identifier and no error.
    EXPECT_EQ(grid.GetIdentifiant(0), QString());
    EXPECT_EQ(grid.GetIdentifiant(5), QString());
    EXPECT_EQ(grid.GetNumCol(QStringLiteral("b")), 4) << "identifiers are keys without case";
    grid.DeleteCol(QStringLiteral("D"));
    EXPECT_EQ(grid.NbCol(), 3);
    // Removing D from C, D, A, B moves A from position 3 to 2.
    EXPECT_EQ(grid.GetNumCol(QStringLiteral("A")), 2);
}

TEST(ColumnsScrollTest, TypeParametrageIsCutToTenCharacters)
{
    Scroll grid;
    grid.setTypeParametrage(QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(grid.TypeParametrage(), QStringLiteral("ABCDEFGHIJ"));
}

TEST(ColumnsScrollTest, ChargeTailleKeysTheLayoutByTheHostWhenItIsNamed)
{
    struct Case {
        const char* section;
        const char* entree;
        const char* kind;
    };
    // With the section "Scroll" the entry supplies the kind; with an empty or blank entry the
    // section does. The result is cut to ten characters: frmPiedFacF, with eleven, loses its last
    // letter.
    const Case cases[] = {
        {"Scroll", "frmElemOuv", "frmElemOuv"},
        {"Scroll", "frmPiedFacF", "frmPiedFac"},
        {"Scroll", "RemiseCLE", "RemiseCLE"},
        {"MODEREGLEMENT", "", "MODEREGLEM"},
        {"MODEREGLEMENT", "  ", "MODEREGLEM"},
    };
    for (const Case& c : cases) {
        Scroll grid;
        grid.ChargeTaille(QString::fromLatin1(c.section), QString::fromLatin1(c.entree));
        EXPECT_EQ(grid.TypeParametrage(), QString::fromLatin1(c.kind)) << c.section << " / " << c.entree;
    }
    Scroll grid;
    grid.ChargeTaille(QStringLiteral("Scroll"), QStringLiteral("frmElemOuv"));
    grid.ChargeTaille(QStringLiteral("Scroll"), QStringLiteral("RemiseCLE"));
    EXPECT_EQ(grid.TypeParametrage(), QStringLiteral("frmElemOuv")) << "only an empty kind is set";
}

TEST(ColumnsScrollTest, UnknownColumnIsAskedOfTheHost)
{
    RecordingHost host;
    host.known[QStringLiteral("Prix")] = {QStringLiteral("Prix"), 7};
    Scroll grid;
    grid.setHost(&host);
    grid.setStyle(gridstyle::Memoire);
    MessageRecorder messages;

    // The false argument makes the search silent: -1 comes back without a message. Without it, as
    // for Y below, the same -1 comes with one.
    EXPECT_EQ(grid.GetNumCol(QStringLiteral("X"), false), -1);
    EXPECT_TRUE(messages.texts.isEmpty());

    EXPECT_EQ(grid.GetCol(QStringLiteral("X")), nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Colonne : X non référencée !"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Attention"));
    EXPECT_EQ(grid.GetNumCol(QStringLiteral("Y")), -1);
    EXPECT_EQ(messages.texts.size(), 2);

    // The host knows this one, so the lookup itself creates the column. It is the grid's first,
    // hence index 1, and its slot number 7 makes the storage grow to seven slots.
    Colonne* prix = grid.GetCol(QStringLiteral("Prix"));
    ASSERT_NE(prix, nullptr);
    EXPECT_EQ(prix->Identifiant(), QStringLiteral("Prix"));
    EXPECT_EQ(prix->Corres(), 7);
    EXPECT_EQ(prix->Index(), 1);
    EXPECT_EQ(prix->Localisation(), place::Connue);
    EXPECT_EQ(grid.memory().slotCount(), 7) << "the storage grows to the new slot";
    // The second lookup returns the same object and does not ask the host again, as the single
    // recorded call confirms.
    EXPECT_EQ(grid.GetCol(QStringLiteral("Prix")), prix);
    EXPECT_EQ(host.calls.count(QStringLiteral("DescriptionColonne Prix")), 1);
}

TEST(ColumnsScrollTest, ColumnOfTheComplementListIsPlacedThere)
{
    // The file, surface and host are declared before the grid, which is given pointers to them, so
    // they outlive it.
    CompanyFile file;
    FakeSurface surface;
    RecordingHost host;
    host.known[QStringLiteral("Ref")] = {QStringLiteral("Référence"), 1};
    host.known[QStringLiteral("Note")] = {QStringLiteral("Note"), 2};
    Scroll grid;
    grid.setHost(&host);
    grid.setSurface(&surface);
    grid.setDataBase(file.db.get());
    grid.setStyle(gridstyle::Memoire);
    grid.setTypeParametrage(QStringLiteral("TEST"));
    grid.setListeColOrigine(QStringLiteral("Ref@80//"));
    grid.setListeComplOrigine(QStringLiteral("Note//"));
    // Called once both lists are set. "Note" stands only in the complement list, and its column
    // must be placed there rather than among the ordinary ones.
    grid.FinParam(true);
    Colonne* note = grid.GetCol(QStringLiteral("Note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Localisation(), place::Complement);
}

} // namespace
