/*
 * Exercises reading, writing, inserting, deleting, clearing and sorting the lines of a Scroll,
 * first bound to database records, then held in memory. In the bound tests an edited line reaches
 * the table when another line is read or EcritLigne() is called, and a separate query then checks
 * what the file holds. In the memory tests a write goes straight to its line without moving the
 * current one, and sorting follows other rules from forty lines on, hence the cases of 39 and 40.
 * Host and canvas doubles log the events and the drawn texts. build() has to run before a
 * fixture's own grid is used, because it adds the columns and calls FinParam().
 */
#include "GridFixture.h"
#include "support/MessageRecorder.h"

#include "grid/model/GridCanvas.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Text that a line gives, drawn or read, for its field columns once its record is gone from the
// table.
const QString kSupprime = QStringLiteral("<Elément supprimé>");

// Logs the line and sort events in the order they arrive, so that a test can compare the whole
// sequence. LigneLostFocus() answers true, and with that answer the tests see the grid leave the
// line.
struct LineHost : GridHost {
    QStringList log;
    bool LigneLostFocus(const QString&) override
    {
        log << QStringLiteral("LigneLostFocus");
        return true;
    }
    void LigneGotFocus(const QString&) override { log << QStringLiteral("LigneGotFocus"); }
    void TriScroll(const QString&, const QString& id, const QString& champ, bool ascendant) override
    {
        // The last figure is 1 for an ascending sort and 0 for a descending one.
        log << QStringLiteral("TriScroll %1 %2 %3").arg(id, champ, ascendant ? "1" : "0");
    }
    void AvertirTriScroll(const QString&, const QString& id) override { log << QStringLiteral("Avertir ") + id; }
};

// Records the texts drawn, to see what a line shows.
struct TextCanvas : GridCanvas {
    QStringList texts;
    QSize size(Target) const override { return {380, 200}; }
    TitleFont surfaceFont() const override { return {QStringLiteral("Sans"), 8, 0, false, false, false}; }
    void fill(const QRect&, quint32, Target) override {}
    void line(const QPoint&, const QPoint&, quint32, Target) override {}
    void frame(const QRect&, quint32, int) override {}
    void text(const QRect&, const QString& s, int, quint32, const TitleFont* font, Target) override
    {
        if (!font)
            texts << s;
    }
    // A fixed 6 pixels per character keeps the measures independent of the fonts installed on the
    // machine.
    int textWidth(const QString& s, const TitleFont&) const override { return int(s.size()) * 6; }
    void invert(const QRect&, quint32) override {}
    void picture(int, int, const QRect&) override {}
    void scroll(const QRect&, int) override {}
    void copyToScreen(const QRect&, Target) override {}
};

// A grid bound to table Ligne (Code, Qte, a Note and a Jour the grid does
// not show) of a company file built with the grid's
// own schema calls.
class RowsRecordsetGridTest : public ::testing::Test {
protected:
    // The database is set first because the schema calls that follow go through the grid. They run
    // before build(), which inserts into this table.
    void SetUp() override
    {
        grid.setDataBase(file.db.get());
        grid.CreeTable(QStringLiteral("Ligne"), QStringLiteral("Code"), dao::dbText, 20);
        grid.CreeField(QStringLiteral("Ligne"), QStringLiteral("Qte"), dao::dbDouble, 0);
        grid.CreeField(QStringLiteral("Ligne"), QStringLiteral("Note"), dao::dbText, 30);
        grid.CreeField(QStringLiteral("Ligne"), QStringLiteral("Jour"), dao::dbDate, 0);
        grid.CreeIndex(QStringLiteral("Ligne"), QStringLiteral("Code"), QStringLiteral("Code"), false, true);
    }
    // Fills the table, then binds the grid to it. Record i gets Code 'ci' and Qte i, and the
    // source is ordered by Qte, so line i shows record i. Tests can therefore find a record by its
    // Qte even after they have changed its Code.
    void build(int records, int style = 0)
    {
        // arg() replaces both %1 markers at once: for i = 3 the values are ('c3', 3, 'n').
        for (int i = 1; i <= records; ++i)
            file.db->Execute(QStringLiteral("INSERT INTO Ligne (Code, Qte, Note) VALUES ('c%1', %1, 'n')").arg(i));
        auto code = makeColumn(QStringLiteral("Code"), 60);
        code->setChamp(QStringLiteral("Code"));
        auto qte = makeColumn(QStringLiteral("Qte"), 60);
        qte->setChamp(QStringLiteral("Qte"));
        qte->setTypeSaisie(1);
        grid.AddCol(std::move(code));
        grid.AddCol(std::move(qte));
        // No field is set on this column, so it is drawn blank and takes no part in what is
        // written.
        grid.AddCol(makeColumn(QStringLiteral("Calc"), 60));
        // Room for five lines: (100 - 16 - 4) / 16 = 5. The count of redrawn lines in the tests
        // rests on this height.
        surface.surface = QRect(10, 40, 380, 16 + 4 + 5 * 16);
        grid.setSurface(&surface);
        grid.setCanvas(&canvas);
        grid.setHost(&host);
        grid.setStyle(gridstyle::Recordset | gridstyle::LigneEntree | gridstyle::LigneSortie | style);
        grid.FinParam();
        // Binding comes after FinParam(), once the columns and their fields are known to the grid.
        grid.setJeuEnregistrement(QStringLiteral("SELECT * FROM Ligne ORDER BY Qte"));
        // Drops the events raised during set-up, so that a test sees just those of its own calls.
        host.log.clear();
    }
    // Reads the first field of the first record straight from the database, past whatever the grid
    // holds in memory. With no record it returns an invalid QVariant, which converts to an empty
    // string or 0; a test expecting such a value needs isValid() to tell the two apart.
    QVariant field(const QString& sql)
    {
        auto rs = file.db->OpenRecordset(sql);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    // Members are destroyed in reverse order, so the grid goes first, while the file, surface,
    // canvas and host it was given are still there.
    CompanyFile file;
    FakeSurface surface;
    TextCanvas canvas;
    LineHost host;
    Scroll grid;
};

TEST_F(RowsRecordsetGridTest, ReadingAnotherLineWritesTheModifiedOneAndMoves)
{
    build(6);
    EXPECT_EQ(grid.CurMaxLigne(), 6);
    grid.setCurLig(2);
    host.log.clear();
    grid.setDonnee(QStringLiteral("Code"), QStringLiteral("X2"));
    EXPECT_TRUE(grid.ligneModifiee());

    EXPECT_EQ(grid.DonneeL(5, QStringLiteral("Code")).toString(), QStringLiteral("c5"));
    EXPECT_EQ(grid.CurLig(), 5);
    EXPECT_EQ(host.log, QStringList({"LigneLostFocus", "LigneGotFocus"}));
    EXPECT_FALSE(grid.ligneModifiee());
    // The record is looked up by Qte because its Code is what has just changed.
    EXPECT_EQ(field(QStringLiteral("SELECT Code FROM Ligne WHERE Qte = 2")).toString(), QStringLiteral("X2"));
    EXPECT_EQ(field(QStringLiteral("SELECT Note FROM Ligne WHERE Qte = 2")).toString(), QStringLiteral("n"))
        << "fields without a column keep their value";
    EXPECT_EQ(grid.DonneeL(2, QStringLiteral("Qte")).toDouble(), 2.0);
}

TEST_F(RowsRecordsetGridTest, LineMadeCurrentFarAwayIsDrawnWithItsOwnValues)
{
    build(12);
    canvas.texts.clear();
    grid.setCurLig(10);
    ASSERT_EQ(canvas.texts.size(), 15) << "lines 6 to 10 redrawn";
    EXPECT_EQ(canvas.texts[0], QStringLiteral("c6"));
    EXPECT_EQ(canvas.texts[12], QStringLiteral("c10"));
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QStringLiteral("c10"));
}

// The source may be a bare table name instead of a SELECT. The test goes through the same edit,
// move and insert steps to show that such a source is writable as well.
TEST_F(RowsRecordsetGridTest, TableSourceBindsEveryRecordAndWritesThroughIt)
{
    build(3);
    grid.setJeuEnregistrement(QStringLiteral("Ligne"));
    EXPECT_EQ(grid.CurMaxLigne(), 3);
    grid.setDonneeL(2, QStringLiteral("Code"), QStringLiteral("x2"));
    EXPECT_EQ(grid.DonneeL(3, QStringLiteral("Code")).toString(), QStringLiteral("c3"));
    EXPECT_EQ(field(QStringLiteral("SELECT Code FROM Ligne WHERE Qte = 2")).toString(), QStringLiteral("x2"));
    ASSERT_TRUE(grid.Insere());
    grid.setDonnee(QStringLiteral("Code"), QStringLiteral("c4"));
    ASSERT_TRUE(grid.EcritLigne());
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne")).toInt(), 4);
}

TEST_F(RowsRecordsetGridTest, ClearingLinesLeavesTheRecords)
{
    build(4);
    grid.EffaceDonnee(2, 3);
    EXPECT_EQ(grid.CurMaxLigne(), 2);
    EXPECT_EQ(grid.DonneeL(2, QStringLiteral("Code")).toString(), QStringLiteral("c4"));
    // Without arguments it clears the whole grid, yet one blank line stays. Its empty bookmark
    // marks it as tied to no record.
    grid.EffaceDonnee();
    EXPECT_EQ(grid.CurMaxLigne(), 1);
    EXPECT_EQ(grid.CurLig(), 1);
    EXPECT_EQ(grid.bookmarkCount(), 1);
    EXPECT_TRUE(grid.bookmark(1).isEmpty());
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QString());
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne")).toInt(), 4);
}

// A grid never drops to zero lines here: with no record it holds one blank line whose bookmark is
// empty. Writing that line adds a record and fills the bookmark, and this is what makes the next
// write an update.
TEST_F(RowsRecordsetGridTest, EmptySourceGivesOneBlankLineThatWritingAdds)
{
    build(0);
    EXPECT_EQ(grid.CurMaxLigne(), 1);
    EXPECT_EQ(grid.bookmarkCount(), 1);
    EXPECT_TRUE(grid.bookmark(1).isEmpty());
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QString());

    grid.setDonnee(QStringLiteral("Code"), QStringLiteral("neuf"));
    ASSERT_TRUE(grid.EcritLigne());
    EXPECT_FALSE(grid.bookmark(1).isEmpty());
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne")).toInt(), 1);
    // Neutral values for what the line did not give; the empty number is 0.
    EXPECT_EQ(field(QStringLiteral("SELECT Note FROM Ligne")).toString(), QString());
    EXPECT_EQ(field(QStringLiteral("SELECT Qte FROM Ligne")).toDouble(), 0.0);
    // An invalid value would also have passed the empty-string comparison above, so this proves
    // that a record with a Note was really read.
    EXPECT_TRUE(field(QStringLiteral("SELECT Note FROM Ligne")).isValid());

    // The line is now that record: a second write changes it, adds nothing.
    grid.setDonnee(QStringLiteral("Qte"), 4.5);
    ASSERT_TRUE(grid.EcritLigne());
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne")).toInt(), 1);
    EXPECT_EQ(field(QStringLiteral("SELECT Qte FROM Ligne")).toDouble(), 4.5);
}

// Unlike a memory grid, a bound one does not grow when written past its end. The write is dropped
// with a message, and neither the line count nor the current line changes.
TEST_F(RowsRecordsetGridTest, WritingPastTheLastLineIsRefused)
{
    build(2);
    MessageRecorder messages;
    grid.setDonneeL(3, QStringLiteral("Code"), QStringLiteral("x"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Affectation non autorisée : Ligne inexistante"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Attention"));
    EXPECT_EQ(grid.CurMaxLigne(), 2);
    EXPECT_EQ(grid.CurLig(), 1);
}

// Supprime() removes the current line together with its record, and the next line takes its place.
// After the last record the grid falls back to the blank line with an empty bookmark, the same
// state as with an empty source.
TEST_F(RowsRecordsetGridTest, DeletingLinesDeletesRecordsDownToOneBlankLine)
{
    build(2);
    ASSERT_TRUE(grid.Supprime());
    EXPECT_EQ(grid.CurMaxLigne(), 1);
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QStringLiteral("c2"));
    ASSERT_TRUE(grid.Supprime());
    EXPECT_EQ(grid.CurMaxLigne(), 1);
    EXPECT_EQ(grid.bookmarkCount(), 1);
    EXPECT_TRUE(grid.bookmark(1).isEmpty());
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QString());
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne")).toInt(), 0);
}

TEST_F(RowsRecordsetGridTest, InsertedLineIsWrittenAsANewRecordInItsPlace)
{
    build(3);
    grid.setCurLig(2);
    ASSERT_TRUE(grid.Insere());
    EXPECT_EQ(grid.CurMaxLigne(), 4);
    EXPECT_TRUE(grid.bookmark(2).isEmpty());
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QString());
    grid.setDonnee(QStringLiteral("Code"), QStringLiteral("c1b"));
    EXPECT_EQ(grid.DonneeL(3, QStringLiteral("Code")).toString(), QStringLiteral("c2"));
    EXPECT_FALSE(grid.bookmark(2).isEmpty());
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne WHERE Code = 'c1b'")).toInt(), 1);
}

TEST_F(RowsRecordsetGridTest, RecordDeletedByAnotherConnectionShowsAsDeleted)
{
    build(3);
    // A second connection to the same file changes the table without the grid being told. It is
    // closed again before the grid redraws.
    auto other = OuvreBase({file.path});
    other->Execute(QStringLiteral("DELETE FROM Ligne WHERE Code = 'c2'"));
    FermeBase(other);

    canvas.texts.clear();
    grid.Refresh(false);
    EXPECT_EQ(canvas.texts.mid(3, 3), QStringList({kSupprime, kSupprime, QString()}))
        << "every field column of line 2; the computed one stays blank";

    EXPECT_EQ(grid.DonneeL(2, QStringLiteral("Code")).toString(), kSupprime);
    EXPECT_EQ(grid.Donnee(QStringLiteral("Qte")).toString(), kSupprime);
    EXPECT_EQ(grid.DonneeL(3, QStringLiteral("Code")).toString(), QStringLiteral("c3"));
    EXPECT_TRUE(grid.Supprime()) << "a gone record leaves its line without failing";
}

TEST_F(RowsRecordsetGridTest, TableBoundLinesAreReadFromTheFileAtEachRedraw)
{
    build(3);
    grid.setJeuEnregistrement(QStringLiteral("Ligne"));
    auto other = OuvreBase({file.path});
    other->Execute(QStringLiteral("UPDATE Ligne SET Code = 'z1' WHERE Code = 'c1'"));
    other->Execute(QStringLiteral("DELETE FROM Ligne WHERE Code = 'c2'"));
    FermeBase(other);

    canvas.texts.clear();
    grid.Refresh(false);
    EXPECT_EQ(canvas.texts.mid(0, 9), QStringList({"c1", "1", "", kSupprime, kSupprime, "", "c3", "3", ""}))
        << "the current line shows its values as read; the others as they are now";
    EXPECT_EQ(grid.DonneeL(3, QStringLiteral("Code")).toString(), QStringLiteral("c3"));
    canvas.texts.clear();
    grid.Refresh(false);
    EXPECT_EQ(canvas.texts.mid(0, 3), QStringList({"z1", "1", ""}));
}

// The direct calls report success by their result and raise no host event, although the fixture
// asks for the line events. A line outside the grid gives false and leaves the position as it was.
TEST_F(RowsRecordsetGridTest, DirectPositioningAndDeletion)
{
    build(3);
    EXPECT_TRUE(grid.PositDirect(3));
    EXPECT_EQ(grid.CurLig(), 3);
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QStringLiteral("c3"));
    EXPECT_FALSE(grid.PositDirect(4));
    EXPECT_EQ(grid.CurLig(), 3);

    EXPECT_TRUE(grid.SupprimeDirect(1));
    EXPECT_EQ(grid.CurMaxLigne(), 2);
    EXPECT_EQ(grid.CurLig(), 2);
    EXPECT_EQ(grid.Donnee(QStringLiteral("Code")).toString(), QStringLiteral("c3"));
    EXPECT_FALSE(grid.SupprimeDirect(5));
    EXPECT_EQ(field(QStringLiteral("SELECT COUNT(*) FROM Ligne")).toInt(), 2);
    EXPECT_TRUE(host.log.isEmpty()) << "no events";
}

TEST_F(RowsRecordsetGridTest, SortingIsTheHostsAndAHostWithoutItIsUnaffected)
{
    build(3);
    // Column 2 with order 1, which is descending: the host gets 0 as its last argument. The grid
    // calls TriScroll first, then AvertirTriScroll, and does not reorder anything itself.
    grid.TriScroll(2, 1);
    EXPECT_EQ(host.log, QStringList({"TriScroll Qte Qte 0", "Avertir Qte"}));

    GridHost plain;
    grid.setHost(&plain);
    grid.TriScroll(1);
    EXPECT_EQ(grid.CurMaxLigne(), 3);
}

// A memory grid of one key column and a tag column.
class RowsMemoryGridTest : public ::testing::Test {
protected:
    // The database and the kind are set although the lines live in memory, because sorting from
    // forty lines on goes through a table of the file.
    void build(int typeSaisie = 0)
    {
        grid.AddCol(makeColumn(QStringLiteral("Cle"), 60));
        grid.AddCol(makeColumn(QStringLiteral("Tag"), 60));
        grid.colonne(1)->setTypeSaisie(typeSaisie);
        grid.setSurface(&surface);
        grid.setDataBase(file.db.get());
        grid.setTypeParametrage(QStringLiteral("TRI"));
        grid.setStyle(gridstyle::Memoire);
        grid.setMaxLigne(100);
        grid.FinParam();
    }
    // Puts keys[i] on line i + 1 and tags it with that line number. As the tag moves with its key,
    // it tells after a sort where a line came from. An empty key gets no tag, so that its line
    // stays wholly blank.
    void fill(const QStringList& keys)
    {
        for (int i = 0; i < keys.size(); ++i) {
            grid.setDonneeL(i + 1, QStringLiteral("Cle"), keys[i]);
            if (!keys[i].isEmpty())
                grid.setDonneeL(i + 1, QStringLiteral("Tag"), QStringLiteral("t%1").arg(i + 1));
        }
    }
    QStringList column(int slot) const
    {
        QStringList out;
        for (int line = 1; line <= grid.CurMaxLigne(); ++line)
            out << grid.memory().value(line, slot).toString();
        return out;
    }

    CompanyFile file;
    FakeSurface surface;
    Scroll grid;
};

TEST_F(RowsMemoryGridTest, WritingPastTheLastLineExtendsIt)
{
    build();
    fill({"a", "b", "c"});
    grid.setDonneeL(10, QStringLiteral("Tag"), QStringLiteral("dix"));
    EXPECT_EQ(grid.CurMaxLigne(), 10);
    EXPECT_EQ(grid.DonneeL(10, QStringLiteral("Tag")).toString(), QStringLiteral("dix"));
    EXPECT_EQ(grid.CurLig(), 1) << "memory lines are read and written in place";
    MessageRecorder messages;
    EXPECT_FALSE(grid.DonneeL(1, QStringLiteral("Inconnue")).isValid());
    EXPECT_EQ(messages.texts, QStringList({"Colonne : Inconnue non référencée !"}));
}

// With optimisation on, the number passed in place of a column name is the slot itself, as the
// direct read of memory shows.
TEST_F(RowsMemoryGridTest, OptimisationAddressesSlots)
{
    build();
    grid.setOptimisation(true);
    grid.setDonneeL(2, 2, QStringLiteral("x"));
    EXPECT_EQ(grid.memory().value(2, 2).toString(), QStringLiteral("x"));
    EXPECT_EQ(grid.DonneeL(2, 2).toString(), QStringLiteral("x"));
}

// A Colonne obtained once from GetCol() can be passed instead of its name and reaches the same
// slot. The lookup by name ignores case: "tag" finds Tag.
TEST_F(RowsMemoryGridTest, ColumnFoundOnceIsWrittenAsItsName)
{
    build();
    fill({"a", "b"});
    Colonne* tag = grid.GetCol(QStringLiteral("Tag"));
    ASSERT_NE(tag, nullptr);
    grid.setDonneeL(2, *tag, QStringLiteral("deux"));
    grid.setDonneeL(7, *tag, QStringLiteral("sept"));
    EXPECT_EQ(grid.DonneeL(2, QStringLiteral("Tag")).toString(), QStringLiteral("deux"));
    EXPECT_EQ(grid.DonneeL(7, QStringLiteral("tag")).toString(), QStringLiteral("sept"));
    EXPECT_EQ(grid.DonneeL(2, QStringLiteral("Cle")).toString(), QStringLiteral("b")) << "other slots untouched";
    EXPECT_EQ(grid.CurMaxLigne(), 7) << "writing past the last line extends it";
}

TEST_F(RowsMemoryGridTest, ClearingLines)
{
    struct Case {
        const char* name;
        int deb;
        int fin;
        QStringList keys;
        int curMaxLigne;
    };
    const Case cases[] = {
        {"all", 0, 0, {""}, 1},
        {"the tail", 4, 0, {"1", "2", "3"}, 3},
        {"a range inside", 2, 3, {"1", "4", "5"}, 3},
        {"past the last line", 6, 9, {"1", "2", "3", "4", "5"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scroll fresh;
        fresh.AddCol(makeColumn(QStringLiteral("Cle"), 60));
        fresh.setSurface(&surface);
        fresh.setStyle(gridstyle::Memoire);
        fresh.FinParam();
        for (int i = 1; i <= 5; ++i)
            fresh.setDonneeL(i, QStringLiteral("Cle"), QString::number(i));
        fresh.EffaceDonnee(c.deb, c.fin);
        EXPECT_EQ(fresh.CurMaxLigne(), c.curMaxLigne);
        QStringList got;
        for (int line = 1; line <= fresh.CurMaxLigne(); ++line)
            got << fresh.memory().value(line, 1).toString();
        EXPECT_EQ(got, c.keys);
        // The line just after the new last one must hold no leftover, or the old value would come
        // back when the grid grows again.
        EXPECT_EQ(fresh.memory().value(c.curMaxLigne + 1, 1).toString(), QString()) << "the freed tail is empty";
    }
}

TEST_F(RowsMemoryGridTest, BlankLinesGoLastBelowFortyLinesAndFirstDescendingFromForty)
{
    struct Case {
        int lines;
        int ordre;
        bool blanksFirst;
    };
    const Case cases[] = {{39, 0, false}, {39, 1, false}, {40, 0, false}, {40, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 lines, order %2").arg(c.lines).arg(c.ordre).toStdString());
        Scroll fresh;
        fresh.AddCol(makeColumn(QStringLiteral("Cle"), 60));
        fresh.setSurface(&surface);
        fresh.setDataBase(file.db.get());
        fresh.setTypeParametrage(QStringLiteral("TRI"));
        fresh.setStyle(gridstyle::Memoire);
        fresh.FinParam();
        // Numbers are padded to two digits so that text order and line order agree: k02 comes
        // before k10.
        for (int i = 1; i <= c.lines; ++i)
            if (i != 5 && i != 20)
                fresh.setDonneeL(i, QStringLiteral("Cle"), QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
        fresh.setCurMaxLigne(c.lines);
        fresh.TriScroll(1, c.ordre);
        // First of the two blank lines: 38 of 39, 39 of 40, or 1 when blanks lead. The keys then
        // run from 1 to lines - 2, or from 3 to the end.
        const int blank1 = c.blanksFirst ? 1 : c.lines - 1;
        EXPECT_EQ(fresh.memory().value(blank1, 1).toString(), QString());
        EXPECT_EQ(fresh.memory().value(blank1 + 1, 1).toString(), QString());
        const int firstKey = c.blanksFirst ? 3 : 1;
        const int lastKey = c.blanksFirst ? c.lines : c.lines - 2;
        const QString low = QStringLiteral("k01");
        const QString high = QStringLiteral("k%1").arg(c.lines);
        EXPECT_EQ(fresh.memory().value(firstKey, 1).toString(), c.ordre == 1 ? high : low);
        EXPECT_EQ(fresh.memory().value(lastKey, 1).toString(), c.ordre == 1 ? low : high);
        EXPECT_EQ(fresh.CurMaxLigne(), c.lines);
    }
    EXPECT_FALSE(file.db->TableDefs().Contains(QStringLiteral("TRI"))) << "the sort table is dropped";
}

TEST_F(RowsMemoryGridTest, FromFortyLinesLongTextKeysSortByTheirFirstFiftyCharacters)
{
    build();
    const QString stem(50, QLatin1Char('m'));
    QStringList keys;
    for (int i = 0; i < 38; ++i)
        keys << QStringLiteral("z%1").arg(i, 2, 10, QLatin1Char('0'));
    keys << stem + QStringLiteral("b") << stem + QStringLiteral("a") + QString(300, QLatin1Char('x'));
    fill(keys);
    grid.setCurMaxLigne(40);
    grid.TriScroll(1, 0);
    const QStringList tags = column(2);
    EXPECT_EQ(tags.mid(0, 2), QStringList({"t39", "t40"})) << "equal on their first 50: kept in order";
    EXPECT_EQ(tags[2], QStringLiteral("t1"));
    // The sort table must be gone from the file once the sort is over.
    EXPECT_FALSE(file.db->TableDefs().Contains(grid.sortTableName()));
}

// Each pair would sort the other way round as text: "10" before "9", and "01/04/2025" before
// "02/03/2025". Type 1 compares numbers and type 2 dates written day first, so 2 March precedes 1
// April.
TEST_F(RowsMemoryGridTest, NumberAndDateKeysSortByValueFromFortyLines)
{
    struct Case {
        int typeSaisie;
        QString small;
        QString big;
    };
    const Case cases[] = {{1, "9", "10"}, {2, "02/03/2025", "01/04/2025"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeSaisie);
        Scroll fresh;
        fresh.AddCol(makeColumn(QStringLiteral("Cle"), 60));
        fresh.colonne(1)->setTypeSaisie(c.typeSaisie);
        fresh.setSurface(&surface);
        fresh.setDataBase(file.db.get());
        fresh.setTypeParametrage(QStringLiteral("TRI"));
        fresh.setStyle(gridstyle::Memoire);
        fresh.FinParam();
        for (int i = 1; i <= 40; ++i)
            fresh.setDonneeL(i, QStringLiteral("Cle"), i % 2 ? c.big : c.small);
        fresh.TriScroll(1, 0);
        EXPECT_EQ(fresh.memory().value(1, 1).toString(), c.small);
        EXPECT_EQ(fresh.memory().value(21, 1).toString(), c.big);
    }
}

// In the mode FinParam(true) the columns come from the host's description of each identifier in
// the origin list. This host knows none, so the grid stays empty, and later lookups give a null
// column or an invalid value with a message rather than a crash.
TEST(RowsGridHostContractTest, HostDescribingNoColumnGetsAnEmptyGrid)
{
    CompanyFile file;
    FakeSurface surface;
    RecordingHost host;
    Scroll grid;
    grid.setHost(&host);
    grid.setSurface(&surface);
    grid.setDataBase(file.db.get());
    grid.setStyle(gridstyle::Memoire);
    grid.setTypeParametrage(QStringLiteral("VIDE"));
    grid.setListeColOrigine(QStringLiteral("Ref@80//Libelle@120//"));
    MessageRecorder messages;
    grid.FinParam(true);
    EXPECT_EQ(grid.NbCol(), 0);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("DescriptionColonne Ref")));
    EXPECT_EQ(grid.GetCol(QStringLiteral("Ref")), nullptr);
    EXPECT_TRUE(messages.texts.contains(QStringLiteral("Colonne : Ref non référencée !")));
    EXPECT_FALSE(grid.Donnee(QStringLiteral("Ref")).isValid());
}

} // namespace
