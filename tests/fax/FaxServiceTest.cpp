/*
 * Exercises the fax service's whole life on a scratch database: opening, use by other
 * workstations, releasing and reopening the file, and giving way to a mailing. InitialiseFax comes
 * first in the tests, because it fills the global faxState() and opens the database that
 * fax::faxDatabase() returns. What follows depends on whether a fax server answers: without one
 * the service holds the file itself and no fax output is offered, with one the server receives its
 * file paths and runs the timer. The tests prepare settings, files or a server beforehand, then
 * read the outcome from faxState(), from the tables and from the list of print outputs.
 */
#include "FaxFixture.h"

#include "fax/FaxServices.h"
#include "platform/dao/TableDef.h"
#include "platform/faxserver/FaxServer.h"
#include "platform/fax/FaxServerLink.h"
#include "printing/engine/PrintEngine.h"
#include "support/MessageRecorder.h"
#include "support/ReaderWorkstation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

READER_WORKSTATION_TEST()

namespace {

class FaxServiceTest : public FaxFixture {};

// Lists the tables of the file, leaving out the Jet engine's own, whose names start with "MSys".
// Sorting makes the result independent of the order in which the tables were created.
QStringList tableNames(const QString& path)
{
    auto db = dao::OpenDatabase(path);
    QStringList names;
    const dao::TableDefs defs = db->TableDefs();
    for (int i = 0; i < defs.Count(); ++i)
        if (!defs[i].Name().startsWith(QStringLiteral("MSys")))
            names << defs[i].Name();
    names.sort();
    return names;
}

// Compared as a whole with the sorted result of tableNames(), so a new name must go in at its
// alphabetical place.
const QStringList kSixTables{QStringLiteral("Annuaire"), QStringLiteral("Archive"), QStringLiteral("Erreur"),
                             QStringLiteral("Journal"), QStringLiteral("ListeFax"), QStringLiteral("ResultatMailing")};

} // namespace

TEST_F(FaxServiceTest, WithoutAServerProgramTheFaxDatabaseIsMadeButNoFaxIsOffered)
{
    // The settings are written before InitialiseFax, which copies them into faxState(): PORT stays
    // text, while TENTATIVE "3" becomes the number 3.
    EcritParametreFax(fax::kFaxSection, QStringLiteral("PORT"), QStringLiteral("2"));
    EcritParametreFax(fax::kFaxSection, QStringLiteral("TENTATIVE"), QStringLiteral("3"));
    InitialiseFax();
    EXPECT_FALSE(faxState().available);
    EXPECT_EQ(faxState().port, QStringLiteral("2"));
    EXPECT_EQ(faxState().attempts, 3);
    EXPECT_EQ(tableNames(faxDb()), kSixTables);
    EXPECT_FALSE(printing::TelecopieDisponible());
    EXPECT_FALSE(printing::ListeSorties().contains(QStringLiteral("&Télécopie;")));
}

// Without a server the fax database stays open from the company's opening
// on: around a reorganisation, which copies the file aside and compacts it,
// it is let go all the same, or the copy would cost this workstation its
// hold on the file, and the next workstation to close would fold and delete
// the journal with the faxes queued here since.
TEST_F(FaxServiceTest, WithoutAServerTheFaxDatabaseIsLetGoAroundAReorganisation)
{
    // Jet reads a date between # signs month first, so #03/01/2024# is 1 March.
    const auto queued = [](const char* number) {
        return QStringLiteral("INSERT INTO Erreur (NumFax, DateHeureEnv) VALUES ('") + QLatin1String(number)
               + QStringLiteral("', #03/01/2024#)");
    };
    InitialiseFax();
    ASSERT_FALSE(faxState().available);
    ASSERT_NE(fax::faxDatabase(), nullptr);
    fax::faxDatabase()->Execute(queued("1"));

    FermeBaseFax();
    EXPECT_EQ(fax::faxDatabase(), nullptr);
    ASSERT_TRUE(QFile::copy(faxDb(), dir.filePath(QStringLiteral("kept-aside.mdb"))));
    OuvreBaseFax();
    ASSERT_NE(fax::faxDatabase(), nullptr);

    // Row 1 was written here before the release and row 2 by the other workstation, hence "2". Row
    // 3 then goes through the reopened handle and must be visible from outside, which gives "3".
    ASSERT_EQ(readAsAnotherWorkstation(faxDb(), {queued("2"), QStringLiteral("SELECT Count(*) FROM Erreur")}), "2");
    fax::faxDatabase()->Execute(queued("3"));
    EXPECT_EQ(readAsAnotherWorkstation(faxDb(), {QStringLiteral("SELECT Count(*) FROM Erreur")}), "3");
}

TEST_F(FaxServiceTest, TheJournalIndexesAreThoseTheListsReadBy)
{
    InitialiseFax();
    auto db = dao::OpenDatabase(faxDb());
    for (const char* table : {"Journal", "Archive"}) {
        // An index can be selected by name only on a table-type recordset, hence dbOpenTable.
        // SetIndex throws on an unknown name, so naming each index is enough to prove that it
        // exists.
        auto rs = db->OpenRecordset(QString::fromLatin1(table), dao::dbOpenTable);
        for (const char* index : {"IdFax", "DateHeureCreat", "DateHeureEnv"})
            EXPECT_NO_THROW(rs->SetIndex(QString::fromLatin1(index))) << table << " " << index;
    }
    for (const char* table : {"Erreur", "ListeFax"}) {
        auto rs = db->OpenRecordset(QString::fromLatin1(table), dao::dbOpenTable);
        EXPECT_NO_THROW(rs->SetIndex(QStringLiteral("Date"))) << table;
    }
    auto results = db->OpenRecordset(QStringLiteral("ResultatMailing"), dao::dbOpenTable);
    EXPECT_NO_THROW(results->SetIndex(QStringLiteral("Utilisateur")));
    // "Date" runs from the latest send time.
    db->Execute(QStringLiteral("INSERT INTO Erreur (NumFax, DateHeureEnv) VALUES ('1', #03/01/2024#)"));
    // The later date is inserted second, so insertion order or an ascending index would put '1'
    // first; only a descending index puts '2' there.
    db->Execute(QStringLiteral("INSERT INTO Erreur (NumFax, DateHeureEnv) VALUES ('2', #03/02/2024#)"));
    auto failed = db->OpenRecordset(QStringLiteral("Erreur"), dao::dbOpenTable);
    failed->SetIndex(QStringLiteral("Date"));
    failed->MoveFirst();
    EXPECT_EQ(failed->Fields(QStringLiteral("NumFax")).Value().toString(), QStringLiteral("2"));
}

TEST_F(FaxServiceTest, AQueueMadeBeforeGetsTheTablesItLacks)
{
    {
        // Builds a file with two of the six tables, taken from the real schema so that their
        // columns match. The block ends before InitialiseFax so that this handle is gone by then.
        schema::DatabaseDecl old(QStringLiteral("Fax.mdb"));
        for (const schema::TableDecl& t : schema::faxDatabase().tables)
            if (t.name == QLatin1String("ListeFax") || t.name == QLatin1String("Annuaire"))
                old.add(t);
        schema::writeDatabase(old, faxDb());
        auto db = dao::OpenDatabase(faxDb());
        db->Execute(QStringLiteral("INSERT INTO ListeFax (NumFax, EnCours) VALUES ('0102', 'N')"));
    }
    InitialiseFax();
    EXPECT_EQ(tableNames(faxDb()), kSixTables);
    auto db = dao::OpenDatabase(faxDb());
    // The row put in earlier is still there, so the missing tables were added around ListeFax
    // without making it again.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM ListeFax")), 1);
}

TEST_F(FaxServiceTest, AServerOfTheMachineGetsItsFilesAndItsTimerAndSleepsAroundACompaction)
{
    platformfax::FaxServer server;
    // The server must listen before InitialiseFax, under the name derived from the machine folder.
    // The service then finds it at once, and availability can be checked without running the event
    // loop.
    ASSERT_TRUE(server.listen(platformfax::serverName(fax::machineFolder())));
    InitialiseFax();
    ASSERT_TRUE(faxState().available);
    EXPECT_TRUE(printing::TelecopieDisponible());
    EXPECT_TRUE(printing::ListeSorties().contains(QStringLiteral("&Télécopie;")));
    EXPECT_EQ(server.files().dataDirectory, company::RepertoireDonnees());
    EXPECT_EQ(server.files().sharedIni, sharedSettingsPath());
    EXPECT_EQ(server.files().machineIni, fax::machineSettingsFile());
    EXPECT_TRUE(server.timerRunning());
    EXPECT_NE(fax::faxDatabase(), nullptr);

    // With a server, closing has two effects: the server goes to sleep and this process drops its
    // own handle. OuvreBaseFax must undo both.
    FermeBaseFax();
    EXPECT_TRUE(server.asleep());
    EXPECT_EQ(fax::faxDatabase(), nullptr);
    OuvreBaseFax();
    EXPECT_FALSE(server.asleep());
    EXPECT_NE(fax::faxDatabase(), nullptr);

    bool quit = false;
    QObject::connect(&server, &platformfax::FaxServer::quitRequested, [&] { quit = true; });
    // No mailing is running, so the request is granted without a question. Granting it makes the
    // server quit, which also withdraws the fax from the print outputs.
    EXPECT_TRUE(DemandeMailing());
    EXPECT_TRUE(quit);
    EXPECT_FALSE(faxState().available);
    EXPECT_FALSE(printing::TelecopieDisponible());
}

TEST_F(FaxServiceTest, TheServerProgramIsStartedWhenNoneAnswersAndQuitsWithTheService)
{
    // The test needs the path of a built server program in this variable and fails, rather than
    // being skipped, when it is empty.
    const QString program = qEnvironmentVariable("FAX_SERVER_PROGRAM");
    ASSERT_FALSE(program.isEmpty());
    fax::setServerProgram(program);
    InitialiseFax();
    // The opening goes on while the program starts: its database is open,
    // and the server is awaited from the event loop.
    EXPECT_NE(fax::faxDatabase(), nullptr);
    const QDeadlineTimer limit(10000);
    while (!faxState().available && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(faxState().available);
    EXPECT_TRUE(printing::TelecopieDisponible());
    const QString name = platformfax::serverName(fax::machineFolder());
    {
        // A second client on the same name shows that the server takes connections besides the
        // service's own. A known command returns true, an unknown one false. The block drops this
        // client before the service is stopped.
        platformfax::FaxServerClient other;
        ASSERT_TRUE(other.connectTo(name));
        EXPECT_TRUE(other.call(QStringLiteral("ActiveFax")));
        EXPECT_FALSE(other.call(QStringLiteral("Inconnue")));
    }
    fax::stopFaxService();
    EXPECT_FALSE(faxState().available);
}

TEST_F(FaxServiceTest, ARunningMailingIsInterruptedOnlyWhenTheUserConfirms)
{
    platformfax::FaxServer server;
    ASSERT_TRUE(server.listen(platformfax::serverName(fax::machineFolder())));
    InitialiseFax();
    ASSERT_TRUE(faxState().available);
    faxState().mailingRunning = true;
    {
        // The number is the answer given to the message box: 2 makes DemandeMailing give up, while
        // 1, used further down, lets it go on.
        MessageRecorder no(2);
        EXPECT_FALSE(DemandeMailing());
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts[0], QStringLiteral("Vous avez demandé l'envoi d'un mailing.\nCe traitement va être "
                                              "interrompu.\n\nConfirmez vous  l'interruption ?"));
        EXPECT_EQ(no.titles[0], QStringLiteral("Télécopie"));
        EXPECT_TRUE(faxState().available);
    }
    faxState().mailingRunning = false;
    // Another workstation's mailing matters only on a machine with a modem
    // that workstation may use.
    EcritParametre(QStringLiteral("Mailing"), QStringLiteral("Demande"), QStringLiteral("POSTE2"));
    // UTIL holds workstation names, each between slashes. POSTE2 is thus both the one asking for
    // the mailing and one allowed on this modem.
    EcritParametreFax(fax::kFaxSection, QStringLiteral("UTIL"), QStringLiteral("/POSTE2/"));
    faxState().port = QStringLiteral("1");
    faxState().currentId = 7;
    {
        MessageRecorder no(2);
        EXPECT_FALSE(DemandeMailing());
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].startsWith(QStringLiteral("L'utilisateur 'POSTE2' a demandé l'envoi d'un mailing.")));
    }
    {
        // The database assigns IdFax, so it is read back with Max and made the current fax. This
        // gives the interruption a real row marked 'O' to put back.
        auto db = openFaxDb();
        db->Execute(QStringLiteral("INSERT INTO ListeFax (NumFax, EnCours) VALUES ('0102', 'O')"));
        faxState().currentId = long(count(*db, QStringLiteral("SELECT Max(IdFax) FROM ListeFax")));
    }
    MessageRecorder yes(1);
    EXPECT_TRUE(DemandeMailing());
    // Accepting releases the modem: the port is emptied, the service is no longer available, and
    // the fax being sent returns to 'N' so that it waits again instead of being lost.
    EXPECT_TRUE(faxState().port.isEmpty());
    EXPECT_FALSE(faxState().available);
    auto db = openFaxDb();
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM ListeFax WHERE EnCours='N'")), 1);
}
