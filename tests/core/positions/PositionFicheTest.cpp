/*
 * Checks how a form's place is saved for each workstation and form name in `SysPositFiches`, and
 * given back at the next opening. The fixture builds a company database in a temporary folder,
 * makes it the current one and acts as workstation "01". EcritPositionFiche then writes the row,
 * and LitPositionFiche reads it, fits it to the space available and places the form. Rows hold
 * twips, 15 to the pixel, so expected rows are pixels times 15. The last test calls the fitting
 * function directly on plain rectangles and needs no database.
 */
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "support/MessageRecorder.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One saved place as the table holds it, its four numbers in twips. Workstation and form name
// together tell one row from another.
struct Row {
    QString poste;
    QString fiche;
    int left, top, width, height;
};

// A company file holding `SysPositFiches` as the schema declares it, and a
// main window with its own icon.
class PositionFicheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            // The table is created through a connection of its own, closed before OuvreBase opens
            // the file for the tests.
            auto db = dao::CreateDatabase(path);
            schema::createTable(*db, *schema::companyDatabase().table(QStringLiteral("SysPositFiches")));
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
        // A plain red icon gives the main window a cache key of its own, by which a form that took
        // over this icon can be recognised.
        QPixmap red(16, 16);
        red.fill(Qt::red);
        main.setWindowIcon(QIcon(red));
        forms::setMainWindow(&main);
        station.workstationNumber = QStringLiteral("01");
    }
    // The main window and the database are withdrawn from the shared state first, so nothing there
    // still refers to them when the base is closed and the members are destroyed.
    void TearDown() override
    {
        forms::setMainWindow(nullptr);
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    // The object name is the one a place is saved under when the caller gives no other. The form
    // is returned unshown, so each test decides whether it is placed before or after its first
    // show.
    std::unique_ptr<QWidget> form(const QString& name, QSize size = QSize(300, 200))
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        w->resize(size);
        return w;
    }

    // Goes straight to the table instead of through EcritPositionFiche, so that a test can store
    // places no live form would have, such as a negative size.
    void writeRow(const Row& r)
    {
        auto rs = OuvreTable(base.get(), {QStringLiteral("SysPositFiches"), dao::dbOpenTable});
        rs->AddNew();
        rs->Fields(QStringLiteral("Poste")).SetValue(r.poste);
        rs->Fields(QStringLiteral("Fiche")).SetValue(r.fiche);
        rs->Fields(QStringLiteral("Left")).SetValue(r.left);
        rs->Fields(QStringLiteral("Top")).SetValue(r.top);
        rs->Fields(QStringLiteral("Width")).SetValue(r.width);
        rs->Fields(QStringLiteral("Height")).SetValue(r.height);
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }

    // Sorted by workstation, then by form, so that tests may rely on the index: with two
    // workstations, [0] is "01" and [1] is "02".
    QList<Row> rows()
    {
        QList<Row> all;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM SysPositFiches ORDER BY Poste, Fiche"),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            all << Row{rs->Fields(QStringLiteral("Poste")).Value().toString(),
                       rs->Fields(QStringLiteral("Fiche")).Value().toString(),
                       rs->Fields(QStringLiteral("Left")).Value().toInt(),
                       rs->Fields(QStringLiteral("Top")).Value().toInt(),
                       rs->Fields(QStringLiteral("Width")).Value().toInt(),
                       rs->Fields(QStringLiteral("Height")).Value().toInt()};
        return all;
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The area's own corner is added because it need not be at 0,0, for instance beside a task
    // bar. In an area of 1280 x 770 at the origin, a frame of 300 x 200 goes to (490, 285).
    static QPoint centred(QSize frame)
    {
        const QRect a = screenArea();
        return a.topLeft() + QPoint((a.width() - frame.width()) / 2, (a.height() - frame.height()) / 2);
    }
    // What the platform's frame adds around a shown window.
    static QSize frameMargins()
    {
        // The frame is known only once a window has been shown, so a throwaway window is shown and
        // measured. A platform that draws no frame gives 0 x 0.
        QWidget probe;
        probe.resize(100, 100);
        probe.show();
        return probe.frameGeometry().size() - probe.size();
    }

    // Declared first, so it is destroyed last: the folder is removed only after `base` has let go
    // of the file in it.
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> base;
    QWidget main;
    TaskFileContext station;
    // Declared after `station`, so it is destroyed before the context it was given.
    ScopedTaskContext asStation{station};
};

void expectRow(const Row& actual, const Row& expected)
{
    EXPECT_EQ(actual.poste, expected.poste);
    EXPECT_EQ(actual.fiche, expected.fiche);
    EXPECT_EQ(QRect(actual.left, actual.top, actual.width, actual.height),
              QRect(expected.left, expected.top, expected.width, expected.height));
}

// A record form as the program writes them: its place read at loading,
// saved at unloading, Esc pressing its "&Quitter;Ech" button.
class RecordForm : public QWidget {
public:
    explicit RecordForm(const QString& name)
    {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        auto* quit = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
        quit->setObjectName(QStringLiteral("Bouton"));
        layout->addWidget(quit);
        QObject::connect(quit, &QPushButton::clicked, this, &QWidget::close);
        resize(100, 100);
        // Comes last: the row is looked up under the object name set above, and a saved size has
        // to replace the 100 x 100 default, not be replaced by it.
        LitPositionFiche(this);
    }
    // Runs while the QWidget part is still whole, since a base class is destroyed after the
    // derived destructor's body.
    ~RecordForm() override { LibereFeuille(this); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // GereToucheFeuille gets the key in a variable and can set it to 0 once it has dealt with
        // it. Only a key left over goes on to QWidget.
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, 0);
        if (key != 0)
            QWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Saved before the event is passed on, while the form is still up and its geometry is the
        // one the user left.
        EcritPositionFiche(this);
        QWidget::closeEvent(e);
    }
};

// The place is the frame's position with the size inside the frame, so a
// form placed before its first show (frame not known yet) does not drift.
TEST_F(PositionFicheTest, ClosingSavesThePlaceInTwipsAndOpeningGivesItBack)
{
    {
        RecordForm client(QStringLiteral("frmClient"));
        ASSERT_TRUE(OuvreFeuille(&main, &client));
        client.move(40, 30);
        client.resize(320, 240);
        QApplication::setActiveWindow(&client);
        // Esc goes through keyPressEvent to the "&Quitter;Ech" button, whose click closes the
        // form, and closeEvent saves the place. Pending events are run next, so that this chain is
        // over before the form is checked.
        QTest::keyClick(&client, Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_FALSE(client.isVisible());
    }
    ASSERT_EQ(rows().size(), 1);
    // In twips, 40 x 15 = 600, 30 x 15 = 450, 320 x 15 = 4800 and 240 x 15 = 3600.
    expectRow(rows()[0], {QStringLiteral("01"), QStringLiteral("frmClient"), 600, 450, 4800, 3600});

    RecordForm again(QStringLiteral("frmClient"));
    ASSERT_TRUE(OuvreFeuille(&main, &again));
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    EXPECT_EQ(again.size(), QSize(320, 240));
    // Equal cache keys mean the very same icon: the form has taken over the main window's.
    EXPECT_EQ(again.windowIcon().cacheKey(), main.windowIcon().cacheKey());

    // Moved, closed again: the same row follows.
    again.move(100, 80);
    again.close();
    ASSERT_EQ(rows().size(), 1);
    // The move gives 100 x 15 = 1500 and 80 x 15 = 1200; the size is as before. A row added
    // instead of updated would have made the count 2.
    expectRow(rows()[0], {QStringLiteral("01"), QStringLiteral("frmClient"), 1500, 1200, 4800, 3600});
}

TEST_F(PositionFicheTest, EachWorkstationKeepsItsOwnPlaceUnderTheGivenNameCutTo30)
{
    // The name has 37 characters, so the row is kept under "Liste des ouvrages de la bibli".
    // Reading has to cut it in the same way, or the place would not be found again.
    const QString longName = QStringLiteral("Liste des ouvrages de la bibliothèque");
    auto list = form(QStringLiteral("frmListe"));
    list->show();
    list->move(10, 20);
    EcritPositionFiche(list.get(), longName);
    {
        TaskFileContext other;
        other.workstationNumber = QStringLiteral("02");
        // Saves inside this block go to workstation "02"; at its end "01" is current again for the
        // reading below.
        ScopedTaskContext asOther(other);
        list->move(200, 100);
        EcritPositionFiche(list.get(), longName);
    }
    const QList<Row> saved = rows();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].poste, QStringLiteral("01"));
    EXPECT_EQ(saved[0].fiche, longName.left(30));
    EXPECT_EQ(saved[0].left, 150);
    EXPECT_EQ(saved[1].poste, QStringLiteral("02"));
    EXPECT_EQ(saved[1].left, 3000);

    auto reopened = form(QStringLiteral("frmListe"));
    LitPositionFiche(reopened.get(), longName);
    reopened->show();
    // "01" gets back its own 10, 20, although "02" was the last to write.
    EXPECT_EQ(reopened->pos(), QPoint(10, 20));
}

// Each write is a commit that waits for the disk: a form closed where it
// was writes nothing, and a move is written again.
TEST_F(PositionFicheTest, AFormClosedWhereItWasWritesNothing)
{
    auto client = form(QStringLiteral("frmClient"));
    client->show();
    client->move(40, 30);
    EcritPositionFiche(client.get());
    // The size of the write-ahead log tells whether anything was written. The rows alone could
    // not: writing the same values again would leave them looking the same.
    const QString wal = path + QStringLiteral("-wal");
    const qint64 written = QFileInfo(wal).size();
    ASSERT_GT(written, 0);

    EcritPositionFiche(client.get());
    EXPECT_EQ(QFileInfo(wal).size(), written);

    // A single pixel is enough to count as a move: 41 x 15 = 615.
    client->move(41, 30);
    EcritPositionFiche(client.get());
    EXPECT_GT(QFileInfo(wal).size(), written);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].left, 615);
}

TEST_F(PositionFicheTest, FormWithoutSavedPlaceIsCentredAndMayKeepItsIcon)
{
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    const QIcon own(blue);
    auto record = form(QStringLiteral("frmArticle"), QSize(200, 100));
    record->setWindowIcon(own);
    record->show();
    // No name is given, so the object name serves. The first flag allows resizing, the second lets
    // the form keep its own icon.
    LitPositionFiche(record.get(), QString(), true, true);
    EXPECT_EQ(record->frameGeometry().topLeft(), centred(record->frameGeometry().size()));
    EXPECT_EQ(record->windowIcon().cacheKey(), own.cacheKey());
    // Centring is not a save: reading a place leaves the table empty.
    EXPECT_TRUE(rows().isEmpty());
}

// Saved places come from other screens and older sizes: the window must
// come back whole on this screen.
TEST_F(PositionFicheTest, SavedPlaceComesBackVisible)
{
    const QRect a = screenArea();
    ASSERT_GE(a.width(), 400);
    ASSERT_GE(a.height(), 300);
    const QSize m = frameMargins();
    // The furthest left and top at which a window of 250 x 150 still fits with its frame. With an
    // area 1280 wide and margins of 8 in all, right is 1280 - 250 - 8 = 1022.
    const int right = a.width() - 250 - m.width();
    const int bottom = a.height() - 150 - m.height();
    const int tw = 15; // twips per pixel
    struct Case {
        const char* what;
        QRect saved; // pixels, turned into twips for the row
        QRect expected;
    };
    // Places are relative to the area's corner, which is added when comparing. A window past an
    // edge keeps its size and is moved; only one larger than the area is shrunk. A size of -1
    // leaves the 300 x 200 that form() gave. In the last case 5000 x 15 = 75000, more than 16 bits
    // can hold, and it must still count as far to the right.
    const Case cases[] = {
        {"inside", {50, 40, 250, 150}, {50, 40, 250, 150}},
        {"left beyond the width", {a.width() + 500, 40, 250, 150}, {right, 40, 250, 150}},
        {"top beyond the height", {50, a.height() + 10, 250, 150}, {50, bottom, 250, 150}},
        {"partly past the right edge", {a.width() - 20, 40, 250, 150}, {right, 40, 250, 150}},
        {"negative place", {-400, -90, 250, 150}, {0, 0, 250, 150}},
        {"larger than the screen",
         {30, 30, a.width() + 600, a.height() + 400},
         {0, 0, a.width() - m.width(), a.height() - m.height()}},
        {"negative size takes the form's own", {50, 40, -1, -1}, {50, 40, 300, 200}},
        {"past the 16-bit twips", {5000, 4000, 250, 150}, {right, bottom, 250, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // writeRow adds a row and replaces none, so the row of the case before has to go first.
        base->Execute(QStringLiteral("DELETE * FROM SysPositFiches"));
        writeRow({QStringLiteral("01"), QStringLiteral("frmDevis"), c.saved.left() * tw, c.saved.top() * tw,
                  c.saved.width() * tw, c.saved.height() * tw});
        auto devis = form(QStringLiteral("frmDevis"));
        // Shown before it is placed, so that its frame is known and can be counted when the place
        // is fitted to the screen.
        devis->show();
        LitPositionFiche(devis.get());
        EXPECT_EQ(QRect(devis->pos(), devis->size()), c.expected.translated(a.topLeft()));
        EXPECT_TRUE(a.contains(devis->frameGeometry()));
    }
}

TEST_F(PositionFicheTest, FixedSizeFormOrNoResizeIsOnlyMoved)
{
    // The place is 1500 / 15 = 100 and 1200 / 15 = 80. The saved size of 100 x 100 must be passed
    // over, as the form is fixed at 300 x 200.
    writeRow({QStringLiteral("01"), QStringLiteral("frmFixe"), 1500, 1200, 1500, 1500});
    auto fixed = form(QStringLiteral("frmFixe"));
    fixed->setFixedSize(300, 200);
    LitPositionFiche(fixed.get());
    fixed->show();
    EXPECT_EQ(QRect(fixed->pos(), fixed->size()), QRect(screenArea().topLeft() + QPoint(100, 80), QSize(300, 200)));

    auto unsized = form(QStringLiteral("frmFixe"));
    // This form could be resized; it is the false that forbids it.
    LitPositionFiche(unsized.get(), QString(), false);
    unsized->show();
    EXPECT_EQ(QRect(unsized->pos(), unsized->size()),
              QRect(screenArea().topLeft() + QPoint(100, 80), QSize(300, 200)));
}

TEST_F(PositionFicheTest, FormInsideTheMainWindowIsPulledBackIntoItsInnerArea)
{
    QMdiArea area;
    area.resize(500, 400);
    area.show();
    auto* devis = new QWidget;
    devis->setObjectName(QStringLiteral("frmDevis"));
    QMdiSubWindow* sub = area.addSubWindow(devis);
    sub->resize(200, 150);
    sub->show();
    // A form inside the main window is held within this rectangle, in the viewport's own
    // coordinates, and not within the screen.
    const QRect inner = area.viewport()->rect();
    writeRow({QStringLiteral("01"), QStringLiteral("frmDevis"), (inner.width() + 100) * 15, 20 * 15, 200 * 15,
              150 * 15});
    LitPositionFiche(devis);
    // The saved left lies 100 pixels past the inner width, so the window comes back flush with the
    // right edge. The 200 x 150 is the size of the whole subwindow, title bar included, not that
    // of the form inside it.
    EXPECT_EQ(sub->geometry(), QRect(inner.width() - 200, 20, 200, 150));

    sub->move(10, 15);
    EcritPositionFiche(devis);
    ASSERT_EQ(rows().size(), 1);
    expectRow(rows()[0], {QStringLiteral("01"), QStringLiteral("frmDevis"), 150, 225, 3000, 2250});
}

TEST_F(PositionFicheTest, MinimisedFormSavesNothing)
{
    auto facture = form(QStringLiteral("frmFacture"));
    facture->showMinimized();
    ASSERT_TRUE(facture->isMinimized());
    EcritPositionFiche(facture.get());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(PositionFicheTest, MissingTableOrCompanyIsIgnoredQuietly)
{
    // Collects the messages raised during the test; the last check wants none.
    MessageRecorder recorder;
    base->TableDefs().Delete(QStringLiteral("SysPositFiches"));
    auto client = form(QStringLiteral("frmClient"), QSize(200, 100));
    client->show();
    LitPositionFiche(client.get());
    EcritPositionFiche(client.get());
    EXPECT_EQ(client->frameGeometry().topLeft(), centred(client->frameGeometry().size()));

    setCompanyDatabase(nullptr);
    // Moved off centre first, so that the check below sees a new centring and not the one left by
    // the earlier call.
    client->move(0, 0);
    LitPositionFiche(client.get());
    EcritPositionFiche(client.get());
    EXPECT_EQ(client->frameGeometry().topLeft(), centred(client->frameGeometry().size()));
    EXPECT_TRUE(recorder.shown.isEmpty());
}

} // namespace

// A window is brought inside the area with its frame: the title bar above
// all, so a window taller than the area still shows it.
TEST(PositionFicheInsideAreaTest, KeepsTheWholeFrameAndTitleBarInside)
{
    const QRect area(0, 0, 1280, 770);
    // Left 4, top 30, right 4, bottom 4: the title bar takes the 30.
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        const char* what;
        QRect inner;
        bool shrink;
        QRect expected;
    };
    // The inner rectangle plus its margins has to lie in the area. Past the right and bottom, it
    // goes to 1280 - 4 - 600 = 676 and 770 - 4 - 400 = 366. Shrunk, it becomes 1280 - 8 = 1272 by
    // 770 - 34 = 736. Too tall and not to be shrunk, it starts at 30 and runs past the bottom: the
    // top edge wins.
    const Case cases[] = {
        {"inside", {100, 80, 600, 400}, true, {100, 80, 600, 400}},
        {"title bar above the top", {127, 3, 600, 400}, true, {127, 30, 600, 400}},
        {"far above, as places crept up", {145, -20, 600, 400}, true, {145, 30, 600, 400}},
        {"past the right and bottom", {1000, 600, 600, 400}, true, {676, 366, 600, 400}},
        {"taller than the area, not shrunk", {10, 10, 600, 900}, false, {10, 30, 600, 900}},
        {"larger than the area, shrunk", {10, 10, 1400, 900}, true, {4, 30, 1272, 736}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(positions::insideArea(c.inner, frame, area, c.shrink), c.expected);
    }
}
