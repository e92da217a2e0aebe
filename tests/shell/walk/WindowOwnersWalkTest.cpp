#include "JobSiteFixture.h"
#include "WindowChecks.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/messages/MessageWindows.h"
#include "dialogs/messages/frmMessage.h"
#include "links/transferwindow/frmTransVisu.h"
#include "links/transferwindow/frmTransfertCpt.h"
#include "lists/engine/ListEngine.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Types.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "printing/Edition.h"
#include "printing/preview/frmVisu.h"
#include "printing/layouts/LayoutStore.h"
#include "company/format/ValueFormat.h"
#include "company/lifecycle/BasesSociete.h"
#include "shell/menus/MenuTree.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Windows as a user meets them under a window manager: each one and each
// message belongs to the window it came from, and answers the keys its
// buttons show, named in French.

// Named apart: the unity build may put other walks' helpers in the same unit.
namespace ownerswalk {

// Answers each message window that comes with its first button, keeping
// its text and what the window system was told of its owner, expected to
// be `opener()`.
class MessageWindows {
public:
    explicit MessageWindows(std::function<QWidget*()> opener) : opener_(std::move(opener))
    {
        // The program's own message windows, as main() installs them.
        modal::Seam<messages::MessageRequest>::installWindow(&messages::showMessageWindow);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(20);
    }
    ~MessageWindows() { modal::Seam<messages::MessageRequest>::installWindow({}); }
    MessageWindows(const MessageWindows&) = delete;
    MessageWindows& operator=(const MessageWindows&) = delete;
    QStringList texts;
    QStringList faults;

private:
    void tick()
    {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* message = qobject_cast<frmMessage*>(t);
            if (!message || !message->isVisible() || message->cmd.isEmpty() || answered_.contains(message))
                continue;
            answered_ << message;
            texts << message->lbl->text();
            for (const QString& f : walk::placeFaults(message, opener_ ? opener_() : nullptr))
                faults << f + QStringLiteral(" (parent ") + (message->parentWidget() ? walk::windowName(message->parentWidget()) : QStringLiteral("none")) + QStringLiteral(")");
            message->cmd.first()->click();
        }
    }
    std::function<QWidget*()> opener_;
    QList<QPointer<frmMessage>> answered_;
    QTimer timer_;
};

} // namespace ownerswalk

// Financier > Transfert en comptabilité on the demonstration: each journal
// is a control Tab reaches, and choosing one leaves the window its width;
// F2 runs the transfer, each message owned by the transfer window and the
// folder's one naming where the folder is set; the entries' list shows its
// dates and accounts whole and Esc closes it, as its "Quitter Ech" says.
using WindowOwnersWalkTest = JobSiteTest;

TEST_F(WindowOwnersWalkTest, TheAccountingTransferAnswersItsKeysAndOwnsItsMessagesUnderAWindowManager)
{
    frmMenu& w = start();
    w.action(QStringLiteral("Financ"), 4)->trigger();
    settle();
    QPointer<frmTransfertCpt> transfer = shown<frmTransfertCpt>();
    ASSERT_TRUE(transfer);
    QApplication::setActiveWindow(transfer);
    EXPECT_TRUE(walk::placeFaults(transfer, &w).isEmpty()) << walk::placeFaults(transfer, &w).join('|').toStdString();
    typeIn(transfer->Saisie[0], QStringLiteral("01/01/2026"));
    typeIn(transfer->Saisie[1], QStringLiteral("31/12/2026"));

    // Tab goes through every control that shows, the journals among them.
    QList<QWidget*> reached;
    transfer->Saisie[0]->setFocus();
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        reached << QApplication::focusWidget();
    }
    for (int i : {2, 3}) {
        QWidget* journal = transfer->Saisie[size_t(i)]->isVisible() ? static_cast<QWidget*>(transfer->Saisie[size_t(i)])
                                                                     : static_cast<QWidget*>(transfer->Non[size_t(i)]);
        EXPECT_TRUE(journal->isVisible()) << i;
        EXPECT_TRUE(reached.contains(journal)) << "journal " << i << " not reached by Tab";
    }
    // "Non" pressed from the keyboard gives way to its field, the window
    // keeping its width.
    const int width = transfer->width();
    for (int i : {2, 3}) {
        if (!transfer->Non[size_t(i)]->isVisible())
            continue;
        transfer->Non[size_t(i)]->setFocus();
        QTest::keyClick(transfer->Non[size_t(i)], Qt::Key_Space);
        settle();
        EXPECT_TRUE(transfer->Saisie[size_t(i)]->isVisible()) << i;
        EXPECT_TRUE(transfer->Saisie[size_t(i)]->hasFocus()) << i;
        EXPECT_FALSE(transfer->Non[size_t(i)]->isVisible()) << i;
        QTest::keyClicks(transfer->Saisie[size_t(i)], i == 2 ? QStringLiteral("VT") : QStringLiteral("HA"));
        QTest::keyClick(transfer->Saisie[size_t(i)], Qt::Key_Tab);
        settle();
    }
    EXPECT_EQ(transfer->width(), width);

    {
        ownerswalk::MessageWindows messages([&]() -> QWidget* { return transfer; });
        QApplication::setActiveWindow(transfer);
        transfer->Saisie[1]->setFocus();
        QTest::keyClick(transfer->Saisie[1], Qt::Key_F2);
        settle();
        ASSERT_TRUE(waitUntil([&] { return messages.texts.size() >= 2 && transfer->visu(); }, 5000))
            << messages.texts.join('|').toStdString() << " journals: " << transfer->Saisie[2]->Text().toStdString()
            << "/" << transfer->Saisie[3]->Text().toStdString() << " dates " << transfer->Saisie[0]->Text().toStdString() << "-" << transfer->Saisie[1]->Text().toStdString() << " active " << transfer->isActiveWindow();
        (void)waitUntil([&] { return messages.texts.filter(QStringLiteral("générée")).size() > 0; }, 3000);
        EXPECT_TRUE(messages.faults.isEmpty()) << messages.faults.join('|').toStdString();
        const QStringList folder = messages.texts.filter(QStringLiteral("répertoire de la comptabilité"));
        for (const QString& text : folder) {
            EXPECT_TRUE(text.contains(QStringLiteral("Paramétrage Comptabilité"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("renseignements généraux"))) << text.toStdString();
        }
        EXPECT_TRUE(messages.texts.filter(QStringLiteral("Confirmez-vous")).size() == 1)
            << messages.texts.join('|').toStdString();
    }
    QPointer<frmTransVisu> visu = transfer->visu();
    ASSERT_TRUE(visu);
    EXPECT_TRUE(walk::placeFaults(visu, transfer).isEmpty()) << walk::placeFaults(visu, transfer).join('|').toStdString();
    ASSERT_GT(visu->rows(), 0);
    for (int row = 0; row < visu->rows(); ++row)
        for (int column : {2, 3}) {
            const QString text = visu->cell(row, column);
            EXPECT_LE(visu->Grille->fontMetrics().horizontalAdvance(text) + 8, visu->Grille->columnWidth(column))
                << row << "," << column << ": " << text.toStdString();
        }
    QApplication::setActiveWindow(visu);
    visu->Grille->setFocus();
    QTest::keyClick(visu->Grille, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(visu && visu->isVisible());
    QApplication::setActiveWindow(transfer);
    QTest::keyClick(transfer->focusWidget() ? transfer->focusWidget() : transfer.data(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(transfer && transfer->isVisible());
}

// A message asked while no window of ours is active (the user is in another
// program) belongs to the main window, never to Qt's hidden one.
TEST_F(WindowOwnersWalkTest, AMessageAskedWithNoActiveWindowBelongsToTheMainWindowUnderAWindowManager)
{
    frmMenu& w = start();
    QApplication::setActiveWindow(nullptr);
    settle();
    ownerswalk::MessageWindows messages([&]() -> QWidget* { return &w; });
    QTimer::singleShot(0, [] { AfficheMessage(QStringLiteral("i#Sauvegarde terminée."), QStringLiteral("Sauvegarde")); });
    ASSERT_TRUE(waitUntil([&] { return !messages.texts.isEmpty(); }, 5000));
    EXPECT_TRUE(messages.faults.isEmpty()) << messages.faults.join('|').toStdString();
}

// Every list a menu shows can be printed: its print key offers a layout
// of its type, made from the list when none was delivered.
TEST_F(WindowOwnersWalkTest, EveryListTheMenusShowOffersALayoutToPrint)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    ModalCloser closer;
    QStringList offered;
    QStringList faults;
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        const auto base = baseEditions();
        const int number = r.numero > 0 ? r.numero : printing::LitParamDefaut(base.get(), r.typeParam);
        offered << r.typeParam;
        if (number <= 0 || !printing::ExisteParamEdition(base.get(), r.typeParam, number))
            faults << r.typeParam + QStringLiteral(": no layout");
        return printing::PrintDialogRequest::Choice{};
    });
    int lists = 0;
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        if (e.action != menus::Action::List)
            continue;
        QAction* a = w.action(e.array, e.index);
        if (!a || !a->isVisible() || !a->isEnabled())
            continue;
        a->trigger();
        settle();
        lists::frmZUVListe* list = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(t); l && l->isVisible() && !l->isUnloaded())
                list = l;
        if (!list) {
            closeAllButMain();
            continue;
        }
        // The list's own print button, whatever its key.
        ctl::StdBout* print = nullptr;
        for (ctl::StdBout* b : list->findChildren<ctl::StdBout*>())
            if (b->isVisible() && b->isEnabled() && b->Caption().contains(QStringLiteral("Imprimer")))
                print = b;
        // Lettres-types, Métrés-types and Codes postaux have no print button:
        // they print from their menu (PrintedFilesWalkTest).
        if (!print) {
            closeAllButMain();
            continue;
        }
        ++lists;
        const qsizetype before = offered.size() + answers.texts.size();
        print->click();
        settle();
        // An empty list says so; anything else must reach the dialog.
        if (offered.size() + answers.texts.size() == before)
            faults << e.name() + QStringLiteral(" (") + e.caption + QStringLiteral("): nothing on print");
        closeAllButMain();
    }
    EXPECT_GT(lists, 5);
    EXPECT_TRUE(offered.contains(QStringLiteral("LISTMODREG"))) << offered.join(',').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('|').toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}

// Stocks > Entrées / Sorties: each date shows whole in its column, the one
// the list is sorted on included.
TEST_F(WindowOwnersWalkTest, TheStockMovementsListShowsItsDatesWhole)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("Stock"), 0)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("MVTSTO"));
    ASSERT_TRUE(list);
    lists::ListEngine& engine = list->engine();
    const QList<QPair<int, int>> spans = list->page()->columnSpans();
    const QFontMetrics metrics = list->page()->fontMetrics();
    int dates = 0;
    for (int c = 0; c < engine.columns().size() && c < spans.size(); ++c) {
        const lists::ListColumn& column = engine.columns()[c];
        if (column.type != dao::dbDate)
            continue;
        ++dates;
        // Wide enough for any date, whether or not the page shows one.
        const QString widest = FormateValeurEdition(QDate(2026, 12, 28), column.format);
        EXPECT_LE(metrics.horizontalAdvance(widest) + 8, spans[c].second) << column.title.toStdString();
    }
    EXPECT_GT(dates, 0);
}

// The customer list printed on the screen: its preview (the printing
// library's, modal) belongs to the list it was printed from, not to Qt's
// hidden leader window.
TEST_F(WindowOwnersWalkTest, AListsPreviewBelongsToTheListUnderAWindowManager)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("FicCli"), 0)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("CLIENT"));
    ASSERT_TRUE(list);
    QApplication::setActiveWindow(list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(list, 5000));
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
        const int number = r.numero > 0 ? r.numero : printing::LitParamDefaut(baseEditions().get(), r.typeParam);
        return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputScreen), number, 1};
    });
    // The preview of a list waits for its closing: read, then closed.
    QStringList faults{QStringLiteral("no preview")};
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview || !preview->isVisible() || !preview->inherits("QPrintPreviewDialog"))
            return;
        reader.stop();
        // Made by the printing library, it has no parent: what the window
        // system was told of its owner is what counts.
        const QString fault = walk::ownerFault(preview, list);
        faults = fault.isEmpty() ? QStringList() : QStringList{fault};
        preview->close();
    });
    reader.start(20);
    QTest::keyClick(list->page(), Qt::Key_F3);
    waitUntil([&] { return !reader.isActive(); }, 10000);
    reader.stop();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('|').toStdString() << " | " << answers.texts.join('|').toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
}
