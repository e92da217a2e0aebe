#pragma once

#include "shell/menus/MenuTree.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

#include <memory>

class IconBar;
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

    QAction* action(const QString& array, int index) const;
    QMenu* menu(const QString& array) const;
    // The entry the last reopening of the menu highlighted.
    QAction* entreeRouverte() const { return entreeRouverte_; }

    IconBar* PanIcones = nullptr;
    QFrame* PicDecor = nullptr;
    QLabel* PanLogo = nullptr;
    QFrame* PanMessage = nullptr;
    QLabel* PanMes1 = nullptr;
    StatusPanelLabel* PanMes = nullptr;
    QLabel* PanHeure = nullptr;
    QMdiArea* zone = nullptr;
    QTimer* InfoMinuterie = nullptr;
    QMenu* MnuDbg = nullptr;

    // The start chain of the first activation; false when the program ends.
    bool premiereActivation();
    // The end of the run, in order; `FermeDossier` ends the program.
    void arret();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Gives back what the window registered for the rest of the program.
    void releaseRegistrations();
    void construitMenus();
    void construitBarreEtat();
    void connecteIcones();
    bool entreeVisible(const QString& array, int index) const;
    void appliqueVisibilite();
    void appliqueDroits();
    void menusRestreints();
    void rouvreMenu(const QString& sequence);
    void executeEntree(const menus::MenuEntry& entree);
    void actionPropre(const menus::MenuEntry& entree);
    void actionFenetres(int index);
    void appelle(const QString& nom, const QVariantList& arguments);
    void attendFenetre(const QString& nom, int droit, const QString& sequence, const QVariantList& arguments);
    void clicIcone(int index);
    void iconePressee(int index, Qt::MouseButton bouton);
    void iconeDeplacee(int index, Qt::MouseButtons boutons, QPoint at);
    void iconeRelachee(int index, Qt::MouseButton bouton);
    void suiviSurvol();
    void tic();
    bool demandeSortie(int mode);

    std::unique_ptr<lists::ListOwner> listOwner_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> actions_;
    QString toucheMenu_;
    QPointer<QAction> entreeRouverte_;
    bool activationEnAttente_ = true;
    bool iconeEnfoncee_ = false;
    int indexIconeEnfoncee_ = -1;
    QPointer<QWidget> sousSouris_;
    bool sortieAccordee_ = false;
    bool arrete_ = false;
};
