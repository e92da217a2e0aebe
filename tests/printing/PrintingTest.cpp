/*
 * Follows a list from its stored layout to the printed pages. paginate combines a layout with a
 * record source and gives pages of drawn items. The store tests save, read back and delete layouts
 * in a database made anew for each test. LanceEdition joins the two: it finds the layout in the
 * edition's base by type and number, so the layout must be saved first, then hands the pages to
 * the function given to setOutput and reports to the requesting form. A print that cannot start
 * must show one message and draw nothing.
 */
#include "QtPrinters.h"
#include "core/tables/Tables.h"
#include "printing/Edition.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/ListPages.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "platform/dao/Database.h"
#include "platform/dao/WriteFault.h"
#include "support/FakeWait.h"
#include "support/MessageRecorder.h"
#include "platform/print/PrintSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// Records 1 to n, each with a code and an amount.
class Numbers : public ListSource {
public:
    explicit Numbers(int n) : n_(n) {}
    // Records count from 1. With n at 0 the test 1 <= 0 fails at once, which is how an empty list
    // shows.
    bool moveToFirst() override { return (at_ = 1) <= n_; }
    bool moveToNext() override { return ++at_ <= n_; }
    QVariant valeur(const QString& champ) override
    {
        // A field other than Code gives the record number times 1.5: record 2 has A2 and 3.0.
        return champ == QLatin1String("Code") ? QVariant(QStringLiteral("A%1").arg(at_)) : QVariant(at_ * 1.5);
    }

private:
    int n_;
    int at_ = 0;
};

const QRect kWholePage(QPoint(0, 0), QPoint(30000, 30000));

LayoutItem itemOf(int kind, QRect rect, const QString& text = {}, const QString& field = {})
{
    LayoutItem z;
    z.kind = kind;
    z.rect = rect;
    z.text = text;
    z.expression = field;
    return z;
}

LayoutBlock blockOf(const QString& name, const QString& shortTitle, int top, int height)
{
    LayoutBlock b;
    b.name = name;
    b.shortTitle = shortTitle;
    b.top = top;
    b.height = height;
    return b;
}

// Amounts shown with two decimals in the French way. Top band to 70, one 20-unit line per record, a foot band of 50.
Layout listLayout()
{
    // The frame starts at 50 in the top band and ends at 100 in the foot band, so it encloses the
    // lines between them. The tests pick items[1] and items[3] by position, so a new item belongs
    // at the end.
    Layout l;
    l.type = QStringLiteral("LISTE");
    l.name = QStringLiteral("Liste des articles");
    l.blocks = {blockOf(QStringLiteral("HautPage"), QStringLiteral("HP"), 0, 70),
                blockOf(QStringLiteral("Détail"), QStringLiteral("D"), 70, 20),
                blockOf(QStringLiteral("BasPage"), QStringLiteral("BP"), 90, 50)};
    l.items = {itemOf(kItemText, QRect(QPoint(10, 10), QPoint(310, 29)), QStringLiteral("Liste des articles")),
               itemOf(kItemFrame, QRect(QPoint(10, 50), QPoint(400, 100))),
               itemOf(kItemObjectField, QRect(QPoint(15, 72), QPoint(100, 89)), QString(), QStringLiteral("Code")),
               itemOf(kItemObjectField, QRect(QPoint(110, 72), QPoint(200, 89)), QString(), QStringLiteral("PV")),
               itemOf(kItemText, QRect(QPoint(10, 100), QPoint(200, 120)), QStringLiteral("Fin"))};
    l.items[3].format = QStringLiteral("0.00");
    return l;
}

QStringList textsOf(const PrintedPage& page, int kind)
{
    QStringList texts;
    for (const DrawnItem& i : page.items)
        if (i.kind == kind)
            texts << i.text;
    return texts;
}

TEST(PrintingListPagesTest, RecordsFillThePagesUnderTheTopBandAndItsFrameRunsDownOverThem)
{
    Numbers records(25);
    // 70 + 10 lines of 20 + 50 of foot.
    const QList<PrintedPage> pages = paginate(listLayout(), records, 320);
    // 25 records at 10 lines a page: 10, 10 and 5.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(textsOf(pages[0], kItemObjectField).mid(0, 4), QStringList({"A1", "1,50", "A2", "3,00"}));
    EXPECT_EQ(textsOf(pages[2], kItemObjectField), QStringList({"A21", "31,50", "A22", "33,00", "A23", "34,50", "A24", "36,00", "A25", "37,50"}));
    const DrawnItem& frame = pages[2].items[1];
    ASSERT_EQ(frame.kind, kItemFrame);
    // The frame is laid out around one line, and each further line moves its bottom down by 20.
    // Five lines give 180 here, ten give 280 on the first page.
    EXPECT_EQ(frame.rect.bottom(), 100 + 4 * 20);
    EXPECT_EQ(pages[0].items[1].rect.bottom(), 100 + 9 * 20);
    // The foot band stands at the foot of each page.
    for (const DrawnItem& i : pages[1].items) {
        if (i.text == QLatin1String("Fin")) {
            // "Fin" lies at 100, ten below the top of its band at 90. On the page that band starts
            // at 320 - 50 = 270, which puts the text at 280.
            EXPECT_EQ(i.rect.top(), 320 - 40);
        }
    }
}

TEST(PrintingListPagesTest, AListWithoutRecordsStillPrintsItsTopBand)
{
    Numbers none(0);
    const QList<PrintedPage> pages = paginate(listLayout(), none);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(textsOf(pages[0], kItemObjectField).isEmpty());
    EXPECT_TRUE(textsOf(pages[0], kItemText).contains(QStringLiteral("Liste des articles")));
}

class PrintingLayoutStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), path);
        db = OuvreBase({path});
    }
    void TearDown() override
    {
        // The output is shared by all tests, and one set by a test can refer to its locals, which
        // are already gone here.
        setOutput(nullptr);
        FermeBase(db);
    }
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
};

TEST_F(PrintingLayoutStoreTest, LayoutsAreSavedUnderTheNextFreeNumberReadBackAndDeleted)
{
    Layout l = listLayout();
    // Number 0 asks for the next free number, here 1 and then 2. A number already in use replaces
    // that layout, as 2 does below.
    l.number = 0;
    EXPECT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 1);
    EXPECT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 2);
    l.number = 2;
    l.name = QStringLiteral("Autre nom");
    EXPECT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 2);
    const auto read = readLayout(db.get(), QStringLiteral("LISTE"), 2);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, QStringLiteral("Autre nom"));
    ASSERT_EQ(read->items.size(), l.items.size());
    EXPECT_EQ(read->items[3].format, QStringLiteral("0.00"));
    EXPECT_EQ(read->items[1].rect, l.items[1].rect);
    EXPECT_EQ(read->blocks.size(), 3);
    EXPECT_FALSE(readLayout(db.get(), QStringLiteral("AUTRE"), 2).has_value());
    EXPECT_TRUE(deleteLayout(db.get(), QStringLiteral("LISTE"), 2));
    EXPECT_FALSE(readLayout(db.get(), QStringLiteral("LISTE"), 2).has_value());
    EXPECT_TRUE(readLayout(db.get(), QStringLiteral("LISTE"), 1).has_value());
}

TEST_F(PrintingLayoutStoreTest, TheNextFreeNumberIsTakenInsideTheWriteThatUsesIt)
{
    Layout l = listLayout();
    l.number = 0;
    {
        MessageRecorder messages;
        // A save whose write fails returns 0, shows one message and leaves no layout 1 behind. The
        // block ends the fault, so the saves below can succeed.
        dao::faults::WriteFault fault(1, db->Name());
        EXPECT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 0);
        EXPECT_EQ(messages.shown.size(), 1);
    }
    EXPECT_FALSE(readLayout(db.get(), QStringLiteral("LISTE"), 1).has_value());
    // Another workstation is saving number 1: this one waits for it, then
    // takes the number after.
    auto theirs = OuvreBase({db->Name()});
    theirs->BeginTrans();
    Layout other = l;
    other.number = 1;
    ASSERT_EQ(EnregistreParamEdition(theirs.get(), other, kWholePage), 1);
    FakeWait clock;
    // Plays the other workstation: while the save below waits, this commits the open transaction
    // and lets it go on. Testing the level keeps a second pause from committing again.
    clock.onPause = [&](qint64) {
        if (theirs->TransactionLevel() > 0)
            theirs->CommitTrans();
    };
    // A number chosen before the wait would be 1 and clash with the layout just committed, hence
    // 2.
    EXPECT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 2);
    EXPECT_GT(clock.pauses, 0);
    FermeBase(theirs);
}

// A requesting form that records the engine's messages.
class Form : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList&) override
    {
        messages << msg;
        return {};
    }
    QList<int> messages;
};

TEST_F(PrintingLayoutStoreTest, EditionSendsEachCopyToTheOutputAndTellsTheForm)
{
    Layout l = listLayout();
    l.number = 3;
    ASSERT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 3);
    int copies = 0;
    int pagesSeen = 0;
    setOutput([&](const QList<PrintedPage>& pages, const Edition&) {
        ++copies;
        pagesSeen = int(pages.size());
        return true;
    });
    Numbers records(3);
    Form form;
    Edition e;
    e.typeParam = QStringLiteral("LISTE");
    e.numParam = 3;
    e.exemplaires = 2;
    e.feuille = &form;
    e.source = &records;
    e.base = db;
    EXPECT_TRUE(LanceEdition(e));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(pagesSeen, 1);
    // Two copies are sent, yet the form gets 0, 1 and 5 just once, for the edition as a whole.
    EXPECT_EQ(form.messages, QList<int>({0, 1, 5}));
    // A layout that does not exist prints nothing.
    e.numParam = 9;
    // The layout is looked up before anything is sent, so the output is not called and copies
    // stays at 2.
    EXPECT_FALSE(LanceEdition(e));
    EXPECT_EQ(copies, 2);
}

namespace {

QStringList& qtWarnings()
{
    // A Qt message handler is a plain function that cannot capture, so it shares its list with the
    // test through this static.
    static QStringList seen;
    return seen;
}

void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text)
{
    qtWarnings() << text;
}

} // namespace

// Without a printer to print on, the edition says so in French and draws
// nothing on a device that did not open.
TEST_F(PrintingLayoutStoreTest, APrintThatCannotStartSaysSoAndDrawsNothing)
{
    platformprint::PrintSupport* support = platformprint::printSupport();
    ASSERT_NE(support, nullptr) << platformprint::printSupportError().toStdString();
    if (!support->systemPrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: the print would start";
    Layout l = listLayout();
    l.number = 4;
    ASSERT_EQ(EnregistreParamEdition(db.get(), l, kWholePage), 4);
    Numbers records(40);
    Edition e;
    e.typeParam = QStringLiteral("LISTE");
    e.numParam = 4;
    e.destination = QLatin1Char('I');
    e.source = &records;
    e.base = db;
    MessageRecorder m;
    qtWarnings().clear();
    // Installed around the print alone and put back before the checks, so that later messages go
    // to the previous handler again.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const bool printed = LanceEdition(e);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(printed);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Initialisation de l'impression impossible"))) << m.texts[0].toStdString();
    EXPECT_EQ(m.titles, QStringList{QStringLiteral("Erreur")});
    // Qt gives this warning when a QPainter draws without an open device. None may appear,
    // although 40 records were ready to draw.
    EXPECT_TRUE(qtWarnings().filter(QStringLiteral("Painter not active")).isEmpty())
        << qtWarnings().size() << " warnings, first: " << qtWarnings().value(0).toStdString();
}

} // namespace
