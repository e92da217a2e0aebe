/*
 * Walks from the import menu to a new customer definition and checks there that the designation
 * column fits its texts and that the file dialog writes its dates in French. Both tests share one
 * driver, which starts a timer before the menu call because that call waits while the list is up.
 * The timer's callback presses the keys, hands the new window to the test's own function, then
 * closes what is still open.
 */
#include "WalkFixture.h"

#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "exchange/importwindow/frmImport.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "shell/start/OpenFileDialog.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeView>

#include <functional>

namespace {

// The first visible top-level window of kind W, or null if there is none; hidden ones are passed
// over.
template <class W>
W* shownOfKind()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Utilitaires > Import > Clients, Inser in the definitions list: a new
// definition's window, handed to `use` while the list waits.
void onNewCustomerDefinition(frmMenu& w, const std::function<void(frmImport*)>& use)
{
    QTimer drive;
    int ticks = 0;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto* list = shownOfKind<lists::frmZUVListe>();
        // At one tick every 10 ms the list has about two seconds to appear. The 200th tick without
        // it goes on to the assertion, which then fails instead of waiting forever.
        if (!list && ++ticks < 200)
            return;
        // Stopped before the first key: `use` may run events of its own, and another tick there
        // would press Insert again.
        drive.stop();
        ASSERT_TRUE(list);
        QTest::keyClick(list->page(), Qt::Key_Insert);
        auto* form = shownOfKind<frmImport>();
        EXPECT_TRUE(form);
        if (form) {
            QApplication::setActiveWindow(form);
            use(form);
            // Looked up again, since `use` may have closed the window itself.
            if (QPointer<frmImport> still = shownOfKind<frmImport>())
                still->close();
        }
        QCoreApplication::processEvents();
        if (QPointer<lists::frmZUVListe> back = shownOfKind<lists::frmZUVListe>())
            back->close();
    });
    drive.start(10);
    w.menuClick(QStringLiteral("UtilImp"), 6);
}

} // namespace

// The customer fields of a new import definition are named whole in the
// "Désignation" column: "Téléphone" and "Télécopie" were both cut to
// "Télé...".
using ImportDefinitionWalkTest = WalkTest;

TEST_F(ImportDefinitionWalkTest, TheImportDefinitionShowsEveryDesignationWhole)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    // A failed assertion in the callback leaves only the callback, which does not run at all if no
    // window opens; the flag makes that case fail too.
    bool seen = false;
    onNewCustomerDefinition(w, [&](frmImport* form) {
        seen = true;
        QTableWidget* grid = form->Definition;
        QCoreApplication::processEvents();
        // Without enough rows the loop below would prove little or nothing.
        ASSERT_GT(grid->rowCount(), 5);
        const int column = frmImport::ColDesignation;
        const QRect shown = grid->viewport()->rect();
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* item = grid->item(r, column);
            if (!item)
                continue;
            // The text, the cell's margins on both sides and the grid's line.
            const int needed = grid->fontMetrics().horizontalAdvance(item->text()) + 7;
            EXPECT_GE(grid->columnWidth(column), needed) << item->text().toStdString();
        }
        // QRect::right() is the last pixel inside: a viewport 400 wide gives 399, so the column
        // may end at 400 at most.
        EXPECT_LE(grid->columnViewportPosition(column) + grid->columnWidth(column), shown.right() + 1);
        const QString title = grid->horizontalHeaderItem(column)->text();
        EXPECT_GE(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(title) + 7);
    });
    EXPECT_TRUE(seen) << answers.texts.join(QLatin1Char('|')).toStdString();
}

// F4 on the file of a new import definition opens the file dialog, whose
// list writes its dates in French, as the program does, whatever the
// machine's language.
TEST_F(ImportDefinitionWalkTest, TheFileDialogWritesItsDatesInFrench)
{
    frmMenu& w = start();
    const QString file = data + QStringLiteral("clients.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DUPONT;Jean\n");
        // Written out first: the write would date the file again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 3), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    // Remembered so that the seam is left as it was found.
    const bool hadDialog = modal::Seam<OpenFileRequest>::hasWindow();
    shell::installFileDialog();
    EscapeAnswers answers;
    QString date;
    bool dialogSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialogSeen)
            return;
        // Set before the wait below, which lets this timer tick again while the dialog is still
        // up.
        dialogSeen = true;
        dialog->setDirectory(data);
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view) {
            const auto find = [&] {
                const QAbstractItemModel* m = view->model();
                const QModelIndex root = view->rootIndex();
                // The model fills its rows in the background, hence the repeated search; column 3
                // holds the modification date.
                for (int r = 0; r < m->rowCount(root); ++r)
                    if (m->index(r, 0, root).data().toString() == QLatin1String("clients.txt"))
                        return m->index(r, 3, root).data().toString();
                return QString();
            };
            (void)waitUntil([&] { return !find().isEmpty(); }, 3000);
            date = find();
        }
        // Closes the dialog even when no date was found, so that the F4 key press can return.
        dialog->reject();
    });
    watch.start(20);
    onNewCustomerDefinition(w, [&](frmImport* form) {
        ctl::StdSais* field = form->Saisie[frmImport::Fichier];
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F4);
    });
    watch.stop();
    if (!hadDialog)
        modal::Seam<OpenFileRequest>::installWindow({});
    EXPECT_TRUE(dialogSeen) << answers.texts.join(QLatin1Char('|')).toStdString();
    // Day 3 and month 12 tell the orders apart: month first would give 12/03.
    EXPECT_EQ(date, QStringLiteral("03/12/2026 14:05"));
}
