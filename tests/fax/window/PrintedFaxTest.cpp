#include "company/files/DataDirectory.h"
#include "core/startup/StartState.h"
#include "fax/FaxServices.h"
#include "fax/window/frmRechNumFax.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// The smallest edition program: it prints the block named "Page", a name that must match the block
// built by loadLayout in SetUp. It has no script lists, so list() returns null.
class OnePage : public EditionLanguage {
public:
    bool run(PrintEngine& engine, const QString&) override
    {
        engine.ImprimeBlocs(QStringLiteral("Page"));
        return true;
    }
    ScriptList* list(const QString&) override { return nullptr; }
    QList<ScriptList*> openLists() override { return {}; }
};

// A one-page document printed to the fax, its addressee asked by the
// addressee window.
class PrintedFaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        company::useDataDirectory(dir.path() + QLatin1Char('/'));
        // A fixed figure of free space keeps the result independent of the disk the test runs on.
        startup::setFreeSpaceProbe([](const QString&) { return qint64(50'000'000); });
        EngineServices& s = engineServices();
        // The services keep a plain pointer to this member, so TearDown must reset them before the
        // fixture is destroyed.
        s.language = &language;
        s.loadLayout = [](const QString&, int) {
            Layout l;
            LayoutBlock page;
            page.name = QStringLiteral("Page");
            page.height = 500;
            l.blocks << page;
            LayoutItem frame;
            frame.kind = kItemFrame;
            // A QRect made from two points includes both corners, so this frame is 681 wide and
            // 381 high and stays within the block's height of 500.
            frame.rect = QRect(QPoint(20, 20), QPoint(700, 400));
            l.items << frame;
            return std::optional<Layout>(l);
        };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        installFaxOutput();
        installFaxAddresseeWindow();
        edition.TypeEdition = QStringLiteral("DEVIS");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputFax);
        edition.Titre = QStringLiteral("Devis 'D0001'");
        edition.NomTiers = QStringLiteral("Dupont");
        edition.IdTiers = QStringLiteral("DUP01");
    }
    void TearDown() override
    {
        setFaxAddresseeWindow(nullptr);
        engineServices() = EngineServices();
        startup::setFreeSpaceProbe(nullptr);
        company::useDataDirectory(QString());
    }
    // Prints while the addressee window is answered with `date` and `time`.
    void printTo(const QString& number, const QString& date, const QString& time)
    {
        // The timer must be set before LanceEdition, which does not return while the modal window
        // is open; the window's own event loop fires it. The values are captured by copy. A failed
        // ASSERT leaves only the lambda, not the test.
        QTimer::singleShot(0, [=] {
            auto* w = qobject_cast<frmRechNumFax*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->SAISIE[0]->Text(), QStringLiteral("Dupont"));
            w->SAISIE[1]->SetText(number);
            w->SAISIE[2]->SetText(date);
            w->SAISIE[3]->SetText(time);
            // F2 accepts the window, which lets the print go on.
            QTest::keyClick(w, Qt::Key_F2);
        });
        LanceEdition(edition);
    }

    QTemporaryDir dir;
    OnePage language;
    DescriptionEdition edition;
};

} // namespace

TEST_F(PrintedFaxTest, TheAddresseeWindowGivesTheRowAndThePageFile)
{
    // One second of slack here and in the upper bound below allows for a stored time less precise
    // than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    printTo(QStringLiteral("01 23 45 67 89"), QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("10:00"));
    // The second fax has a future time, 07:15 tomorrow, which must be kept as typed, unlike the
    // first one's date three days back.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    printTo(QStringLiteral("0499"), tomorrow.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("07:15"));

    auto db = dao::OpenDatabase(QDir(dir.path()).filePath(QStringLiteral("Fax.mdb")));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ListeFax ORDER BY IdFax"));
    ASSERT_FALSE(rs->Eof());
    // The spaces typed in the number are removed before it is stored.
    EXPECT_EQ(rs->Fields(QStringLiteral("NumFax")).Value().toString(), QStringLiteral("0123456789"));
    EXPECT_EQ(rs->Fields(QStringLiteral("TitreFax")).Value().toString(), QStringLiteral("Devis 'D0001'"));
    // The queue keeps whom the fax goes to: the window lost the code.
    EXPECT_EQ(rs->Fields(QStringLiteral("IdTiers")).Value().toString(), QStringLiteral("DUP01"));
    // The window showed "Dupont", but the queue stores the name in capitals.
    EXPECT_EQ(rs->Fields(QStringLiteral("NomTiers")).Value().toString(), QStringLiteral("DUPONT"));
    // A send time already past is now.
    const QDateTime sendAt = rs->Fields(QStringLiteral("DateHeureEnv")).Value().toDateTime();
    EXPECT_GE(sendAt, before);
    EXPECT_LE(sendAt, QDateTime::currentDateTime().addSecs(1));
    // The page's path is stored relative to the data directory, with a forward slash, so it has to
    // be joined to that directory before use.
    const QString file = rs->Fields(QStringLiteral("FichierPCX")).Value().toString();
    EXPECT_TRUE(file.startsWith(QStringLiteral("FIC/")));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(file)));
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("DateHeureEnv")).Value().toDateTime(), QDateTime(tomorrow, QTime(7, 15)));
}
