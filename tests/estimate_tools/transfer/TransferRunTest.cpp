/*
 * Plays complete exports and imports between office, site, plain folders and simulated diskettes.
 * A test seeds the source, installs the answering user, calls exporte or importe with a Session
 * working in tmp, then checks the databases, the list file and the messages collected in seen.
 * When an import goes into site, site is first made the open company. The same Session often
 * serves several calls, because what an earlier call prepared or restored may be used again by a
 * later one. The last test needs no database and checks only how error numbers are answered.
 */
#include "estimate_tools/transfer/ListeDev.h"
#include "estimate_tools/transfer/TransferDatabase.h"
#include "estimate_tools/transfer/TransferRun.h"

#include "ScriptedDialogue.h"
#include "support/MessageRecorder.h"
#include "support/RecordingPanel.h"
#include "TransferFixture.h"


#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/dao/Database.h"
#include "platform/files/Medium.h"
#include "platform/files/Paths.h"

#include <functional>

using namespace transfer;

namespace {

// The user answers every question with the first button and, asked for a
// diskette, puts in the next folder of `media` (none left: cancel).
class TransferRunTest : public TransferTest {
protected:
    void TearDown() override
    {
        // The drive folder and the medium capacity are set outside the fixture object and would
        // otherwise carry over into the next test.
        files::clearDriveFolders();
        files::setMediumCapacity(0);
        TransferTest::TearDown();
    }
    // The answers last as long as the returned object, so the caller must keep it in a variable.
    // Each call empties seen but leaves next alone: a test that inserts the same diskettes a
    // second time resets next itself.
    modal::ScopedResponder<messages::MessageRequest> user(QStringList media = {})
    {
        seen.clear();
        return modal::ScopedResponder<messages::MessageRequest>([this, media](const messages::MessageRequest& r) {
            seen << r.text();
            // An operation that keeps asking again would never end with an automatic answer. Past
            // 60 messages the test is failed and the second button is used to get out.
            if (seen.size() > 60) {
                ADD_FAILURE() << "endless questions";
                return 2;
            }
            // Only the two-button form of this window asks for a diskette. Other messages with the
            // same title get the first button and use up no folder.
            if (r.title == QLatin1String("Disquettes") && r.buttons.size() == 2) {
                if (next >= media.size())
                    return 2;
                files::setDriveFolder(QLatin1Char('A'), media.at(next++), 2);
            }
            return 1;
        });
    }
    // Creates the folder that stands for a diskette and returns its full path.
    QString medium(const QString& name)
    {
        QDir(dir.path()).mkpath(name);
        return path(name);
    }
    Options options(bool deletion = false)
    {
        Options o;
        // Deletion applies to the side the estimates come from: the company on export, the
        // transfer source on import.
        o.suppression = deletion;
        o.client = true;
        o.elements = true;
        return o;
    }
    QStringList totals(dao::Database& db)
    {
        // One text per estimate, such as "D1:150", so two databases can be compared as plain
        // lists.
        return column(db, QStringLiteral("SELECT Code & ':' & TotalHT FROM Devis ORDER BY Code"));
    }
    QStringList lines(dao::Database& db)
    {
        // Includes the amount of each line, for instance "D1:1:Tuiles:100" for 10 x 10.
        return column(db, QStringLiteral("SELECT Code & ':' & NumLig & ':' & Libelle & ':' & Qte * Pv FROM DevisLigne "
                                         "ORDER BY Code, NumLig"));
    }
    int shown(const QString& start) const
    {
        int n = 0;
        // Each match adds 1. Comparing only the start lets a test leave out the variable end of a
        // message.
        for (const QString& t : seen)
            n += t.startsWith(start);
        return n;
    }

    ScriptedDialogue dialogue;
    QStringList seen;
    // Index of the next folder to insert; it keeps its value from one user() to the next.
    int next = 0;
};

TEST_F(TransferRunTest, TwoEstimatesTravelThroughAFolderWithTheirLinesAndTotals)
{
    estimate(*office, QStringLiteral("D1"));
    // The quotes in the name must survive both the database copy and the quoted text of the list.
    estimate(*office, QStringLiteral("D2"), QStringLiteral("TOIT"), QStringLiteral("SARL \"LE TOIT\""));
    add(*office, "Client", {{"Code", "DUPONT"}, {"Nom", "Dupont"}, {"CP", "75001"}});
    add(*office, "Client", {{"Code", "TOIT"}, {"Nom", "SARL \"LE TOIT\""}, {"CP", "75001"}});
    Session session(path(QStringLiteral("tmp")));
    {
        auto u = user();
        // An empty list of codes stands for all the estimates, as the first question checked below
        // confirms.
        const Bilan b = exporte(*office, path(QStringLiteral("out")), {}, options(), dialogue, session);
        EXPECT_EQ(b.resultat.transferes, QStringList({"D1", "D2"}));
    }
    // The answering object is gone by now, but seen belongs to the fixture and still holds the
    // messages.
    EXPECT_EQ(seen.first(), decoded("?#Confirmez-vous l'export de tous les devis ?"));
    EXPECT_EQ(seen.last(), decoded("i#2/2 devis ont été exportés avec succès."));
    auto exported = dao::OpenDatabase(path(QStringLiteral("out/VelmaDev.MDB")));
    EXPECT_EQ(exported->TableDefs().Count(), 9);
    EXPECT_EQ(column(*exported, QStringLiteral("SELECT Code FROM Client ORDER BY Code")), QStringList({"DUPONT", "TOIT"}));
    // Closed before the import needs the same file.
    exported->Close();
    const QList<LigneListe> listed = litListe(path(QStringLiteral("out/ListeDev.DAT")));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(1).nom, QStringLiteral("SARL \"LE TOIT\""));
    EXPECT_EQ(totals(*office).size(), 2) << "without deletion the company keeps its estimates";

    open(site);
    {
        auto u = user();
        const Bilan b = importe(*site, path(QStringLiteral("out")), {}, options(), dialogue, session);
        EXPECT_EQ(b.resultat.transferes.size(), 2);
    }
    EXPECT_EQ(seen.last(), decoded("i#2/2 devis ont été importés avec succès."));
    // Neither company deleted anything, so the two sides must now match estimate by estimate, and
    // line by line just below.
    EXPECT_EQ(totals(*site), totals(*office));
    EXPECT_EQ(lines(*site), lines(*office));
    EXPECT_EQ(column(*site, QStringLiteral("SELECT CodeClient FROM Devis ORDER BY Code")), QStringList({"DUPONT", "TOIT"}));
}

TEST_F(TransferRunTest, ASecondExportReusesTheTransferDatabaseAndImportWithDeletionEmptiesTheSource)
{
    estimate(*office, QStringLiteral("D1"));
    estimate(*office, QStringLiteral("D2"));
    Session session(path(QStringLiteral("tmp")));
    auto u = user();
    exporte(*office, path(QStringLiteral("out")), {QStringLiteral("D1")}, options(), dialogue, session);
    // Only the database is removed; the list still names D1. The second export must start both
    // afresh, which the single remaining entry checks further down.
    QFile::remove(path(QStringLiteral("out/VelmaDev.MDB")));
    exporte(*office, path(QStringLiteral("out")), {QStringLiteral("D2")}, options(), dialogue, session);
    // With a single code given, the question names the estimate instead of speaking of all of
    // them.
    EXPECT_EQ(shown(decoded("?#Confirmez-vous l'export du devis [D2] ?")), 1);
    EXPECT_EQ(litListe(path(QStringLiteral("out/ListeDev.DAT"))).size(), 1);

    open(site);
    importe(*site, path(QStringLiteral("out")), {}, options(true), dialogue, session);
    // D1 went through the same Session earlier, so its absence shows that the reused database was
    // emptied between the two exports.
    EXPECT_EQ(column(*site, QStringLiteral("SELECT Code FROM Devis")), QStringList{"D2"});
    auto source = dao::OpenDatabase(path(QStringLiteral("out/VelmaDev.MDB")));
    // Deleting on import empties the tables and the list but leaves the transfer database itself
    // in place.
    EXPECT_EQ(value(*source, QStringLiteral("SELECT Count(*) FROM Devis")).toInt(), 0);
    EXPECT_EQ(value(*source, QStringLiteral("SELECT Count(*) FROM DevisLigne")).toInt(), 0);
    source->Close();
    EXPECT_TRUE(litListe(path(QStringLiteral("out/ListeDev.DAT"))).isEmpty());
}

TEST_F(TransferRunTest, TheStatusPanelTellsEachStepAndIsClearedAtTheEnd)
{
    estimate(*office, QStringLiteral("D1"));
    Session session(path(QStringLiteral("tmp")));
    auto u = user();
    RecordingPanel panel;
    exporte(*office, path(QStringLiteral("out")), {}, options(true), dialogue, session);
    // The order matters as much as the texts. The deletion step appears because of options(true),
    // and the final empty text is the clearing of the panel.
    EXPECT_EQ(panel.history, QStringList({decoded("Création du fichier d'export en cours, veuillez patienter ..."),
                                          QStringLiteral("Export des articles/ouvrages..."),
                                          QStringLiteral("Copie en cours ..."),
                                          QStringLiteral("Suppression du devis..."), QString()}));
    panel.history.clear();
    open(site);
    importe(*site, path(QStringLiteral("out")), {}, options(), dialogue, session);
    // No database has to be created on import and no deletion is asked for, so only the two
    // copying steps remain before the clearing.
    EXPECT_EQ(panel.history, QStringList({QStringLiteral("Import des articles/ouvrages..."),
                                          QStringLiteral("Copie en cours ..."), QString()}));
}

TEST_F(TransferRunTest, ATransferDatabaseOfTheOtherCurrencyIsRefusedBeforeAnyQuestion)
{
    estimate(*office, QStringLiteral("D1"));
    site->Execute(QStringLiteral("UPDATE DefSte SET DossierEuro = False"));
    // The file is built from site after its currency was switched, then put where the export looks
    // for an existing transfer database.
    QFile::copy(createTransferDatabase(*site, path(QStringLiteral("tmp"))), path(QStringLiteral("out/VelmaDev.MDB")));
    Session session(path(QStringLiteral("tmp")));
    auto u = user();
    const Bilan b = exporte(*office, path(QStringLiteral("out")), {}, options(), dialogue, session);
    // The run reports that the user should go back to choosing a folder, and that the transfer was
    // not started.
    EXPECT_TRUE(b.retourDossier);
    EXPECT_FALSE(b.lance);
    // A single message means that the refusal came before the usual confirmation.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().startsWith(decoded("!#Le fichier d'export sélectionné possède une monnaie")));
}

TEST_F(TransferRunTest, ExportingToACompanyFolderWritesIntoItsDatabase)
{
    estimate(*office, QStringLiteral("D1"));
    Session session(path(QStringLiteral("tmp")));
    auto u = user(); // "&Dossier"
    // The folder holds a company database, so the first question offers a choice, and the
    // automatic first button takes the company itself as destination.
    exporte(*office, path(QStringLiteral("site")), {}, options(true), dialogue, session);
    EXPECT_TRUE(seen.first().startsWith(decoded("?#La destination spécifiée correspond à l'un@des dossiers")));
    EXPECT_EQ(column(*site, QStringLiteral("SELECT Code FROM Devis")), QStringList{"D1"});
    EXPECT_TRUE(column(*office, QStringLiteral("SELECT Code FROM Devis")).isEmpty());
    // The estimate went straight into the tables of site, without a transfer file being left
    // beside them.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("site/VelmaDev.MDB"))));
}

TEST_F(TransferRunTest, ImportingFromACompanyFolderAsksFirstThenTakesItsEstimates)
{
    estimate(*site, QStringLiteral("S1"));
    Session session(path(QStringLiteral("tmp")));
    auto u = user();
    // Here the source is the live database of site, so deletion removes the estimate from that
    // company and not from an intermediate file.
    importe(*office, path(QStringLiteral("site")), {}, options(true), dialogue, session);
    EXPECT_TRUE(seen.first().startsWith(decoded("?#La source spécifiée correspond à l'un des@dossiers")));
    EXPECT_EQ(column(*office, QStringLiteral("SELECT Code FROM Devis")), QStringList{"S1"});
    EXPECT_TRUE(column(*site, QStringLiteral("SELECT Code FROM Devis")).isEmpty()) << "deleted from the source";
}

TEST_F(TransferRunTest, ThreeDiskettesAreAnnouncedAndGiveTheEstimatesBack)
{
    for (int i = 1; i <= 6; ++i)
        estimate(*office, QStringLiteral("D%1").arg(i));
    Session session(path(QStringLiteral("tmp")));
    // The medium is sized so that the transfer database takes three pieces.
    const QString probe = createTransferDatabase(*office, path(QStringLiteral("tmp")));
    // An empty transfer database is measured and then removed, so that the size follows the schema
    // instead of being fixed in the test.
    const qint64 size = QFileInfo(probe).size();
    QFile::remove(probe);
    // A medium holds 40 % of that size: two hold 80 %, which is too little, and three hold 120 %,
    // which leaves room for the rows and the list.
    files::setMediumCapacity(size * 4 / 10);
    const QStringList media{medium("d1"), medium("d2"), medium("d3")};
    {
        auto u = user(media);
        RecordingPanel panel;
        const Bilan b = exporte(*office, QStringLiteral("A:"), {}, options(true), dialogue, session);
        EXPECT_EQ(b.resultat.transferes.size(), 6);
        EXPECT_TRUE(panel.history.contains(QStringLiteral("Copie sur disquette en cours ...")));
    }
    EXPECT_EQ(shown(decoded("i#L'archivage sur disquettes prendra :@3 disquettes.")), 1);
    // The list is expected on the last diskette of the set.
    EXPECT_TRUE(QFileInfo::exists(media.at(2) + QStringLiteral("/ListeDev.DAT")));
    EXPECT_TRUE(totals(*office).isEmpty()) << "the set was written whole: the estimates leave";

    open(site);
    // The folders are handed out again from d1, as if the user put the same diskettes back in
    // order.
    next = 0;
    {
        // The estimate list restores the set; the import takes what it
        // restored, asking for no diskette again.
        auto u = user(media);
        // Restoring the set uses all three folders. The result stays with the session, which is
        // why the same session is passed to importe.
        const Source listed = sourceImport(QStringLiteral("A:"), session);
        EXPECT_TRUE(listed.trouvee && listed.archive);
        importe(*site, QStringLiteral("A:"), {}, options(), dialogue, session);
        // One more request would be answered by cancelling, with next still at 3, so the counts
        // below complete the check: the import did go through.
        EXPECT_EQ(next, 3);
    }
    EXPECT_EQ(totals(*site).size(), 6);
    // Each of the six estimates has two lines.
    EXPECT_EQ(lines(*site).size(), 12);
}

TEST_F(TransferRunTest, ADeletingExportToAFullMediumKeepsTheEstimates)
{
    estimate(*office, QStringLiteral("D1"));
    // Files kept in a folder of the medium fill it and are not offered for erasing.
    const QString full = medium(QStringLiteral("full"));
    QDir(full).mkpath(QStringLiteral("kept"));
    QFile filler(full + QStringLiteral("/kept/data.bin"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // The file alone takes up the whole capacity, so nothing more fits whatever that capacity is.
    ASSERT_TRUE(filler.resize(files::mediumCapacity()));
    filler.close();
    Session session(path(QStringLiteral("tmp")));
    {
        // The same full folder is given twice: the user tries again with no more room, then
        // cancels when the folders run out.
        auto u = user({full, full});
        const Bilan b = exporte(*office, QStringLiteral("A:"), {}, options(true), dialogue, session);
        // The run counts as started even though no estimate was exported in the end.
        EXPECT_TRUE(b.lance);
    }
    EXPECT_GE(shown(decoded("i#Trop peu de place disponible sur cette disquette")), 1);
    EXPECT_EQ(seen.last(), decoded("i#Aucun devis exporté !"));
    // Deletion was requested, but it must wait until the set is written. The header, both lines
    // and the footer therefore have to be intact.
    EXPECT_EQ(totals(*office), QStringList{"D1:150"});
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM DevisLigne")).toInt(), 2);
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM DevisPoste")).toInt(), 1);
}

TEST_F(TransferRunTest, RefusedPlacesAreToldAndNothingIsOpened)
{
    // An empty file of this name is enough to make site look like the installation folder. It is
    // closed at the end of the statement and stays on disk.
    QFile(path(QStringLiteral("site/Pradel.Exe"))).open(QIODevice::WriteOnly);
    const struct {
        const char* folder;
        int direction;
        const char* message;
    } cases[] = {
        {"", Export, "!#Vous devez saisir un répertoire."},
        {"nowhere", Export, "!#Le répertoire saisi n'existe pas."},
        {"tmp", Import, "!#Aucun fichier d'import présent sur @"},
        {"site", Import, "i#La destination spécifiée correspond au@répertoire d'installation"},
    };
    // Session and user are made anew for each case, so the single message expected below belongs
    // to that case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Session session(path(QStringLiteral("tmp")));
        auto u = user();
        // The empty case passes an empty text; going through path would give the existing
        // temporary folder instead.
        const QString folder = *c.folder ? path(QString::fromLatin1(c.folder)) : QString();
        const Bilan b = c.direction == Export ? exporte(*office, folder, {}, options(), dialogue, session)
                                              : importe(*office, folder, {}, options(), dialogue, session);
        EXPECT_TRUE(b.retourDossier);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen.first().startsWith(decoded(c.message))) << seen.first().toStdString();
    }
}

} // namespace

namespace {

TEST(TransferRunErrorsTest, FileErrorsArePassedOverAndDiskNotReadyAsksToRetry)
{
    for (int n : {5, 52, 53, 76})
        EXPECT_EQ(suiteErreur(n, Export), SuiteErreur::Ignorer) << n;
    // A number outside the passed-over group is reported to the user.
    EXPECT_EQ(suiteErreur(3022, Import), SuiteErreur::Signaler);
    {
        // The recorder answers with the given button: 1 means try again, 2 means stop. The
        // direction only changes the wording, source for an import and destination for an export.
        MessageRecorder retry(1);
        EXPECT_EQ(suiteErreur(71, Import), SuiteErreur::Reessayer);
        // value(0) gives an empty text when no message was shown, so the comparison fails cleanly
        // instead of reading past the end.
        EXPECT_EQ(retry.texts.value(0), decoded("i#Veuillez introduire la disquette source."));
        EXPECT_EQ(retry.titles.value(0), QStringLiteral("Disque non-prêt"));
    }
    MessageRecorder cancel(2);
    EXPECT_EQ(suiteErreur(71, Export), SuiteErreur::Arreter);
    EXPECT_EQ(cancel.texts.value(0), decoded("i#Veuillez introduire la disquette destination."));
}

} // namespace
