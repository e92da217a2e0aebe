#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

// The windows opened from another window: while a child is open its parent
// is disabled (buttons greyed), and it comes back when the child closes.
struct FormEntry {
    QWidget* parent = nullptr; // raw: compared after destruction too
    QWidget* child = nullptr;
    QPointer<QWidget> parentAlive;
    QPointer<QWidget> childAlive;
    int arrowState = 0;
    QPointer<QWidget> disabledList;
    QPointer<QWidget> refocus;

    bool isFree() const { return child == nullptr; }
};

namespace forms {

inline constexpr int kFormTableSize = 101;

std::array<FormEntry, kFormTableSize>& formTable();
FormEntry* entryOfChild(const QWidget* child);
FormEntry* entryOfParent(const QWidget* parent);
FormEntry* firstFreeEntry();
void clearEntry(FormEntry& e);
// Empties the table (tests, and a program that closes every window).
void resetFormTable();

// The forms opened so far that are still loaded, in loading order.
QList<QWidget*> loadedForms();
void noteLoaded(QWidget* form);

// The main window `frmMenu`: forms opened from it get no entry.
void setMainWindow(QWidget* window);
QWidget* mainWindow();
// The part of the main window forms live in, in global coordinates; empty
// without a main window.
QRect mainClientArea();

// Hooks of the subsystems above the core.
// The list windows of the list subsystem that belong to a parent.
using ListFinder = std::function<QWidget*(QWidget* parent, QWidget* form, bool onlyVisible)>;
void setListFinder(ListFinder finder);
QWidget* findParentList(QWidget* parent, QWidget* form, bool onlyVisible);
// The rights subsystem is told of each form shown and closed.
void setOpenListNotifier(std::function<void(bool opening, QWidget* form)> notifier);
void notifyOpenList(bool opening, QWidget* form);
// The main window's default work, reopened when the last window closes.
void setDefaultWorkOpener(std::function<void()> opener);
void openDefaultWork();
// Hides any tooltip before a form opens.
void setTooltipHider(std::function<void()> hider);
void hideTooltip();

// Greys (or restores) every button of the control library inside a window.
void setButtonsGrey(QWidget* window, bool grey);

} // namespace forms
