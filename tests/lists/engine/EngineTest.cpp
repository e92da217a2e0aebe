/*
 * Exercises ListEngine, which pages through a query, keeps a current line and a set of marks, and
 * deletes, searches and totals records. The query comes first, through applyView or setSql;
 * refreshPage then fills the page the tests read, and regenerate rebuilds the list after a clause
 * or the data has changed. Tests change the table through the engine or behind its back, then
 * compare the page, the current key and the counts. The main fixture has thirty customers, C01 to
 * C30, on pages of ten lines, so expected codes can be worked out by hand.
 */
#include <sqlite3.h>
#include "platform/runtime/RuntimeError.h"
#include "lists/ListFixture.h"
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "lists/engine/ListEngine.h"
#include "lists/sql/QuickSearch.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/WriteFault.h"

#include <stdexcept>

using namespace lists;

namespace {

// Code comes first, so pageCodes can read it as value 0, and Solde is column 2, the one the totals
// test uses.
const QString kSql = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");

class EngineTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        addClients(30);
        // The standard view has to be stored before applyView(-1, false) asks for it below.
        ASSERT_TRUE(ensureStandardView(db.get(), QStringLiteral("CLIENT"), QStringLiteral("Client"), kSql));
        engine = std::make_unique<ListEngine>(db, QStringLiteral("CLIENT"), QStringLiteral("Client"), kSql);
        engine->setMultiSelect(true);
        // Set before the first page is filled, which then holds C01 to C10.
        engine->setPageLines(10);
        ASSERT_TRUE(engine->applyView(-1, false));
        engine->refreshPage();
    }
    QString currentCode() const { return engine->getId().toString(); }
    // A line below the last record has an empty bookmark and gives an empty string, so an index in
    // the result is still the line number on the page.
    QStringList pageCodes() const
    {
        QStringList codes;
        for (const PageLine& l : engine->page())
            codes << (l.bookmark.isEmpty() ? QString() : l.values.value(0).toString());
        return codes;
    }
    std::unique_ptr<ListEngine> engine;
};

TEST_F(EngineTest, PagesAndPositions)
{
    EXPECT_EQ(pageCodes().first(), QStringLiteral("C01"));
    EXPECT_EQ(pageCodes().last(), QStringLiteral("C10"));
    // Without a second argument the count is relative to the current record, so 3 from C01 gives
    // C04. The result is 0 when the move took place.
    EXPECT_EQ(engine->moveTo(3), 0);
    EXPECT_EQ(engine->currentLine(), 3);
    EXPECT_EQ(currentCode(), QStringLiteral("C04"));
    // One line past the page scrolls by one line.
    engine->moveTo(7);
    EXPECT_EQ(currentCode(), QStringLiteral("C11"));
    EXPECT_EQ(engine->currentLine(), 9);
    EXPECT_EQ(pageCodes().first(), QStringLiteral("C02"));
    // The last record stands half a page below the top.
    engine->moveTo(0, PositLast);
    EXPECT_EQ(currentCode(), QStringLiteral("C30"));
    EXPECT_EQ(engine->currentLine(), 5);
    EXPECT_EQ(pageCodes()[6], QString());
    // No move reports -1.
    EXPECT_EQ(engine->moveTo(0, PositRelative), -1);
    EXPECT_EQ(engine->moveTo(5, PositRelative), -1);   // already at the end
    // Absolute positions count from 0, so 12 is the thirteenth record.
    engine->moveTo(12, PositAbsolute);
    EXPECT_EQ(currentCode(), QStringLiteral("C13"));
    engine->moveTo(0, PositFirst);
    EXPECT_EQ(engine->currentLine(), 0);
    EXPECT_EQ(currentCode(), QStringLiteral("C01"));
    // The query selects Code, the key of Client, and also sorts on it, hence the sorted column 0.
    EXPECT_TRUE(engine->keyComplete());
    EXPECT_EQ(engine->sortedColumn(), 0);
}

TEST_F(EngineTest, PagesScrollDownOverARecordDeletedHereAndStopAtTheEnd)
{
    engine->moveTo(4);
    ASSERT_EQ(currentCode(), QStringLiteral("C05"));
    ASSERT_EQ(engine->deleteCurrent(), 0);
    engine->moveTo(0, PositFirst);
    // Ten records down from C01 is C12 once C05 is gone; the page scrolls by one line.
    engine->moveTo(10);
    EXPECT_EQ(currentCode(), QStringLiteral("C12"));
    EXPECT_EQ(engine->currentLine(), 9);
    EXPECT_EQ(pageCodes(), QStringList({"C02", "C03", "C04", "C06", "C07", "C08", "C09", "C10", "C11", "C12"}));
    // The page scrolls just far enough for the target to become its last line: ten down from C12
    // is C22, which puts C13 at the top.
    engine->moveTo(10);
    EXPECT_EQ(pageCodes().first(), QStringLiteral("C13"));
    EXPECT_EQ(currentCode(), QStringLiteral("C22"));
    // Fewer than ten records left: the last one ends the page.
    engine->moveTo(10);
    EXPECT_EQ(currentCode(), QStringLiteral("C30"));
    EXPECT_EQ(pageCodes().first(), QStringLiteral("C21"));
    EXPECT_EQ(engine->currentLine(), 9);
    // Every line shows its own record.
    for (int line = 0; line < engine->pageLines(); ++line) {
        // Clicking makes the line current, so the key read from the record is compared with the
        // text shown. They would differ if a line still pointed at a record that had scrolled
        // away.
        engine->clickLine(line);
        EXPECT_EQ(currentCode(), pageCodes()[line]);
    }
}

TEST_F(EngineTest, OwnerClauseSurvivesAnOrView)
{
    // C20 has a Solde of 200, so of the two records the view's OR lets in, only C01 meets this
    // clause. Joined to the OR without brackets, it could let C20 back in.
    engine->setMainClause(QStringLiteral("Client.Solde <= 100"));
    ASSERT_TRUE(engine->setSql(QStringLiteral("SELECT Client.Code, Client.Nom FROM Client WHERE Client.Code = 'C01' OR Client.Code = 'C20' ORDER BY Client.Code")));
    engine->refreshPage();
    EXPECT_EQ(engine->recordCount(), 1);
    // This clause is added to the owner's clause and the view's condition and replaces neither.
    // C01 is a DUPONT, so no record meets all three.
    engine->setClause(QStringLiteral("Client.Nom LIKE \"MARTIN*\" OR Client.Nom LIKE \"X*\""));
    ASSERT_TRUE(engine->regenerate(&engine->effectiveClause()));
    EXPECT_EQ(engine->recordCount(), 0);
}

// The standard view keeps the query of the first caller; a caller whose
// query depends on its context forces its own on that view only.
TEST_F(EngineTest, ForcedQueryReplacesOnlyTheStandardViewsStoredOne)
{
    // Solde grows by ten a customer, so above 250 leaves C26 to C30. The view named Petits keeps
    // those below 30, which are C01 and C02.
    const QString solvent = QStringLiteral("SELECT Client.Code, Client.Nom FROM Client WHERE Client.Solde > 250");
    db->Execute(QStringLiteral("INSERT INTO SysVues (TypeVue, [Table], Nom, Sql, Modifiable, [Défaut]) "
                               "VALUES ('CLIENT', 'Client', 'Petits', 'SELECT Client.Code FROM Client "
                               "WHERE Client.Solde < 30', True, False)"));
    // The view's number is given by the database, so it is read back after the insert.
    const qint32 named = db->OpenRecordset(QStringLiteral("SELECT ID FROM SysVues WHERE Nom = 'Petits'"),
                                           dao::dbOpenSnapshot)->Fields(0).Value().toInt();
    // Same type and table as the fixture's engine but another query; the standard view already
    // stored for them holds kSql.
    ListEngine forced(db, QStringLiteral("CLIENT"), QStringLiteral("Client"), solvent);
    struct Case {
        qint32 view;
        bool force;
        long long rows;
        bool star;
    };
    // Unforced, the standard view gives 30 rows: the stored query wins over the caller's own.
    // Forced, it gives 5. The named view gives 2 either way. One engine goes through all four in
    // turn, so a forced state that stuck would spoil the cases after it.
    for (const Case& c : {Case{-1, false, 30, false}, Case{-1, true, 5, true}, Case{named, true, 2, false},
                          Case{named, false, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " forced " << c.force);
        ASSERT_TRUE(forced.applyView(c.view, c.force));
        forced.refreshPage();
        EXPECT_EQ(forced.recordCount(), c.rows);
        // A column change would be saved with the forced query, then ignored.
        EXPECT_EQ(forced.starQuery(), c.star);
    }
}

TEST_F(EngineTest, MarksIterateInListOrderAndStopAt500)
{
    // Marked out of order on purpose: the walk below must give C01, C03, C05, following the list
    // and not the order of marking.
    for (int pos : {0, 4, 2}) {
        engine->moveTo(pos, PositAbsolute);
        ASSERT_TRUE(engine->toggleMark());
    }
    EXPECT_EQ(engine->markedCount(), 3);
    QStringList walked;
    // moveNext runs past the last mark before eof turns true, so eof is tested before each key is
    // used.
    for (QVariant id = engine->moveFirst(); !engine->eof(); id = engine->moveNext())
        walked << id.toString();
    EXPECT_EQ(walked, (QStringList{QStringLiteral("C01"), QStringLiteral("C03"), QStringLiteral("C05")}));
    engine->moveTo(2, PositAbsolute);
    engine->toggleMark();   // unmark C03
    EXPECT_EQ(engine->markedCount(), 2);
    // The result is 1 although two marks were cleared, so it can't be read as a count.
    EXPECT_EQ(engine->clearAllMarks(), 1);
    EXPECT_EQ(engine->markedCount(), 0);
}

TEST_F(EngineTest, FullMarkListRefusesTheNextMark)
{
    addClients(0);
    db->BeginTrans();
    // These 480 rows bring the list to 510, enough for 500 marks and one more. A single
    // transaction spares a commit for each row.
    for (int i = 31; i <= 510; ++i)
        db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('X%1', 'N')").arg(i));
    db->CommitTrans();
    // The rows were written past the engine, so the view is applied again to take them in.
    ASSERT_TRUE(engine->applyView(-1, false));
    engine->refreshPage();
    MessageRecorder messages;
    for (int i = 0; i < 500; ++i) {
        engine->moveTo(i, PositAbsolute);
        ASSERT_TRUE(engine->toggleMark());
    }
    engine->moveTo(500, PositAbsolute);
    // Position 500 is the 501st record. The refusal shows one message and leaves the 500 marks as
    // they were.
    EXPECT_FALSE(engine->toggleMark());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Vous ne pouvez pas marquer plus de 500 lignes."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Marquage"));
    EXPECT_EQ(engine->markedCount(), 500);
}

TEST_F(EngineTest, SelectAllWalksEveryRecord)
{
    // Has to be set before setSql, since the marks are made as the new query is loaded.
    engine->setSelectAllDefault(true);
    ASSERT_TRUE(engine->setSql(kSql));
    engine->refreshPage();
    EXPECT_EQ(engine->markedCount(), 30);
    int n = 0;
    for (engine->moveFirst(); !engine->eof(); engine->moveNext())
        ++n;
    // The page has ten lines, so a count of thirty shows that the walk goes beyond what is
    // displayed.
    EXPECT_EQ(n, 30);
}

TEST_F(EngineTest, DeleteSelectRemovesTheMarkedRecordsInOneTransaction)
{
    // Positions 1, 3 and 5 are C02, C04 and C06, the codes looked for after the deletion.
    for (int pos : {1, 3, 5}) {
        engine->moveTo(pos, PositAbsolute);
        engine->toggleMark();
    }
    EXPECT_EQ(engine->deleteSelect(), 0);
    EXPECT_EQ(engine->markedCount(), 0);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Client WHERE Code IN ('C02','C04','C06')"), dao::dbOpenSnapshot);
    EXPECT_TRUE(rs->Eof());
    // Three fewer than thirty, so nothing besides the marked records went.
    EXPECT_EQ(db->TableDefs()[QStringLiteral("Client")].RecordCount(), 27);
}

TEST_F(EngineTest, DeleteSelectInterruptedMidwayLeavesEveryRecord)
{
    for (int pos : {1, 3, 5}) {
        engine->moveTo(pos, PositAbsolute);
        engine->toggleMark();
    }
    // Something other than an engine error breaks off after the first deletion.
    dao::faults::WriteFault counter(1000);
    // Called while the deletion runs. It throws once a first write has been counted, which is
    // between the first deletion and the second.
    engine->notify = [&](int) {
        if (counter.writesSeen() > 0)
            throw std::logic_error("interrupted");
    };
    EXPECT_THROW(engine->deleteSelect(), std::logic_error);
    // The callback refers to a local counter, so it is removed before that counter goes out of
    // scope.
    engine->notify = nullptr;
    // One record had really been deleted when the exception came. Level 0 and a full count of 30
    // together show that its transaction was rolled back and not left open.
    EXPECT_EQ(counter.writesSeen(), 1);
    EXPECT_EQ(dao::workspace::TransactionLevel(), 0);
    EXPECT_EQ(db->TableDefs()[QStringLiteral("Client")].RecordCount(), 30);
}

TEST_F(EngineTest, AWriteStartedDuringAnotherIsRefused)
{
    engine->moveTo(4, PositAbsolute);
    QList<int> refused;
    // Runs while the outer deletion is under way, so both calls come in the middle of a write and
    // have to be turned away without touching the table.
    engine->notify = [&](int) {
        refused << engine->deleteCurrent() << engine->deleteSelect();
    };
    ASSERT_EQ(engine->deleteCurrent(), 0);
    engine->notify = nullptr;
    // Without this check the loop below would pass on an empty list if the callback had never been
    // called.
    ASSERT_FALSE(refused.isEmpty());
    for (int answer : refused)
        EXPECT_EQ(answer, ListEngine::kWriteInProgress);
    EXPECT_EQ(db->TableDefs()[QStringLiteral("Client")].RecordCount(), 29);
    // The refusal lasts only as long as the write: the next deletion goes through as usual.
    EXPECT_EQ(engine->deleteCurrent(), 0);
}

TEST_F(EngineTest, AFailedMoveOrCountReachesTheCaller)
{
    // This move succeeds, so the exceptions below can only come from the closed file.
    ASSERT_EQ(engine->moveTo(3), 0);
    // The list's file is gone from under it: no page may pass for current.
    db->Close();
    EXPECT_THROW(engine->moveTo(1), runtime::RuntimeError);
    EXPECT_THROW(engine->refreshPage(), runtime::RuntimeError);
    EXPECT_THROW(engine->recordCount(), runtime::RuntimeError);
}

TEST_F(EngineTest, DeletingTheLastRecordLeavesTheNewLast)
{
    engine->moveTo(0, PositLast);
    EXPECT_EQ(engine->deleteCurrent(), 0);
    // Nothing follows C30, so the current record becomes the one before it and the engine is not
    // left without one.
    EXPECT_EQ(currentCode(), QStringLiteral("C29"));
}

TEST_F(EngineTest, SelectAllDeletionStepsPastARecordThatCannotGo)
{
    // A record another workstation holds cannot be deleted here.
    engine->setSelectAllDefault(true);
    // Three records, all marked by the select-all setting above.
    ASSERT_TRUE(engine->setSql(QStringLiteral("SELECT Client.Code, Client.Nom FROM Client WHERE Client.Code <= 'C03' ORDER BY Client.Code")));
    engine->refreshPage();
    // The file itself refuses to lose C02 (written behind the engine's back).
    {
        sqlite3* raw = nullptr;
        // A second connection to the same file adds a trigger that aborts the deletion of C02. It
        // is closed again before the engine writes.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TRIGGER keep BEFORE DELETE ON Client WHEN old.Code = 'C02' "
                                    "BEGIN SELECT RAISE(ABORT, 'kept'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // The failure is reported as a non-zero result, yet C01 and C03 are gone: the deletion carries
    // on with C03 after C02 has been refused.
    const int error = engine->deleteSelect();
    EXPECT_NE(error, 0);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Client WHERE Code <= 'C03'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("C02"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

TEST_F(EngineTest, QuickSearchFindsOrReportsNotFound)
{
    SearchColumn nom{QStringLiteral("Client"), QStringLiteral("Nom"), QStringLiteral("Nom"), dao::dbText, 30};
    MessageRecorder messages;
    // Even-numbered customers are the MARTINs, so the first one found is C02.
    EXPECT_EQ(engine->search(quickSearchCondition(nom, QStringLiteral("MARTIN")), false, false, QStringLiteral("MARTIN")),
              ListEngine::Found::Yes);
    EXPECT_EQ(currentCode(), QStringLiteral("C02"));
    // An empty condition with true repeats the last search from the current record and so reaches
    // the next MARTIN, C04.
    EXPECT_EQ(engine->search(QString(), true, false, QStringLiteral("MARTIN")), ListEngine::Found::Yes);
    EXPECT_EQ(currentCode(), QStringLiteral("C04"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(engine->search(quickSearchCondition(nom, QStringLiteral("DUR")), false, false, QStringLiteral("DUR")),
              ListEngine::Found::No);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("\"DUR\" non trouvé."));
    // A search that finds nothing leaves the current record where it was.
    EXPECT_EQ(currentCode(), QStringLiteral("C04"));
    // An unfinished condition gives Invalid and a message of its own; no exception reaches the
    // caller.
    EXPECT_EQ(engine->search(QStringLiteral("Client.Nom LIKE"), false, false, QString()), ListEngine::Found::Invalid);
    EXPECT_EQ(messages.shown.last().text(), QStringLiteral("Expression de recherche invalide."));
}

TEST_F(EngineTest, TotalsFollowTheClauses)
{
    engine->columns()[2].totalled = true;
    engine->setClause(QStringLiteral("Client.Code <= 'C03'"));
    ASSERT_TRUE(engine->regenerate(&engine->effectiveClause()));
    ASSERT_TRUE(engine->computeTotals());
    // C01, C02 and C03 have 10, 20 and 30. The mark on the column outlasts the rebuild of the list
    // by regenerate.
    EXPECT_DOUBLE_EQ(engine->columns()[2].total, 60);
    engine->columns()[2].totalled = false;
    // With no column marked for a total there is nothing to compute, which the result reports as
    // false.
    EXPECT_FALSE(engine->computeTotals());
}

// Invoices of the customers, related to them: a list of invoices whose
// query names nothing of the customers.
class EngineRelatedListTest : public ListFixture {
protected:
    void SetUp() override
    {
        addClients(4);
        dao::TableDef td = db->CreateTableDef(QStringLiteral("Facture"));
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        td.Fields().Append(td.CreateField(QStringLiteral("CodeClient"), dao::dbText, 8));
        td.Fields().Append(td.CreateField(QStringLiteral("Montant"), dao::dbDouble));
        db->TableDefs().Append(td);
        // This relation is the engine's only way to know how the two tables join, as neither query
        // of the test states it. It describes the link without enforcing it.
        dao::Relation r = db->CreateRelation(QStringLiteral("ClientFacture"), QStringLiteral("Client"),
                                             QStringLiteral("Facture"), dao::dbRelationDontEnforce);
        // The field bears its name in Client, and the foreign name gives its counterpart in
        // Facture.
        dao::Field f = r.CreateField(QStringLiteral("Code"));
        f.SetForeignName(QStringLiteral("CodeClient"));
        r.Fields().Append(f);
        db->Relations().Append(r);
        // Invoice Fn belongs to customer C0n and amounts to n times 100. The marker %1 occurs
        // twice and the first arg fills both places.
        for (int i = 1; i <= 4; ++i)
            db->Execute(QStringLiteral("INSERT INTO Facture (Code, CodeClient, Montant) VALUES ('F%1', 'C0%1', %2)")
                            .arg(i)
                            .arg(i * 100));
        engine = std::make_unique<ListEngine>(db, QStringLiteral("FACTURE"), QStringLiteral("Facture"), kInvoices);
        ASSERT_TRUE(engine->setSql(kInvoices));
    }
    // Initialised with the object, so it is ready when SetUp runs.
    const QString kInvoices = QStringLiteral("SELECT Facture.Code, Facture.Montant FROM Facture ORDER BY Facture.Code");
    std::unique_ptr<ListEngine> engine;
};

TEST_F(EngineRelatedListTest, ClausesAndColumnsOnARelatedTableBringItsJoin)
{
    // Customers of odd numbers are DUPONT.
    engine->setClause(QStringLiteral("Client.Nom LIKE \"DUPONT*\""));
    ASSERT_TRUE(engine->regenerate(&engine->effectiveClause()));
    EXPECT_EQ(engine->recordCount(), 2);
    engine->columns()[1].totalled = true;
    ASSERT_TRUE(engine->computeTotals());
    // The customers C01 and C03 have F1 and F3, 100 and 300, so the total has to use the joined
    // and filtered rows too.
    EXPECT_DOUBLE_EQ(engine->columns()[1].total, 400);

    // Dropped first, or the DUPONT filter would still cut the next query down to two rows.
    engine->setClause(QString());
    ASSERT_TRUE(engine->setSql(QStringLiteral("SELECT Facture.Code, Client.Nom FROM Facture ORDER BY Client.Nom DESC, Facture.Code")));
    engine->refreshPage();
    // The query names both tables without joining them. Four rows show that the relation was used,
    // since pairing every invoice with every customer would give sixteen.
    EXPECT_EQ(engine->recordCount(), 4);
    EXPECT_EQ(engine->page().first().values.value(1).toString(), QStringLiteral("MARTIN 04"));
}

TEST_F(EngineTest, QueryWithoutTheKeyIsNotComplete)
{
    // A query without Code is accepted and runs; only keyComplete tells that its lines can't be
    // identified by their key.
    ASSERT_TRUE(engine->setSql(QStringLiteral("SELECT Client.Nom FROM Client")));
    EXPECT_FALSE(engine->keyComplete());
    MessageRecorder messages;
    // Broken SQL is different: setSql returns false and shows the message itself.
    EXPECT_FALSE(engine->setSql(QStringLiteral("SELECT Client.Nom FROM Client WHERE")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text().startsWith(QStringLiteral("Erreur dans la formulation de la requête :")));
}

} // namespace

// A column without a width of its own is as wide as its type's sample, and
// as its title when that is longer: a long caption over a number is not cut.
TEST_F(EngineTest, ADefaultWidthHoldsTheTypesSampleAndTheTitle)
{
    // A fixed seven units a character stands in for a real font, so the expected widths are plain
    // arithmetic.
    engine->textWidth = [](const QString& t) { return 7 * int(t.size()); };
    // The width is the longer of sample and title, plus 8. PU is shorter than the 14 characters of
    // the number sample and gives 106, while the 23 characters of the second title give 169.
    const struct {
        int type;
        const char* title;
        int width;
    } cases[] = {
        {dao::dbDouble, "PU", 7 * 14 + 8},                                  // "999 999 999.99"
        {dao::dbDouble, "Quantité approvisionnée", 7 * 23 + 8},
        {dao::dbBoolean, "Non", 7 * 3 + 8},
        {dao::dbByte, "Niveau de tranche", 7 * 17 + 8},
    };
    for (const auto& c : cases) {
        ListColumn column;
        column.type = c.type;
        column.title = QString::fromUtf8(c.title);
        EXPECT_EQ(engine->defaultWidth(column), c.width) << c.title;
    }
}

// A record written elsewhere (the record form that created it) and the list
// rebuilt: the page keeps its top, so a record that sorts above the current
// one shows in the page. The first customer created sat above the top of the
// list until Home.
TEST_F(EngineTest, ARebuiltListKeepsItsTopAndShowsARecordComeInAbove)
{
    // Each row gives the record inserted, how far down from C01 to go first, and the top and
    // current line expected after the rebuild. For C115, twelve down is C13 at the bottom of a
    // page from C04; the insertion makes eleven records from C04 to C13, so the top moves on to
    // C05.
    const struct {
        const char* code;
        int moveTo;
        const char* top;
        int line;
    } cases[] = {
        {"C00", 0, "C00", 1},  // first of the list, the current line at the top
        {"C045", 4, "C01", 5}, // within the page
        {"C115", 12, "C05", 9}, // at the bottom of a full page: it scrolls by one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Going to the first record resets the page, so the relative move that follows gives a
        // known top line.
        engine->moveTo(0, PositFirst);
        engine->moveTo(c.moveTo);
        // The key is remembered because the line number may change: the rebuild has to find the
        // same record again, wherever it now stands.
        const QString current = currentCode();
        db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde) VALUES ('%1', 'Nouveau', 0)")
                        .arg(QString::fromLatin1(c.code)));
        ASSERT_TRUE(engine->regenerate());
        EXPECT_EQ(currentCode(), current);
        EXPECT_EQ(pageCodes().first(), QString::fromLatin1(c.top));
        EXPECT_EQ(engine->currentLine(), c.line);
        EXPECT_TRUE(pageCodes().contains(QString::fromLatin1(c.code))) << pageCodes().join(',').toStdString();
        // Takes the record out and rebuilds, so the next case starts from the same thirty
        // customers.
        db->Execute(QStringLiteral("DELETE FROM Client WHERE Code = '%1'").arg(QString::fromLatin1(c.code)));
        ASSERT_TRUE(engine->regenerate());
    }
}
