/*
 * Runs the reorganisation of a company's database files and checks what it leaves behind, mostly
 * through its window and in places by calling the run function directly. The fixture creates and
 * opens a company for each test, and the test then prepares the files, starts the run and reads
 * the results. Those results come from the window's labels, the messages shown, the files on disk
 * and the STE.JNL journal. Some tests replace the compaction step to raise an error or to act in
 * the middle of a run. That replacement is shared state, so it has to be removed after each test.
 */
#include "company/support/CompanyFixture.h"
#include "support/FormTexts.h"

#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/reorganisation/ReorganisationRun.h"
#include "utilities/reorganisationwindow/frmUtiReorg.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>


namespace {

// The first test sizes its array and its loops to these three entries, so a file added here must
// be added there too.
const char* const kCompanyFiles[] = {"Pradel.mdb", "PrmEdt.mdb", "Date.mdb"};

// Holds one open company per test and the window under test. The helpers either drive the window
// as a user would or call the run without it.
class ReorganisationTest : public ShellTest {
protected:
    // The current folder has to be set before OuvreSociete, which takes no argument and so depends
    // on state set beforehand.
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany(QStringLiteral("Martin BTP"));
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
    void TearDown() override
    {
        // An empty function takes out whatever compactor the test installed. Some of them capture
        // the test's local variables by reference, so one left in place would reach dead variables
        // in a later run.
        reorg::setCompactor({});
        // The tests turn off deletion on close, so the window has to be freed here. The QPointer
        // is null if no window was opened or if it is already gone, and deleting null does
        // nothing.
        delete window;
        ShellTest::TearDown();
    }

    // The name is appended directly, so the folder path must already end with its separator.
    QString file(const char* name) const { return folder(dossier) + QString::fromLatin1(name); }

    // Room a compaction gives back: a table of long texts made and dropped.
    void inflate(const char* name)
    {
        auto base = dao::OpenDatabase(file(name));
        base->Execute(QStringLiteral("CREATE TABLE Gonfle (T MEMO)"));
        // One hundred rows of 10,000 characters make about a million characters, twice the 500,000
        // bytes by which the first test expects each file to shrink.
        for (int i = 0; i < 100; ++i)
            base->Execute(QStringLiteral("INSERT INTO Gonfle (T) VALUES ('%1')").arg(QString(10000, QLatin1Char('x'))));
        base->Execute(QStringLiteral("DROP TABLE Gonfle"));
        base->Close();
    }
    qint64 size(const char* name) const { return QFileInfo(file(name)).size(); }

    // Returns an empty string when the file has no AccessVersion property, so a file without a
    // stamp can be compared like the others.
    QString stamp(const char* name)
    {
        auto base = dao::OpenDatabase(file(name), false, true);
        const dao::Properties p = base->Properties();
        return p.Contains(QStringLiteral("AccessVersion")) ? p[QStringLiteral("AccessVersion")].Value().toString()
                                                           : QString();
    }

    // The menu's way in, the user saying yes to each question.
    void runFromMenu(Messages& messages, bool extended = false)
    {
        window = frmUtiReorg::Reorganisation(nullptr);
        ASSERT_TRUE(window);
        // The window must outlive its own closing, because tests read its labels and its
        // visibility once the run has ended.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        if (extended)
            QTest::mouseClick(window->Coche, Qt::LeftButton);
        // Drops the question asked while the window was opening, so that the tests see only the
        // messages of the run itself.
        messages.texts.clear();
        // The run happens inside this click: when it returns, the final label and files can be
        // checked without waiting.
        QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    }

    // Runs without the window and gives back the progress texts in order. EXPECT is used rather
    // than ASSERT because a function that returns a value cannot use the latter.
    QStringList steps(const reorg::RunOptions& options)
    {
        QStringList labels;
        reorg::RunHooks hooks;
        hooks.step = [&](const QString& text) { labels << text; };
        EXPECT_EQ(reorg::runReorganisation(options, hooks), reorg::RunEnd::Done);
        return labels;
    }

    QString dossier;
    QPointer<frmUtiReorg> window;
};

TEST_F(ReorganisationTest, AMenuRunInSafeModeCompactsTheThreeFilesAndReopensTheCompany)
{
    // The company is closed while the files are filled through separate connections, then reopened
    // so that the run starts from the menu's usual state.
    FermeSociete();
    qint64 before[3];
    for (int i = 0; i < 3; ++i) {
        inflate(kCompanyFiles[i]);
        // Measured once the table has been dropped and the base closed, so the size still counts
        // the room that only compaction gives back.
        before[i] = size(kCompanyFiles[i]);
    }
    setCurrentFolderName(dossier);
    ASSERT_EQ(OuvreSociete(), 0);
    Messages messages;

    runFromMenu(messages);

    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure terminée"));
    EXPECT_EQ(window->TimeRest->text(), QString()) << "no time left to wait once it is done";
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(size(kCompanyFiles[i]), before[i] - 500000) << kCompanyFiles[i] << " was not compacted";
        EXPECT_EQ(stamp(kCompanyFiles[i]), QStringLiteral("07.53")) << kCompanyFiles[i];
    }
    ASSERT_TRUE(companyDatabase());
    EXPECT_TRUE(companyDatabase()->IsOpen());
    EXPECT_TRUE(window->Bouton[1]->isEnabled());
    EXPECT_TRUE(messages.texts.filter(QStringLiteral("Confirmez-vous la réorganisation du dossier")).size() == 1);
}

TEST_F(ReorganisationTest, AFileAlreadyStampedIsCompactedWithoutConversion)
{
    // This first run leaves the files stamped. Only the labels of the second one matter:
    // compaction steps for the three files and no conversion step.
    steps({});
    const QStringList second = steps({});
    EXPECT_TRUE(second.filter(QStringLiteral("Conversion")).isEmpty()) << second.join(QLatin1Char('|')).toStdString();
    for (const char* name : kCompanyFiles)
        EXPECT_TRUE(second.contains(QStringLiteral("Compactage : ") + QString::fromLatin1(name)))
            << second.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReorganisationTest, TheExtendedCheckCreatesAMissingReferenceTableWithItsIndexes)
{
    // Deleted through the open company, so the run starts with a table really absent and has to
    // rebuild it along with its primary key.
    companyDatabase()->TableDefs().Delete(QStringLiteral("FamilleArticle"));
    const QStringList labels = steps({true, true, false, false});
    EXPECT_TRUE(labels.contains(QStringLiteral("Vérification : Pradel.mdb")));
    ASSERT_TRUE(companyDatabase());
    const dao::TableDefs tables = companyDatabase()->TableDefs();
    ASSERT_TRUE(tables.Contains(QStringLiteral("FamilleArticle")));
    EXPECT_TRUE(tables[QStringLiteral("FamilleArticle")].Indexes().Contains(QStringLiteral("PrimaryKey")));
}

TEST_F(ReorganisationTest, ADiskFullDuringCompactionPutsTheSafetyCopiesBack)
{
    // The fixture's writes folded into the file, so that its bytes hold them.
    dao::Idle();
    QFile pradel(file("Pradel.mdb"));
    ASSERT_TRUE(pradel.open(QIODevice::ReadOnly));
    const QByteArray company = pradel.readAll();
    pradel.close();
    // Taken before the run, as the value the layouts must show again once their copy is back.
    const QString layoutStamp = stamp("PrmEdt.mdb");
    // Only the company file fails. The others are really compacted, so there is changed work to
    // undo when the error arrives.
    reorg::setCompactor([](const QString& source, const QString& temporary) {
        if (source.endsWith(QLatin1String("Pradel.mdb")))
            throw runtime::RuntimeError(dao::err::DiskFull, temporary);
        dao::CompactDatabase(source, temporary);
    });
    Messages messages;
    runFromMenu(messages);

    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure interrompue ! Libérer de la place sur votre disque dur."));
    EXPECT_EQ(window->Avancement->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(messages.any(QStringLiteral("L'espace disque est insuffisant")));
    EXPECT_EQ(stamp("PrmEdt.mdb"), layoutStamp) << "the layouts converted before the stop are put back";
    ASSERT_TRUE(companyDatabase());
    // The company was reopened after the stop, so it is closed again before the raw bytes are
    // read.
    FermeSociete();
    ASSERT_TRUE(pradel.open(QIODevice::ReadOnly));
    // Put back from a copy the engine took: its pages as they were, its
    // header's counters and journal mode its own.
    const QByteArray back = pradel.readAll();
    EXPECT_EQ(back.size(), company.size());
    // Leaves out the first 100 bytes, where the header may differ, and compares all the rest byte
    // for byte.
    EXPECT_TRUE(back.mid(100) == company.mid(100));
}

TEST_F(ReorganisationTest, ARecordLongerThanItsFieldIsCutJournalledAndCounted)
{
    // The width comes from the table itself, so the test follows a change of schema. With a width
    // of 30, the name would have 35 characters and be cut back to its first 30.
    const int size = companyDatabase()->TableDefs()[QStringLiteral("Client")].Fields()[QStringLiteral("Nom")].Size();
    const QString longName = QString(size + 5, QLatin1Char('N'));
    companyDatabase()->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('C1', '%1')").arg(longName));
    Messages messages;
    runFromMenu(messages);

    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure terminée"));
    EXPECT_TRUE(messages.any(QStringLiteral("Une erreur (Réf 3163)")));
    EXPECT_TRUE(messages.any(QStringLiteral("1 enregistrement défectueux a été corrigé.")));
    auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Nom FROM Client WHERE Code = 'C1'"),
                                               dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("Nom")).Value().toString(), longName.left(size));

    QFile journal(folder(dossier) + QStringLiteral("STE.JNL"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ERREUR 3163 : Réorganisation fichier Pradel.mdb")));
    EXPECT_TRUE(text.contains(QStringLiteral("       Enregistrement défectueux : Table Client")));
    // The journal must hold the whole name, including the five characters cut from the record, so
    // the lost text can still be found.
    EXPECT_TRUE(text.contains(QStringLiteral("          Nom : ") + longName));
}

// A price row stored as infinite (a 100 % discount imported before its
// fix) and an infinite stock value: both set to 0 and named.
TEST_F(ReorganisationTest, InfiniteAmountsAreSetToZeroAndListed)
{
    // 1e999 is beyond the largest double, about 1.8e308, and so becomes infinite. The finite 12.5
    // beside it must survive, as must the TUBE row, which is there as a control.
    companyDatabase()->Execute(QStringLiteral(
        "INSERT INTO ElementPrixAchat (CodeElem, NumPA, PAPublic, PaNet) VALUES ('CABLE', 1, 1e999, 12.5)"));
    companyDatabase()->Execute(QStringLiteral("INSERT INTO ElementPrixAchat (CodeElem, NumPA, PAPublic, PaNet) "
                                              "VALUES ('TUBE', 1, 40, 30)"));
    Messages messages;
    runFromMenu(messages);

    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure terminée"));
    EXPECT_TRUE(messages.any(QStringLiteral("La vérification a remis à 0 1 montant(s) invalide(s)")));
    // The record is named by its key values joined with a slash: CodeElem CABLE and NumPA 1 give
    // CABLE/1.
    EXPECT_TRUE(messages.any(QStringLiteral("- Table ElementPrixAchat, enregistrement CABLE/1 : PAPublic")));
    // Sorted by code, so CABLE is read first and TUBE after MoveNext.
    auto rs = companyDatabase()->OpenRecordset(
        QStringLiteral("SELECT CodeElem, PAPublic, PaNet FROM ElementPrixAchat ORDER BY CodeElem"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("PAPublic")).Value().toDouble(), 0.0);
    EXPECT_EQ(rs->Fields(QStringLiteral("PaNet")).Value().toDouble(), 12.5);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("PAPublic")).Value().toDouble(), 40.0);

    QFile journal(folder(dossier) + QStringLiteral("STE.JNL"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(journal.readAll())
                    .contains(QStringLiteral("       Table ElementPrixAchat, enregistrement CABLE/1 : PAPublic")));
}

TEST_F(ReorganisationTest, AnError3163WithNoDefectiveRecordStopsTheRun)
{
    // Fails with the error of a text too long for its field although no record is at fault. With
    // nothing to correct, the run must stop instead of ending as done.
    reorg::setCompactor([](const QString&, const QString& temporary) {
        throw runtime::RuntimeError(dao::err::FieldTooSmall, temporary);
    });
    Messages messages;
    runFromMenu(messages);

    EXPECT_TRUE(messages.any(QStringLiteral("La vérification n'a détecté aucun")));
    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure interrompue !"));
    EXPECT_TRUE(companyDatabase());
}

TEST_F(ReorganisationTest, AFileOpenElsewhereStopsTheRunInItsContextAndTheCompanyIsReopened)
{
    // Never used again, but its lifetime matters: it keeps the file open until the test ends, and
    // so throughout the run.
    auto elsewhere = dao::OpenDatabase(file("Pradel.mdb"));
    Messages messages;
    runFromMenu(messages);

    EXPECT_TRUE(messages.any(QStringLiteral("La réorganisation ne peut s'effectuer\ndans le contexte actuel.")))
        << messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(companyDatabase());
    EXPECT_TRUE(companyDatabase()->IsOpen());
}

TEST_F(ReorganisationTest, AnOlderDataVersionRunsTheAutomaticModeWithTheExtendedCheck)
{
    FermeSociete();
    // Changed while the company is closed, so that the reopening below meets the older version.
    setDataVersion(dossier, QStringLiteral("7.0.0"));
    setCurrentFolderName(dossier);
    ASSERT_EQ(OuvreSociete(), 0);
    companyDatabase()->TableDefs().Delete(QStringLiteral("FamilleArticle"));
    installReorganisationWindow();
    Messages messages;

    // As the company list does once its version check was accepted.
    bool okStructure = true, okEditions = true, reorganiser = false;
    VerifieVersionDossier(dossier, okStructure, okEditions, true, reorganiser);
    ASSERT_FALSE(okStructure);
    ASSERT_TRUE(reorganiser);
    companyServices().reorganisation(true);

    // The service hands back no window, so it is looked for among the application's top-level
    // widgets. If there is none, the pointer is null and the assertion below stops the test.
    window = qobject_cast<frmUtiReorg*>(QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<frmUtiReorg*>(w))
                return static_cast<QWidget*>(r);
        return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(window->Secu->isChecked() && window->Coche->isChecked());
    // In automatic mode both boxes are ticked and locked, so the user cannot leave out the safety
    // copies or the extended check.
    EXPECT_FALSE(window->Secu->isEnabled() || window->Coche->isEnabled());
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);

    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure terminée"));
    ASSERT_TRUE(companyDatabase());
    EXPECT_TRUE(companyDatabase()->TableDefs().Contains(QStringLiteral("FamilleArticle")));
    // Reset to false, so that a true value can come only from the second check.
    okStructure = false;
    VerifieVersionDossier(dossier, okStructure, okEditions, false, reorganiser);
    EXPECT_TRUE(okStructure) << "the data version was brought to the program's";
}

TEST_F(ReorganisationTest, TheWindowRefusesToCloseWhileRunningAndCtrlF12TogglesTheAdvancedMode)
{
    Messages messages;
    window = frmUtiReorg::Reorganisation(nullptr);
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Pressed while the extended check is still unticked, so the shortcut must have no effect.
    QTest::keyClick(window, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(window->advanced()) << "only with the extended check";
    QTest::mouseClick(window->Coche, Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(window->advanced());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Réorganisation des fichiers (Vérification avancée)"));
    QTest::keyClick(window, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(window->advanced());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Réorganisation des fichiers"));

    // A close asked for from inside the run (a progress step) is refused.
    bool refused = false;
    // The compactor is called in the middle of the run, which makes it a place to ask for a close.
    // It is called per file, so the flag keeps the answer given for the last one.
    reorg::setCompactor([&](const QString& source, const QString& temporary) {
        refused = !window->close();
        dao::CompactDatabase(source, temporary);
    });
    // A second click unticks the extended check, so this run is an ordinary one.
    QTest::mouseClick(window->Coche, Qt::LeftButton);
    messages.texts.clear();
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(messages.any(QStringLiteral("Impossible de quitter pour l'instant !")));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ReorganisationTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmUtiReorg"), [] {
        auto* w = new frmUtiReorg(nullptr);
        // Sets the long text shown after a full disk, so the label is checked with more than its
        // initial content.
        w->Avancement->setText(QStringLiteral("Procédure interrompue ! Libérer de la place sur votre disque dur."));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReorganisationTest, NoAtTheFirstQuestionOpensNothing)
{
    // Answers 2, which stands for no, to the questions asked. The opening then returns null, which
    // is why the other tests check the pointer before using it.
    Messages messages(2);
    EXPECT_EQ(frmUtiReorg::Reorganisation(nullptr), nullptr);
    EXPECT_TRUE(messages.any(QStringLiteral("Confirmez-vous la réorganisation ?")));
}

} // namespace
