#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QMenu;

// "Debug": the support staff's maintenance menu, reachable only when the
// program was started with "/DEBUG". It has no controls but its menu bar.
class frmDebug : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDebug(QWidget* parent = nullptr);

    // Opens the window over the main window and drops its "&Utilitaires" menu.
    static frmDebug* Ouvre(QWidget* parent);

    void ReInitStock();

    QMenu* Dbg[3] = {};
    QAction* Init[5] = {};
    QAction* InitVues[2] = {};
    QAction* InitParam[2] = {};
    QAction* Modif[5] = {};
    QAction* Util[9] = {};
    QAction* UtilPosit[5] = {};

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    bool confirme(const QString& question);
    void runInit(int index);
    void runFlag(const QString& table, bool modifiable);
    void runModif(int index);
    void runUtil(int index);
    void place(int index);
    void unload();

    // The window active before this one: the one "Position Forme" moves.
    QPointer<QWidget> precedente_;
};
