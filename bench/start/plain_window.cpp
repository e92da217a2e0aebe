// The floor of the start: a plain Qt Widgets main window with the program's
// menus, icon bar (its pictures, greyed as before a company opens, and
// tooltips) and status line, showing the company's name in its title. It
// says when it has drawn itself, as the program does with
// VELMAROT_START_REPORT once its main window is drawn, then waits to be
// stopped. The menus and icons are read from the same
// tables as the program's, so both windows carry the same texts.
#include "platform/icons/IconTheme.h"
#include "platform/icons/PictureCatalogue.h"
#include "shell/menus/IconTable.h"
#include "shell/menus/MenuTree.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <ctime>

namespace {

void buildMenus(QMainWindow& window)
{
    QHash<QString, QMenu*> menusByName;
    for (const menus::MenuArray& a : menus::menuArrays()) {
        if (a.name == QLatin1String("main"))
            continue;
        const menus::MenuEntry* parent = menus::findEntry(a.parentArray, a.parentIndex);
        menusByName.insert(a.name, new QMenu(parent ? parent->caption : a.name, &window));
    }
    for (const menus::MenuEntry* e : menus::entriesOf(QStringLiteral("main")))
        window.menuBar()->addMenu(menusByName.value(e->submenu));
    for (const menus::MenuArray& a : menus::menuArrays()) {
        if (a.name == QLatin1String("main"))
            continue;
        QMenu* m = menusByName.value(a.name);
        for (const menus::MenuEntry* e : menus::entriesOf(a.name)) {
            if (e->isSeparator())
                m->addSeparator();
            else if (e->action == menus::Action::Submenu)
                m->addMenu(menusByName.value(e->submenu));
            else
                m->addAction(e->caption);
        }
    }
}

void buildIconBar(QMainWindow& window)
{
    auto* bar = window.addToolBar(QStringLiteral("Icônes"));
    bar->setIconSize(QSize(22, 22));
    for (int i = 0; i < menus::kIconCount; ++i) {
        if (i == menus::kIconBackup || i == menus::kIconHelp)
            bar->addSeparator();
        QAction* a = bar->addAction(QIcon(icons::greyed(icons::barPicture(i, 22))), menus::iconAt(i).tooltip);
        a->setToolTip(menus::iconAt(i).tooltip);
    }
}

void buildStatusLine(QMainWindow& window)
{
    auto* logo = new QLabel(QStringLiteral("<b>V</b>"));
    auto* message = new QLabel(QStringLiteral("Prêt"));
    auto* clock = new QLabel(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    window.statusBar()->addWidget(logo);
    window.statusBar()->addWidget(message, 1);
    window.statusBar()->addPermanentWidget(clock);
}

// Says the window is shown just after its first paint.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, watched, [] {
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("velmarot: main window shown with company (plain window) (processor %lld ms)\n",
                            static_cast<long long>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000);
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmarot [Société exemple]"));
    buildMenus(window);
    buildIconBar(window);
    window.setCentralWidget(new QMdiArea);
    buildStatusLine(window);
    window.resize(1024, 768);
    // Reported once the window has drawn itself, as the program reports
    // once its main window has drawn the company: both sides fill a window.
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
