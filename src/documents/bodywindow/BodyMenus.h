#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class frmDFCorps;
class frmPopupMenu;

namespace body {

// The body's pop-up menus: the line menu (right button, Options F12), the
// column menu (right button on a column title, Alt+C) and the layout menu
// (right button on the row-header title). Each body holds its own menu form.
class BodyMenus : public QObject {
    Q_OBJECT
public:
    explicit BodyMenus(frmDFCorps* corps);
    static BodyMenus* of(frmDFCorps* corps);

    frmPopupMenu& frmPopMenu() { return *menus_; }

    // The entry states are set, the menu pops (at the current cell when no
    // point is given) and the chosen entry is carried out.
    void lineMenu(std::optional<QPoint> at);
    void columnMenu(QPoint at, int numero);
    // The column menu under the current column's title.
    void columnMenuHere();

private:
    void prepareLineMenu();
    void runLineEntry(const QString& titre, int index);
    void fillColumnEntries();

    frmDFCorps* corps_;
    frmPopupMenu* menus_;
};

// Fills the body window's hooks for its menus.
void installBodyMenus();

} // namespace body
