/*
 * Builds the menus and the status bar, and finds menus and entries again by name. Menus are first
 * created empty from the menu tables, then joined to the menu bar and to each other. A plain entry
 * runs menuClick with its array and index, and the same pair finds its action later. The status
 * bar's message label becomes the program's status panel.
 */
#include "shell/mainwindow/frmMenu.h"

#include "core/messages/StatusPanel.h"
#include "dialogs/messages/StatusPanelLabel.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MenuPointer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>

using mainwindow::clockText;
using menus::Action;
using menus::MenuEntry;

void frmMenu::buildMenus()
{
    // All menus are created before any is filled, so an entry can name a submenu that stands later
    // in the tables. "main" gets no menu because its entries are the titles of the bar itself.
    for (const menus::MenuArray& a : menus::menuArrays()) {
        if (a.name == QLatin1String("main"))
            continue;
        const MenuEntry* parent = menus::findEntry(a.parentArray, a.parentIndex);
        auto* m = new QMenu(parent ? parent->caption : a.name, this);
        m->setObjectName(a.name);
        menuPointer_->watch(m);
        menus_.insert(a.name, m);
    }
    for (const MenuEntry* e : menus::entriesOf(QStringLiteral("main"))) {
        // An entry of "main" must name a menu created above: an unknown name gives null here, and
        // addMenu needs a real menu.
        QMenu* m = menus_.value(e->submenu);
        QAction* a = menuBar()->addMenu(m);
        a->setObjectName(e->name());
        actions_.insert(e->name(), a);
    }
    for (const menus::MenuArray& arr : menus::menuArrays()) {
        if (arr.name == QLatin1String("main"))
            continue;
        QMenu* m = menus_.value(arr.name);
        for (const MenuEntry* e : menus::entriesOf(arr.name)) {
            QAction* a = nullptr;
            if (e->isSeparator()) {
                a = m->addSeparator();
            } else if (e->action == Action::Submenu) {
                a = m->addMenu(menus_.value(e->submenu));
            } else {
                a = m->addAction(e->caption);
                // Array and index are copied into the lambda, so a click does not depend on the
                // entry pointer.
                const QString array = e->array;
                const int index = e->index;
                connect(a, &QAction::triggered, this, [this, array, index] { menuClick(array, index); });
            }
            a->setObjectName(e->name());
            // action() searches by array followed by index, so name() has to give that same text:
            // "Fen" and 0 make "Fen0".
            actions_.insert(e->name(), a);
        }
    }
    actions_.value(QStringLiteral("Fen0"))->setCheckable(true);
    actions_.value(QStringLiteral("Fen0"))->setChecked(true);

    // This menu is not entered in menus_ or actions_, so menu() and action() do not find it.
    MnuDbg = menuBar()->addMenu(QStringLiteral("Debug"));
    MnuDbg->setObjectName(QStringLiteral("MnuDbg"));
    QAction* debug = MnuDbg->addAction(QStringLiteral("Debug"));
    connect(debug, &QAction::triggered, this, [this] { callWindow(QStringLiteral("frmDebug"), {}); });
}

void frmMenu::buildStatusBar()
{
    PicDecor = new QFrame(this);
    PicDecor->setObjectName(QStringLiteral("PicDecor"));
    PicDecor->setFrameShape(QFrame::Panel);
    PicDecor->setFrameShadow(QFrame::Raised);
    auto* ligne = new QHBoxLayout(PicDecor);
    ligne->setContentsMargins(3, 2, 3, 2);
    PanLogo = new QLabel(PicDecor);
    PanLogo->setObjectName(QStringLiteral("PanLogo"));
    PanLogo->setText(QStringLiteral("<b>V</b>"));
    PanLogo->setFixedWidth(20);
    PanMessage = new QFrame(PicDecor);
    PanMessage->setObjectName(QStringLiteral("PanMessage"));
    PanMessage->setFrameShape(QFrame::Panel);
    PanMessage->setFrameShadow(QFrame::Sunken);
    auto* messages = new QHBoxLayout(PanMessage);
    messages->setContentsMargins(4, 1, 4, 1);
    PanMes1 = new QLabel(PanMessage);
    PanMes1->setObjectName(QStringLiteral("PanMes1"));
    PanMes = new StatusPanelLabel(PanMessage);
    PanMes->setObjectName(QStringLiteral("PanMes"));
    PanMes2 = new QLabel(PanMessage);
    PanMes2->setObjectName(QStringLiteral("PanMes2"));
    PanMes2->setFrameShape(QFrame::Panel);
    PanMes2->setFrameShadow(QFrame::Sunken);
    PanMes2->hide();
    messages->addWidget(PanMes1);
    // The stretch of 1 gives the spare width to the message, so the labels beside it keep their
    // own size.
    messages->addWidget(PanMes, 1);
    messages->addWidget(PanMes2);
    PanHeure = new QLabel(PicDecor);
    PanHeure->setObjectName(QStringLiteral("PanHeure"));
    PanHeure->setFrameShape(QFrame::Panel);
    PanHeure->setFrameShadow(QFrame::Sunken);
    PanHeure->setText(clockText());
    ligne->addWidget(PanLogo);
    ligne->addWidget(PanMessage, 1);
    ligne->addWidget(PanHeure);
    // The panel is a bare pointer to this label; releaseRegistrations sets it back to null.
    messages::installStatusPanel(PanMes);
}

QAction* frmMenu::action(const QString& array, int index) const
{
    // An unknown pair gives null, which callers must test. Array names should not end in a digit:
    // "A1" with 2 and "A" with 12 both make "A12".
    return actions_.value(array + QString::number(index));
}

QMenu* frmMenu::menu(const QString& array) const
{
    return menus_.value(array);
}
