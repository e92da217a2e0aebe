#pragma once

#include "shell/menus/MenuTree.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

#include <memory>

class IconBar;
class MainMenuView;
class MenuPointer;
class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class StatusPanelLabel;

namespace lists {
class ListOwner;
}

// The program's one main window: menu bar, icon bar, the area of the
// business windows and the status bar (company and state texts, clock).
class frmMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMenu(QWidget* parent = nullptr);
    ~frmMenu() override;

    // Reopens the menu on the remembered entry. Without an argument nothing
    // is reopened unless a sequence was stored; "" gives "%(Q)D".
    void OuvreMenu(const QVariant& toucheDef = QVariant());
    // Closes every other window and leaves only the restricted menus.
    void FermeMenu();
    void setToucheMenu(const QString& sequence) { toucheMenu_ = sequence; }
    QString ToucheMenu() const { return toucheMenu_; }
    void AffichageIcone(bool suppression);
    // The list windows this window opens itself (postcodes, titles).
    void FromZUVListe(QWidget* liste, const QString& typeListe, int indexBouton);

    // Runs a menu entry as a click on it does.
    void menuClick(const QString& array, int index);
    // The "&Quitter" entry.
    void quitter();
    // The "&Dossiers" entry: the company list, modal; left without a
    // company it ends the program.
    void showCompanyList();

    QAction* action(const QString& array, int index) const;
    QMenu* menu(const QString& array) const;
    // The entry the last reopening of the menu highlighted.
    QAction* reopenedEntry() const { return reopenedEntry_; }

    IconBar* PanIcones = nullptr;
    QFrame* PicDecor = nullptr;
    QLabel* PanLogo = nullptr;
    QFrame* PanMessage = nullptr;
    QLabel* PanMes1 = nullptr;
    StatusPanelLabel* PanMes = nullptr;
    QLabel* PanMes2 = nullptr;          // a window's keys hint, hidden unless one shows it
    QLabel* PanHeure = nullptr;
    QMdiArea* zone = nullptr;
    QTimer* InfoMinuterie = nullptr;
    QMenu* MnuDbg = nullptr;

    // The start chain of the first activation; false when the program ends.
    bool firstActivationPending();
    // The end of the run, in order; `FermeDossier` ends the program.
    void stopRequested();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Gives back what the window registered for the rest of the program.
    void releaseRegistrations();
    // Hands the rights catalogue and this window's menus to the rights.
    void registerRights();

    // The bars, built once.
    void buildMenus();
    void buildStatusBar();

    // Which entries show and are enabled.
    bool entryVisible(const QString& array, int index) const;
    void applyVisibility();
    void applyRights();
    void restrictMenus();
    void reorganiseDamaged();
    // Only what needs no company stays enabled.
    void menusWithoutCompany();

    // The menu reopened on the remembered entry.
    void reopenMenu(const QString& sequence);
    void reopenOnceActive(const QString& sequence);

    // What an entry runs.
    void runEntry(const menus::MenuEntry& entree);
    void ownAction(const menus::MenuEntry& entree);
    void windowsMenuAction(int index);
    void callWindow(const QString& nom, const QVariantList& arguments);
    void waitForWindow(const QString& nom, int droit, const QString& sequence, const QVariantList& arguments);

    // The icon bar and the clock.
    void connectIcons();
    void iconClicked(int index);
    void iconPressed(int index, Qt::MouseButton bouton);
    void iconMoved(int index, Qt::MouseButtons boutons, QPoint at);
    void iconReleased(int index, Qt::MouseButton bouton);
    void trackHover();
    void tic();

    // The start and the end of the run; the place the window was left at
    // is kept per workstation.
    void restorePlace();
    void savePlace();
    bool askToExit(int mode);
    // Ends the program as an exit already confirmed.
    void endProgram();

    // The look a full-screen document body gives the window: its caption
    // after the window's own, the icon bar hidden and its entry disabled.
    void installBodyLook();
    void releaseBodyLook();
    void bodyLook(bool on, const QString& caption);
    void ownCaption(const QString& caption);

    std::unique_ptr<lists::ListOwner> listOwner_;
    std::unique_ptr<MainMenuView> menuView_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> actions_;
    QString toucheMenu_;
    QPointer<QAction> reopenedEntry_;
    bool activationPending_ = true;
    bool iconDown_ = false;
    MenuPointer* menuPointer_ = nullptr;
    // The entry running was clicked in its menu.
    bool entryClicked_ = false;
    int downIconIndex_ = -1;
    QPointer<QWidget> underMouse_;
    bool exitGranted_ = false;
    bool stopped_ = false;
    bool ownsCompanyList_ = false;
    bool placeRestored_ = false;
    bool bodyLook_ = false;
    QString ownCaption_;
    QString bodyCaption_;
    // The menu sequence of the start, or of a window just closed, replayed
    // once this window is active.
    QString startSequence_;
};
