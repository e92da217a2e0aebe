#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;

namespace shell {

// The menus the main window opened by itself, with no entry highlighted:
// the user may be typing without having seen them. The first key typed is
// a menu letter only when it is a move, Enter or Esc; a letter closes the
// menus instead of opening an entry the user did not see. One key, then
// the guard is gone.
class FirstKeyGuard : public QObject {
    Q_OBJECT
public:
    // Watches `menus` (the top one first); deleted with `parent`, or after
    // the first key.
    FirstKeyGuard(const QList<QMenu*>& menus, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void release();

    QList<QPointer<QMenu>> menus_;
};

} // namespace shell
