/*
 * Drives the real program by its menus and keys, and prints what each awaited action took as lines
 * for the parent process to parse. runSession installs the services, starts the program and waits
 * for a company, then passes the main window to actions(). There each step starts with the other
 * windows closed and needs the company the first step opened again. Messages the program shows are
 * answered automatically and collected, so that a failure line can quote them.
 */
#include "userview/Session.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "core/forms/InstallWindowHooks.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "dialogs/input/frmMemo.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/header/frmDFEntete.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "shell/companylist/ChoisitDossier.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/frmMenu.h"
#include "shell/start/Main.h"
#include "shell/start/Translations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace userview {

namespace {

void settle()
{
    // Several passes, since handling one event may post others.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    settle();
}

template <class Window>
Window* shown()
{
    // Looks at top-level windows only; null when no visible one is of this type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

QWidget* focusIn(QWidget* window)
{
    QApplication::setActiveWindow(window->window());
    QWidget* f = QApplication::focusWidget();
    // Falls back to the window itself when the focus is elsewhere, so a key has a target either
    // way.
    return f && f->window() == window->window() ? f : window;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The condition is tested before the clock, so one that already holds succeeds whatever
        // the limit. The wait below keeps events running, which the condition may depend on.
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Handled inside the event loop, as the program handles a key; the
// nanoseconds it took.
qint64 timed(const std::function<void()>& action)
{
    QElapsedTimer t;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        // Started here rather than before exec(), so that waiting for the timer is not counted.
        // What the action itself settles is.
        t.start();
        action();
        loop.quit();
    });
    loop.exec();
    return t.nsecsElapsed();
}

void report(const char* action, qint64 ns)
{
    std::printf("@@%s %lld\n", action, static_cast<long long>(ns));
    // Into a pipe, stdout is buffered by blocks: a session killed later would lose the line.
    std::fflush(stdout);
}

int fail(const QString& why)
{
    // The parent reads one line per message, so a reason of several lines is joined by spaces.
    std::printf("@@error %s\n", qPrintable(QString(why).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    return 1;
}

void closeAllButMain(frmMenu& window)
{
    window.zone->closeAllSubWindows();
    // Closing a window may show another: each round lists the windows afresh.
    for (int round = 0; round < 3; ++round)
        for (const QPointer<QWidget>& w : [&] {
                 // Guarded pointers, because closing one window may delete another of the list.
                 // The main window and menus are left out.
                 QList<QPointer<QWidget>> found;
                 for (QWidget* t : QApplication::topLevelWidgets())
                     if (t != &window && t->isVisible() && !qobject_cast<QMenu*>(t))
                         found << t;
                 return found;
             }()) {
            if (w && w->isVisible())
                w->close();
            settle();
        }
    // processEvents can leave deleteLater requests waiting; they are carried out here, so that the
    // next step does not meet a closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double estimateQuantities()
{
    double total = -1;
    // Read from the database and not from the screen: a changed sum shows that the save was
    // written.
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("SELECT Sum(Qte) FROM DevisLigne WHERE Code = '%1'").arg(kEstimate),
                  [&](const dao::RowReader& row) { total = row.Value(0).toDouble(); });
    return total;
}

// The actions once the program is up with its company.
int actions(frmMenu& window, const QStringList& told)
{
    // The company closed, then chosen again in the list of companies.
    const QString dossier = currentFolderName();
    // The folder name was taken while the company was open: it is what gets chosen again and what
    // the result is checked against. The closing stays outside the timed part.
    closeAllButMain(window);
    FermeSociete();
    EffaceTachesPoste();
    report("company_open", timed([&] { ChoisitDossier(dossier, false); }));
    if (currentFolderName() != dossier)
        return fail(QStringLiteral("the company did not open again: ") + told.join(QLatin1Char('|')));
    closeAllButMain(window);

    // Fiches > Clients, then Ctrl+End to the last customer.
    lists::frmZUVListe* list = nullptr;
    report("customer_list_to_end", timed([&] {
               window.action(QStringLiteral("FicCli"), 0)->trigger();
               settle();
               list = shown<lists::frmZUVListe>();
               // Leaves the timed part only: a time is still printed, then the test below ends the
               // session with an error.
               if (!list)
                   return;
               QApplication::setActiveWindow(list);
               key(list->page(), Qt::Key_End, Qt::ControlModifier);
           }));
    if (!list)
        return fail(QStringLiteral("no customer list: ") + told.join(QLatin1Char('|')));
    closeAllButMain(window);

    // Quotidien > Devis, the estimate's code typed, F2 to its body; a
    // quantity typed, then the body saved by Ctrl+F2.
    const double before = estimateQuantities();
    window.action(QStringLiteral("QuotDev"), 0)->trigger();
    settle();
    auto* header = shown<frmDFEntete>();
    if (!header)
        return fail(QStringLiteral("no estimate header: ") + told.join(QLatin1Char('|')));
    QApplication::setActiveWindow(header->window());
    ctl::StdSais* code = header->field(HeaderField::Code);
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, kEstimate);
    key(code, Qt::Key_Tab);
    // The focus is looked up again for each key, since the one before may have moved it.
    key(focusIn(header), Qt::Key_F2);
    frmDFCorps* corps = nullptr;
    // The body may appear after the key has returned, so it must both exist and be visible within
    // 30 seconds.
    if (!waitFor([&] { return (corps = frmDFCorps::of(header)) != nullptr && corps->isVisible(); }, 30000))
        return fail(QStringLiteral("no estimate body: ") + told.join(QLatin1Char('|')));
    // A supply line, past the first section's work and its components.
    const int line = 11;
    // The direction is chosen anew at each press, and 30 presses bound the loop, so a cursor that
    // cannot reach the line does not hang the session.
    for (int i = 0; i < 30 && corps->screen().currentLine() != line; ++i)
        key(focusIn(corps), corps->screen().currentLine() < line ? Qt::Key_Down : Qt::Key_Up);
    for (int i = 0; i < 30 && corps->screen().currentColumn() != 14; ++i)
        key(focusIn(corps), corps->screen().currentColumn() < 14 ? Qt::Key_Right : Qt::Key_Left);
    corps->Cellule->selectAll();
    // The digit follows the sum read before: 250 gives 8 (250 % 7 is 5, plus 3). A fixed digit
    // would leave the sum unchanged from the second session on a folder, and the check below needs
    // a change.
    QTest::keyClicks(corps->Cellule, QStringLiteral("%1").arg(int(before) % 7 + 3));
    // Leaves the cell before the clock starts, so the time holds the save and not the entry.
    key(corps->Cellule, Qt::Key_Down);
    report("estimate_body_save", timed([&] { key(focusIn(corps), Qt::Key_F2, Qt::ControlModifier); }));
    if (estimateQuantities() == before)
        return fail(QStringLiteral("the estimate's body was not saved: ") + told.join(QLatin1Char('|')));
    closeAllButMain(window);
    return 0;
}

} // namespace

int runSession()
{
    IconBar::prepareImages();
    QApplication::setApplicationName(QStringLiteral("Velmarot"));
    shell::installFrenchTranslations();
    installWindowHooks();
    frmMemo::installWindow();
    shell::installServices();
    // With an empty program end, the session does the closing itself, in the order below.
    startup::setProgramEnd([] {});
    // Every question answered as Esc would.
    QStringList told;
    modal::ScopedResponder<messages::MessageRequest> answers([&](const messages::MessageRequest& r) {
        told << r.text();
        // Answers count from 1, indexes from 0: an escape index of 1 returns 2. Without an escape
        // button the default one is taken, and without either the first.
        return r.escapeIndex() >= 0 ? r.escapeIndex() + 1 : (r.defaultIndex() >= 0 ? r.defaultIndex() + 1 : 1);
    });

    // Declared after the responder, so an early return destroys the window while questions still
    // get an answer.
    std::unique_ptr<frmMenu> window;
    if (!Main([&] {
            window = std::make_unique<frmMenu>();
            window->show();
        }))
        return fail(QStringLiteral("the program did not start: ") + told.join(QLatin1Char('|')));
    QApplication::setActiveWindow(window.get());
    // The first start on an empty folder makes the demonstration company.
    if (!waitFor([] { return !currentFolderName().isEmpty(); }, 600000))
        return fail(QStringLiteral("no company opened at the start: ") + told.join(QLatin1Char('|')));
    settle();
    // The parent takes the company's folder from this line to find the file it fills.
    std::printf("@@company %s\n", qPrintable(currentFolderName()));
    std::fflush(stdout);
    // A seed session stops once the company exists and times nothing.
    const int status = qEnvironmentVariable("USER_VIEW_SESSION") == QLatin1String("seed") ? 0 : actions(*window, told);
    // Reached after failed actions too, hence the status kept above. The tasks file is closed
    // last, once the main window and its pending deletions are gone.
    closeAllButMain(*window);
    shell::finishProgram();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FermeFichierTaches();
    return status;
}

} // namespace userview
