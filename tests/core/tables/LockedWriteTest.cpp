/*
 * Checks how record saves, edits, deletions and table changes behave when two connections, mine
 * and theirs, work on the same company file. A test usually lets theirs take a lock or change a
 * record, then acts through mine and checks the return code, the boxes shown and the stored name.
 * The helpers return 0 for success and 1 for failure, while direct calls to Edit and Update throw
 * a RuntimeError. The clock's onPause hook runs inside the wait, which lets a single thread play
 * both workstations.
 */
#include "TablesFixture.h"
#include "core/tables/RecordChange.h"
#include "platform/dao/Errors.h"
#include "platform/runtime/RuntimeError.h"
#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "support/ErrorJournal.h"

#include <sqlite3.h>


namespace {

// The other workstation holds a write on the file until it commits (on
// another record: a change of the same one would be a different conflict).
void holdWriteLock(dao::Database* db, const QString& code)
{
    // The transaction stays open on return, and the caller must end it with CommitTrans or
    // Rollback. SQLite allows one writer per file, so a change to C2 also blocks a write to C1.
    db->BeginTrans();
    auto rs = OuvreTable(db, {QStringLiteral("Client"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {code});
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Autre poste"));
    rs->Update();
}

using LockedWriteTest = TablesTest;

TEST_F(LockedWriteTest, LockedRecordWaitsWithStateTextAndSucceedsOnceReleased)
{
    // Both clients are saved before the lock is taken, as these writes would otherwise have to
    // wait for it themselves.
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    addClient(mine.get(), QStringLiteral("C2"), QStringLiteral("Martin"));
    holdWriteLock(theirs.get(), QStringLiteral("C2"));
    // Releases the lock from inside the wait, at the first pause from 60000 ms on. That is before
    // the two-minute question, so no box is expected. The level is back to 0 afterwards, so later
    // pauses do nothing.
    clock.onPause = [&](qint64 now) {
        if (now >= 60000 && theirs->TransactionLevel() > 0)
            theirs->CommitTrans();
    };
    MessageRecorder recorder;
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    // Gives the panel a text of its own, which must come back when the wait is over.
    panel.setCaption(QStringLiteral("Saisie client"));
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    EXPECT_EQ(EnregistreModif(rs.get()), 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
    // The waiting text has already been replaced by now, so it is looked for in the history.
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Transaction en cours, veuillez patienter ... ")));
    EXPECT_EQ(panel.text, QStringLiteral("Saisie client"));
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Dupont"));
}

TEST_F(LockedWriteTest, AfterTwoMinutesTheNetworkQuestionNamesTheHolder)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    addClient(mine.get(), QStringLiteral("C2"), QStringLiteral("Martin"));
    // Nothing releases this lock during the save, so the wait runs until the question is asked.
    holdWriteLock(theirs.get(), QStringLiteral("C2"));
    MessageRecorder recorder(2); // "&Interrompre"
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    // Giving up comes back as 1, with no exception for the caller to catch.
    EXPECT_EQ(EnregistreModif(rs.get()), 1);
    EXPECT_GE(clock.now, tables::kAskAfterMs);
    ASSERT_EQ(recorder.shown.size(), 2);
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Réseau"));
    EXPECT_TRUE(recorder.shown[0].lines[1].startsWith(QStringLiteral("la fin des traitements effectués par le poste ")))
        << recorder.shown[0].lines[1].toStdString();
    // The second box only announces the interruption; it follows the answer given to the first.
    EXPECT_EQ(recorder.shown[1].title, QStringLiteral("Interrompre"));
    // Ends the other transaction before C1 is read again, and undoes its change to C2.
    theirs->Rollback();
    rs->CancelUpdate();
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Durand"));
}

TEST_F(LockedWriteTest, WaitingOnAtTheQuestionStartsANewRound)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    addClient(mine.get(), QStringLiteral("C2"), QStringLiteral("Martin"));
    holdWriteLock(theirs.get(), QStringLiteral("C2"));
    clock.onPause = [&](qint64 now) {
        // 200000 ms lies between the first question, at about 120000, and the next one, due at
        // about 240000 if a new round begins with the answer. One box is therefore expected.
        // Without a new round, the question would come back at once.
        if (now >= 200000 && theirs->TransactionLevel() > 0)
            theirs->CommitTrans();
    };
    MessageRecorder recorder(1); // "&Attendre"
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    EXPECT_EQ(EnregistreModif(rs.get()), 0);
    EXPECT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Dupont"));
}

// A change another workstation saved since the record was read is kept:
// the save is refused with its message, the edit given up and the record
// read again, and a save tried once more writes nothing over it.
TEST_F(LockedWriteTest, ChangeMadeElsewhereSinceReadingIsReportedAndReloadedNeverOverwritten)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    MessageRecorder recorder;
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    // The edit opens before the other workstation saves, so the values it rests on are out of date
    // when it is written.
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    auto other = seek(theirs.get(), QStringLiteral("C1"));
    other->Edit();
    other->Fields("Nom").SetValue(QStringLiteral("Autre poste"));
    ASSERT_EQ(EnregistreModif(other.get()), 0);

    EXPECT_EQ(EnregistreModif(rs.get()), 1);
    // This conflict is not a lock: waiting would not make it go away, so the save is refused
    // without a pause.
    EXPECT_EQ(clock.pauses, 0);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Mise à jour"));
    EXPECT_EQ(recorder.texts[0], QStringLiteral(" Les données ont été mises à jour par une autre tâche."));
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    // The recordset itself shows the other name, without a new seek.
    EXPECT_EQ(rs->Fields("Nom").Value().toString(), QStringLiteral("Autre poste"));
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Autre poste"));

    // Update again on an edit still open after the conflict: still refused.
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    other->Edit();
    other->Fields("Nom").SetValue(QStringLiteral("Troisième"));
    ASSERT_EQ(EnregistreModif(other.get()), 0);
    // The second attempt checks that a refused Update does not take the new values as its base and
    // then pass. Update is called directly here, so the conflict arrives as an exception rather
    // than as a return code.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            rs->Update();
            ADD_FAILURE() << "written over the other change";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), dao::err::DataChanged);
        }
    }
    rs->CancelUpdate();
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Troisième"));
}

// A pessimistic Edit meeting another workstation's write waits for it, then
// reads the record as that workstation left it; after two minutes it asks,
// and giving up leaves no edit.
TEST_F(LockedWriteTest, PessimisticEditWaitsForTheLockThenReadsTheRecordAsItIs)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    // Positioned on C1 before the transaction begins, so that only the change itself happens
    // inside it.
    auto other = seek(theirs.get(), QStringLiteral("C1"));
    theirs->BeginTrans();
    other->Edit();
    other->Fields("Nom").SetValue(QStringLiteral("Autre poste"));
    other->Update();
    clock.onPause = [&](qint64 now) {
        if (now >= 60000 && theirs->TransactionLevel() > 0)
            theirs->CommitTrans();
    };
    MessageRecorder recorder;
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    // With pessimistic locking the lock is taken by Edit, not by Update, so the wait happens in
    // the next call.
    rs->SetLockEdits(true);
    rs->Edit();
    EXPECT_GT(clock.pauses, 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
    // The seek came before their commit, so Edit must have read the record again after the wait.
    EXPECT_EQ(rs->Fields("Nom").Value().toString(), QStringLiteral("Autre poste"));
    // Built on the value just read: "Autre poste" becomes "Autre poste et moi". A stale read would
    // give "Durand et moi".
    rs->Fields("Nom").SetValue(rs->Fields("Nom").Value().toString() + QStringLiteral(" et moi"));
    EXPECT_EQ(EnregistreModif(rs.get()), 0);
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Autre poste et moi"));

    theirs->BeginTrans();
    other->Edit();
    other->Fields("Nom").SetValue(QStringLiteral("Encore"));
    other->Update();
    // Nobody commits this time, so the wait can only end at the question.
    clock.onPause = nullptr;
    // The boxes now go to this recorder, although the earlier one still exists.
    MessageRecorder interrupt(2); // "&Interrompre"
    try {
        // Called directly, so giving up arrives as an exception, and EditMode below must show that
        // no edit was left open.
        rs->Edit();
        ADD_FAILURE() << "edit without the lock";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), dao::err::CouldNotUpdateLocked);
    }
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    ASSERT_EQ(interrupt.shown.size(), 2);
    EXPECT_EQ(interrupt.shown[0].title, QStringLiteral("Réseau"));
    theirs->CommitTrans();
}

TEST_F(LockedWriteTest, DuplicateKeyIsReportedOnceOrSilently)
{
    // Stored through the other connection, so the key is already in the file when this side adds
    // the same code.
    addClient(theirs.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        MessageRecorder recorder;
        auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
        rs->AddNew();
        rs->Fields("Code").SetValue(QStringLiteral("C1"));
        rs->Fields("Nom").SetValue(QStringLiteral("Doublon"));
        // The silent argument only suppresses the box; the save fails with 1 either way.
        EXPECT_EQ(EnregistreModif(rs.get(), silent), 1);
        if (silent) {
            EXPECT_TRUE(recorder.shown.isEmpty());
        } else {
            ASSERT_EQ(recorder.shown.size(), 1);
            EXPECT_EQ(recorder.shown[0].text(), QStringLiteral(" Les données ont été mises à jour par une autre tâche."));
            EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Mise à jour"));
        }
        // Gives up the refused new record before the next pass and the final check.
        rs->CancelUpdate();
    }
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Durand"));
}

// A write the database refuses for a reason of its own reaches the error
// handler whole: the journal keeps SQLite's code, message and statement,
// and "/DEBUG" shows them below the message. The wrapper kept the number
// and text alone, and the handler had nothing more to tell.
TEST_F(LockedWriteTest, AWriteTheDatabaseRefusesKeepsSqlitesWordsInTheJournalAndForTheDeveloper)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    {
        // A plain SQLite connection adds the trigger without going through the database layer.
        // From then on each UPDATE of a Client row is aborted with the text "Client figé", a
        // refusal that no wait can cure.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        // Lets SQLite retry for up to five seconds if the file is busy.
        sqlite3_busy_timeout(raw, 5000);
        EXPECT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER Refus BEFORE UPDATE ON Client BEGIN SELECT RAISE(ABORT, 'Client figé'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // The journal is written under this folder, where errorJournalLines reads it below.
    errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
    errors::setCommandLine({QStringLiteral("/DEBUG")});
    MessageRecorder recorder;
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    EXPECT_EQ(EnregistreModif(rs.get()), 1);
    rs->CancelUpdate();
    // The command line and the company folder outlive the test, so both are cleared before the
    // checks, which may leave early.
    errors::setCommandLine({});
    errors::setCompanyFolder(QString());

    // 1811 is SQLite's extended code for a constraint raised by a trigger: the base code 19 plus 7
    // times 256.
    const QString sqlite = QStringLiteral("SQLite:1811(Client figé)");
    ASSERT_EQ(recorder.shown.size(), 1);
    const QStringList shown = recorder.shown[0].lines;
    const qsizetype at = shown.indexOf(sqlite);
    // A position of 0 would mean that nothing stands above the SQLite line, and -1 that it is
    // absent. The usual message must come first.
    ASSERT_GT(at, 0) << shown.join('\n').toStdString();
    // value() gives an empty string past the end of the list, so a missing statement line fails
    // the check instead of reading out of range.
    EXPECT_TRUE(shown.value(at + 1).startsWith(QStringLiteral("SQL:UPDATE "))) << shown.join('\n').toStdString();
    const QStringList journal = errorJournalLines(dir.path());
    // The last two of the seven lines carry the same SQLite text and statement as the box.
    ASSERT_EQ(journal.size(), 7) << journal.join('\n').toStdString();
    EXPECT_TRUE(journal[5].endsWith(QStringLiteral("       ") + sqlite)) << journal[5].toStdString();
    EXPECT_TRUE(journal[6].endsWith(QStringLiteral("       ") + shown[at + 1])) << journal[6].toStdString();
    // The trigger fires before the update, so the stored name is unchanged.
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Durand"));
}

TEST_F(LockedWriteTest, DeletingARecordAnotherWorkstationDeletedIsDone)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    auto other = seek(theirs.get(), QStringLiteral("C1"));
    // The record disappears after rs was placed on it, so rs still points at a row that no longer
    // exists.
    ASSERT_EQ(SupprimeEnregistrement(other.get()), 0);
    MessageRecorder recorder;
    // The record is gone, which is what the caller wanted, so this counts as success and shows
    // nothing.
    EXPECT_EQ(SupprimeEnregistrement(rs.get()), 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
}

TEST_F(LockedWriteTest, TableDefinitionsAppendAndDelete)
{
    MessageRecorder recorder;
    // Removing a table that does not exist is a success as well.
    EXPECT_EQ(SupprimeTable(mine.get(), QStringLiteral("Absente")), 0);

    // Builds a new definition for each call, with a single text column of eight characters.
    auto define = [&](const QString& name) {
        dao::TableDef td = mine->CreateTableDef(name);
        td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        return td;
    };
    ASSERT_EQ(AjouteDefinitionTable(mine.get(), define(QStringLiteral("Tmp_Liste"))), 0);
    // This row is there to be lost: the next call names the same table in capitals, and the count
    // must then be 0.
    mine->Execute(QStringLiteral("INSERT INTO Tmp_Liste (Code) VALUES ('A')"));
    // An existing temporary table is emptied.
    EXPECT_EQ(AjouteDefinitionTable(mine.get(), define(QStringLiteral("TMP_LISTE"))), 0);
    // The count takes its table name by reference and may rewrite it, so it needs a variable
    // rather than a literal.
    QString name = QStringLiteral("Tmp_Liste");
    setCompanyDatabase(mine);
    EXPECT_EQ(CompteEnregistrements(name), 0);

    // Any other existing table keeps its rows.
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    // Client is not a temporary table, so the definition is refused with 1, without a box, and the
    // row stays.
    EXPECT_EQ(AjouteDefinitionTable(mine.get(), define(QStringLiteral("Client"))), 1);
    name = QStringLiteral("Client");
    EXPECT_EQ(CompteEnregistrements(name), 1);
    // The count has put the name in brackets in the caller's own variable.
    EXPECT_EQ(name, QStringLiteral("[Client]"));
    EXPECT_TRUE(recorder.shown.isEmpty());

    EXPECT_EQ(SupprimeTable(mine.get(), QStringLiteral("Tmp_Liste")), 0);
    EXPECT_FALSE(mine->TableDefs().Contains(QStringLiteral("Tmp_Liste")));
}

TEST_F(LockedWriteTest, CountKeepsABracketedNameAndFailsToZero)
{
    setCompanyDatabase(mine);
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    addClient(mine.get(), QStringLiteral("C2"), QStringLiteral("Martin"));
    // A name that already has brackets must not get a second pair.
    QString name = QStringLiteral("[Client]");
    EXPECT_EQ(CompteEnregistrements(name), 2);
    EXPECT_EQ(name, QStringLiteral("[Client]"));
    name = QStringLiteral("Devis");
    EXPECT_EQ(CompteEnregistrements(name), 0);
    // The name is put in brackets even when the count comes back as 0.
    EXPECT_EQ(name, QStringLiteral("[Devis]"));
}

TEST_F(LockedWriteTest, SeekWithTooManyKeysDoesNotMove)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    auto rs = seek(mine.get(), QStringLiteral("C1"));
    QStringList boxes;
    // This box is a different request type from the ones MessageRecorder is used for here, so it
    // gets its own responder.
    modal::ScopedResponder<messages::PlainBoxRequest> box([&](const messages::PlainBoxRequest& r) {
        boxes << r.text;
        return 1;
    });
    // Nine values are more than the search accepts. It must refuse them before it touches the
    // position, so the record read below is still C1.
    const QVariantList nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(ChercheCle(rs.get(), QStringLiteral("="), nine));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Nombre d'arguments incorrect !")});
    EXPECT_EQ(LitChamp(rs.get(), QStringLiteral("Code")).toString(), QStringLiteral("C1"));
}

TEST_F(LockedWriteTest, NullFieldsReadByType)
{
    auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
    // An empty table has no first record, which is reported as 1.
    EXPECT_EQ(LitPremier(rs.get()), 1);
    rs->AddNew();
    // Only the code is filled in, so Nom is stored as null.
    rs->Fields("Code").SetValue(QStringLiteral("C9"));
    ASSERT_EQ(EnregistreModif(rs.get()), 0);
    EXPECT_EQ(LitPremier(rs.get()), 0);
    EXPECT_EQ(LitDernier(rs.get()), 0);
    const QVariant nom = LitChamp(rs.get(), QStringLiteral("Nom"));
    // The null keeps the type of its column: it reads as a QString variant, not as an invalid one,
    // and still counts as empty.
    EXPECT_EQ(nom.typeId(), QMetaType::QString);
    EXPECT_TRUE(EstVide(nom));
    EXPECT_TRUE(EstVide(QVariant()));
    // Zero is a value, not an absence.
    EXPECT_FALSE(EstVide(0));
    // A null variant is turned into empty text that callers can use directly.
    EXPECT_EQ(ValeurNonNulle(QVariant()).toString(), QString(QLatin1String("")));
}

} // namespace

// A pessimistic Edit while another workstation holds the write lock: the
// write waits for it like any lock conflict instead of the Edit failing.
TEST_F(LockedWriteTest, APessimisticEditMeetingALockIsWaitedForAtTheWrite)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    addClient(mine.get(), QStringLiteral("C2"), QStringLiteral("Martin"));
    holdWriteLock(theirs.get(), QStringLiteral("C2"));
    clock.onPause = [&](qint64 now) {
        if (now >= 60000 && theirs->TransactionLevel() > 0)
            theirs->CommitTrans();
    };
    MessageRecorder recorder;
    auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    // OuvreTable gave a pessimistic recordset without being asked. The test rests on this, since
    // an optimistic Edit would not meet the lock at all.
    ASSERT_TRUE(rs->LockEdits());
    ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("C1")}));
    // The lock on C2 is still held here, yet this call must not throw.
    rs->Edit();
    rs->Fields("Nom").SetValue(QStringLiteral("Dupont"));
    EXPECT_EQ(EnregistreModif(rs.get()), 0);
    // The lock is released at 60000 ms at the earliest, so a smaller value would mean the save did
    // not wait for it.
    EXPECT_GE(clock.now, 60000);
    EXPECT_TRUE(recorder.shown.isEmpty());
    EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Dupont"));
    // Their change to C2 survives next to the one made here.
    EXPECT_EQ(nameOf(QStringLiteral("C2")), QStringLiteral("Autre poste"));
}

// A change that depends on the record is made again on the record as the
// other workstation left it, whether it met their lock or their change.
TEST_F(LockedWriteTest, AChangeOfTheRecordIsMadeAgainOnTheRecordAsLeftElsewhere)
{
    addClient(mine.get(), QStringLiteral("C1"), QStringLiteral("Durand"));
    // Appends to whatever name it finds, so the result tells which version of the record it ran
    // on, and a change applied twice would show as "bis bis".
    const RecordChange addBis = [](dao::Recordset& r) {
        r.Fields("Nom").SetValue(r.Fields("Nom").Value().toString() + QStringLiteral(" bis"));
    };
    MessageRecorder recorder;
    for (const bool pessimistic : {true, false}) {
        SCOPED_TRACE(pessimistic);
        // Their uncommitted change holds the lock until the first pause.
        holdWriteLock(theirs.get(), QStringLiteral("C1"));
        // Ignores the time and commits at the first pause, so the wait is as short as possible.
        clock.onPause = [&](qint64) {
            if (theirs->TransactionLevel() > 0)
                theirs->CommitTrans();
        };
        // Read while their change is uncommitted, so this still sees the earlier name. A change
        // made on that reading would give "Durand bis" in the first pass, not "Autre poste bis".
        auto rs = seek(mine.get(), QStringLiteral("C1"));
        rs->SetLockEdits(pessimistic);
        EXPECT_EQ(saveRecordChange(rs.get(), addBis), 0);
        // The second pass expects the same text because holdWriteLock first sets the name back to
        // "Autre poste".
        EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Autre poste bis"));
        if (pessimistic)
            continue; // their change cannot come between: the Edit holds the lock

        // Changed there between the reading and the write here.
        rs->Edit();
        // Saves a new name while the optimistic edit of rs is open, so that edit now rests on old
        // values.
        auto other = seek(theirs.get(), QStringLiteral("C1"));
        other->Edit();
        other->Fields("Nom").SetValue(QStringLiteral("Leur nom"));
        ASSERT_EQ(EnregistreModif(other.get()), 0);
        // Starts from an edit that is already open. The conflict is settled by reading "Leur nom"
        // and appending to it, where the old reading would have given "Autre poste bis bis".
        EXPECT_EQ(saveRecordChange(rs.get(), addBis), 0);
        EXPECT_EQ(nameOf(QStringLiteral("C1")), QStringLiteral("Leur nom bis"));
    }
    // Neither the lock nor the change made elsewhere is shown to the user when the change can
    // simply be made again.
    EXPECT_TRUE(recorder.shown.isEmpty());
}
