/*
 * Provides the grid window on which the split windows are built. The constructor only lays out the
 * widgets; loadAndOpen then has the derived class load its data, describe its grid and write its
 * rows, in that order, before the window is shown. Leaving a cell passes through CelluleLostFocus,
 * which hands the entry to the derived class's rowLeft.
 */
#include "jobs/tranchesplitwindow/TrancheGridWindow.h"

#include "grid/view/CellEntry.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdSais.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

TrancheGridWindow::TrancheGridWindow(const QString& name, const QSize& gridSize, dao::Database& db)
    : ToolWindow(name, QStringLiteral("Répartition"), nullptr), db_(db)
{
    PicScroll = new grid::GridPicture(this);
    PicScroll->setObjectName(QStringLiteral("Scroll"));
    PicScroll->setMinimumSize(gridSize);
    BarreScroll = new QScrollBar(Qt::Vertical, PicScroll);
    SaisScroll = new ctl::StdSais(PicScroll);
    SaisScroll->setObjectName(QStringLiteral("SaisScroll"));
    SaisScroll->resize(60, 18);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PicScroll, 1);
    bar_ = new QHBoxLayout;
    layout->addLayout(bar_);
}

TrancheGridWindow::~TrancheGridWindow()
{
    // The widgets going away must not call a grid that is already gone.
    embedded_.release();
}

bool TrancheGridWindow::loadAndOpen(QWidget* caller, const QString& title, const std::function<bool()>& load)
{
    bool loaded = false;
    guard(" (IS)", [&] {
        setWindowTitle(title);
        // The load comes before gridSetup because the derived setups count the loaded rows.
        if (!load())
            return;
        // Gives the widgets their laid-out sizes before the grid is bound to them.
        layout()->activate();
        grid::GridSetup setup = gridSetup();
        setup.host = this;
        setup.database = &db_;
        embedded_.setUp(grid_, this, PicScroll, SaisScroll, BarreScroll, setup);
        // Installed after the binding, so the window sees the keys first.
        SaisScroll->installEventFilter(this);
        showRows();
        loaded = true;
    });
    setLoaded(loaded);
    // With this window as context, the connection goes away if the window is destroyed before its
    // caller.
    if (caller)
        connect(caller, &QObject::destroyed, this, [this] { delete this; });
    return ToolWindow::openOver(caller, loaded, nullptr);
}

bool TrancheGridWindow::CelluleLostFocus(const QString&)
{
    bool leave = true;
    guard(" (CellLF)", [&] {
        // The format is checked first, so rowLeft does not receive an entry that was refused here.
        if (!grid::cellEntryAccepted(SaisScroll)) {
            leave = false;
            return;
        }
        leave = rowLeft(grid_.CurLig() - 1);
    });
    return leave;
}

void TrancheGridWindow::showLines(int count, const std::function<void(int line)>& fill)
{
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    grid_.setCurMaxLigne(count);
    for (int line = 1; line <= count; ++line)
        fill(line);
    grid_.setMajEcran(true);
    grid_.Refresh();
}

void TrancheGridWindow::release()
{
    // The layout is not stored from a minimized, maximized or full-screen window, nor from one
    // that failed to load.
    if (loaded() && windowState() == Qt::WindowNoState)
        grid_.StockerParametrage();
}
