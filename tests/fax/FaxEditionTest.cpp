/*
 * Runs whole editions through the print engine with the fax output chosen, then reads back what
 * reached the data directory: PCX images in FIC and rows of ListeFax in Fax.mdb. The fixture
 * replaces the engine's services with a scripted language and a one-block layout, so a test
 * adjusts the edition, calls print and compares the queue and the files. The free-space probe
 * counts its calls, which lets a test make the disk look full at a chosen check. Services, probe,
 * data directory and fax output are global state, so what SetUp installs TearDown has to put back.
 */
#include "company/files/DataDirectory.h"
#include "core/startup/StartState.h"
#include "fax/FaxServices.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/fax/Pcx.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/EditionProgress.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// Takes the place of the edition's script: run ignores the name it is given and hands the engine
// to the function the test has set.
class ScriptedLanguage : public EditionLanguage {
public:
    std::function<void(PrintEngine&)> script;
    bool run(PrintEngine& engine, const QString&) override
    {
        // Calling an empty std::function throws, so an edition without a script prints nothing and
        // still succeeds.
        if (script)
            script(engine);
        return true;
    }
    ScriptList* list(const QString&) override { return nullptr; }
    QList<ScriptList*> openLists() override { return {}; }
};

// Values copied out of a ListeFax row, so that a test can keep them after the database is closed.
struct QueueRow {
    QString number;
    QDateTime created;
    QDateTime sendAt;
    QString file;
    QString name;
    bool mailing;
};

// A framed page a block, so that every page has ink.
class FaxEditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no edition runs without its own
        // directory.
        ASSERT_TRUE(dir.isValid());
        company::useDataDirectory(dir.path());
        // The count goes up before the comparison: with fullAfter 1 the first check sees
        // 50,000,000 and the second sees 1000; with fullAfter 0 the first check already sees a
        // full disk.
        startup::setFreeSpaceProbe([this](const QString&) { return ++probes > fullAfter ? 1000 : 50'000'000; });
        EngineServices& s = engineServices();
        s.language = &language;
        // Whatever layout name is asked for, the same block comes back. Its frame has its left
        // edge at x 20 and runs from y 20 to y 1400, which the ink check of the first test relies
        // on.
        s.loadLayout = [](const QString&, int) {
            Layout l;
            LayoutBlock page;
            page.name = QStringLiteral("Page");
            page.height = 1500;
            l.blocks << page;
            LayoutItem frame;
            frame.kind = kItemFrame;
            frame.rect = QRect(QPoint(20, 20), QPoint(700, 1400));
            l.items << frame;
            return std::optional<Layout>(l);
        };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        installFaxOutput();
        edition.TypeEdition = QStringLiteral("FACTURE");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputFax);
        edition.Titre = QStringLiteral("Facture FAC0042");
        edition.NumFax = QStringLiteral("01.23.45.67.89");
        edition.NomTiers = QStringLiteral("Dupont");
        edition.IdTiers = QStringLiteral("DUP01");
        // With this output active the faxes are queued as mailing faxes and no addressee window is
        // needed; the single-fax test switches it off first.
        ActiveSortieFax();
    }
    void TearDown() override
    {
        DesactiveSortieFax();
        // The services point to the fixture's language member and the probe captures the fixture
        // itself, so both must be dropped before this object dies.
        engineServices() = EngineServices();
        startup::setFreeSpaceProbe(nullptr);
        company::useDataDirectory(QString());
    }
    void print(int pages)
    {
        pagesPrinted = 0;
        // The stop is looked at before a page, and the count rises after it. A page whose printing
        // stops the edition is therefore counted: a stop during the 12th leaves pagesPrinted at
        // 12.
        language.script = [this, pages](PrintEngine& e) {
            for (int p = 0; p < pages && !e.ImpressionArretee(); ++p, ++pagesPrinted)
                e.ImprimeBlocs(QStringLiteral("Page"));
        };
        LanceEdition(edition);
    }
    // Opens the database afresh at each call, so it sees the rows of the latest print. A database
    // that does not exist yet counts as an empty queue.
    QList<QueueRow> queue()
    {
        QList<QueueRow> rows;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Fax.mdb"));
        if (!QFile::exists(path))
            return rows;
        auto db = dao::OpenDatabase(path);
        // Tests address rows by position, such as queue()[1] for the second print, so the order
        // has to be fixed.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ListeFax ORDER BY IdFax"));
        for (; !rs->Eof(); rs->MoveNext())
            rows.append({rs->Fields(QStringLiteral("NumFax")).Value().toString(),
                         rs->Fields(QStringLiteral("DateHeureCreat")).Value().toDateTime(),
                         rs->Fields(QStringLiteral("DateHeureEnv")).Value().toDateTime(),
                         rs->Fields(QStringLiteral("FichierPCX")).Value().toString(),
                         rs->Fields(QStringLiteral("NomTiers")).Value().toString(),
                         rs->Fields(QStringLiteral("Mailing")).Value().toBool()});
        return rows;
    }
    QStringList faxFiles() { return QDir(dir.filePath(QStringLiteral("FIC"))).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    ScriptedLanguage language;
    DescriptionEdition edition;
    // Never set back between two prints of one test, so fullAfter is compared with the checks made
    // since SetUp.
    int probes = 0;
    int fullAfter = 1000;       // disk checks answered before the disk is full
    int pagesPrinted = 0;
};

} // namespace

TEST_F(FaxEditionTest, TwelvePagesMakeImagesOfTenAndTwoPagesEachQueued)
{
    print(12);
    const QList<QueueRow> rows = queue();
    ASSERT_EQ(rows.size(), 2);
    const QStringList files = faxFiles();
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const int pageHeight = defaultPageDevice().pageHeight();
    QList<int> heights;
    // Rows and expected heights are matched by position: the ten-page image must be queued before
    // the two-page one.
    for (const QueueRow& r : rows) {
        EXPECT_EQ(r.number, QStringLiteral("0123456789"));
        EXPECT_EQ(r.name, QStringLiteral("Dupont"));
        EXPECT_TRUE(r.mailing);
        EXPECT_TRUE(r.file.startsWith(QStringLiteral("FIC/fax"))) << r.file.toStdString();
        EXPECT_TRUE(r.file.endsWith(QStringLiteral(".PCX"))) << r.file.toStdString();
        const QImage image = platformfax::readPcx(QDir(dir.path()).filePath(r.file));
        ASSERT_FALSE(image.isNull()) << r.file.toStdString();
        heights << image.height();
        // The frame of the last page is there, in black.
        int ink = 255;
        // Row 700 of the last page crosses the frame's left edge. In the two-page image that is y
        // = pageHeight + 700. The darkest of five columns around x 20 is kept, so a line drawn
        // slightly to one side still counts.
        for (int x = 18; x <= 22; ++x)
            ink = std::min(ink, qGray(image.pixel(x, image.height() - pageHeight + 700)));
        EXPECT_LT(ink, 64);
    }
    EXPECT_EQ(heights, (QList<int>{10 * pageHeight, 2 * pageHeight}));
}

TEST_F(FaxEditionTest, ASendDateOfYesterdayIsQueuedForNow)
{
    edition.DateEnv = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    edition.HeureEnv = QStringLiteral("08:30");
    // A second of slack on either side keeps rounding of the stored time from failing the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    print(1);
    const QList<QueueRow> rows = queue();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_GE(rows[0].sendAt, before);
    EXPECT_LE(rows[0].sendAt, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(faxQueueTime(rows[0].sendAt), faxQueueTime(rows[0].created));

    // Tomorrow's date is kept.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    edition.DateEnv = tomorrow.toString(QStringLiteral("dd/MM/yyyy"));
    // HeureEnv still holds 08:30 from above, hence the time expected tomorrow. The first row stays
    // in the queue, which makes two.
    print(1);
    ASSERT_EQ(queue().size(), 2);
    EXPECT_EQ(queue()[1].sendAt, QDateTime(tomorrow, QTime(8, 30)));
}

TEST_F(FaxEditionTest, ADiskCheckAnsweredQuitStopsTheEditionAndQueuesNothing)
{
    // The first image is saved when the 12th page's block ends the 11th
    // page: the edition stops there instead of going on to the 20th.
    fullAfter = 0;
    // Answers the disk message with 1, the quit choice, and keeps its text for the checks below.
    MessageRecorder quit(1);
    print(20);
    ASSERT_EQ(quit.texts.size(), 1);
    EXPECT_TRUE(quit.texts[0].contains(QStringLiteral("saturation"))) << quit.texts[0].toStdString();
    EXPECT_EQ(pagesPrinted, 12);
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(faxFiles().isEmpty()) << faxFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(FaxEditionTest, AFaxCutShortLeavesNeitherItsFirstImageNorItsRow)
{
    // The check for the first image passes and the one for the second fails, so an image already
    // accepted has to be taken back.
    fullAfter = 1;
    MessageRecorder quit(1);
    print(12);
    EXPECT_EQ(quit.texts.size(), 1);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(faxFiles().isEmpty()) << faxFiles().join(QLatin1Char(' ')).toStdString();
    // "Continuer" goes on.
    fullAfter = 0;
    // The probe has been called more than fullAfter times already, so each further check reports a
    // full disk; only the answer differs, and both images are queued.
    MessageRecorder goOn(2);
    print(12);
    EXPECT_EQ(queue().size(), 2);
}

TEST_F(FaxEditionTest, TheFaxIsOfferedOnceItsOutputIsInstalled)
{
    EXPECT_TRUE(TelecopieDisponible());
    EXPECT_TRUE(ListeSorties().contains(QStringLiteral("&Télécopie;")));
    // The offer depends on the driver registered under the fax letter: once it is removed, the
    // menu entry goes too. TearDown renews the services.
    engineServices().drivers.remove(QLatin1Char(kOutputFax));
    EXPECT_FALSE(TelecopieDisponible());
    EXPECT_FALSE(ListeSorties().contains(QStringLiteral("&Télécopie;")));
}

TEST_F(FaxEditionTest, ASingleFaxNeedsItsAddresseeWindow)
{
    DesactiveSortieFax();
    bool asked = false;
    // Returning false cancels the fax: nothing is queued. The fax is the current printer while the
    // window is asked, and no longer afterwards.
    setFaxAddresseeWindow([&](FaxData& fax) {
        asked = true;
        EXPECT_EQ(fax.number, QStringLiteral("0123456789"));
        EXPECT_EQ(currentPrinter().name, QStringLiteral("Fax"));
        return false;
    });
    print(1);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_NE(currentPrinter().name, QStringLiteral("Fax"));
    // The number changed in the window is the one queued, in place of the edition's own.
    setFaxAddresseeWindow([](FaxData& fax) {
        fax.number = QStringLiteral("0499");
        return true;
    });
    print(1);
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(queue()[0].number, QStringLiteral("0499"));
    EXPECT_FALSE(queue()[0].mailing);
    // TearDown does not reset this window, so the test removes it itself.
    setFaxAddresseeWindow(nullptr);
}
