/*
 * Builds the main window and ties it to the program-wide services that call back into it: rights,
 * lists, captions, fax and entry points. The constructor creates the bars before the rights view
 * that works on them, then sets up the timer and the entry points. A list asked for from the menu
 * goes to this window, to the subsystem of its record window, or to an owner that only allows
 * browsing. One release routine serves both the destructor and a constructor that fails.
 */
#include "shell/mainwindow/frmMenu.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormTable.h"
#include "core/forms/WindowChildren.h"
#include "core/messages/NotAvailable.h"
#include "core/messages/StatusPanel.h"
#include "fax/FaxService.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "security/rights/MenuRights.h"
#include "security/rights/Rights.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainMenuView.h"
#include "shell/mainwindow/MainWindowCommon.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/MenuPointer.h"
#include "shell/menus/EntryPoints.h"
#include "shell/menus/RightsCatalogue.h"
#include "shell/tips/TipsEntryPoints.h"

#include <QMdiArea>
#include <QTimer>
#include <QVBoxLayout>

using mainwindow::kTitle;

namespace {

// The main window answers the lists it opens for itself (postcodes, titles).
class MenuListOwner : public lists::ListOwner {
public:
    explicit MenuListOwner(frmMenu* menu) : menu_(menu) {}
    void FromZUVListe(lists::frmZUVListe* liste, const QString& type, int bouton) override
    {
        menu_->FromZUVListe(static_cast<QWidget*>(liste), type, bouton);
    }
    QWidget* ownerForm() override { return menu_; }

private:
    frmMenu* menu_;
};

// The owner of a menu list whose record window is not in this version: the
// list is read and closed; its other buttons say they are not available.
class BrowseOnlyOwner : public lists::ListOwner {
public:
    void FromZUVListe(lists::frmZUVListe* liste, const QString&, int bouton) override
    {
        if (bouton >= 0 && !liste->isClosingButton(bouton))
            AfficheNonDisponible(company::programTitle());
    }
};

BrowseOnlyOwner& browseOnlyOwner()
{
    // One owner can serve every such list because it holds no state; being static, it is still
    // there when a list answers after openMenuList has returned.
    static BrowseOnlyOwner owner;
    return owner;
}

// A list of the menu: its record window's own subsystem opens it when that
// subsystem is there; otherwise the list opens for browsing.
void openMenuList(frmMenu* menu, lists::ListOwner* proprietaire, const menus::EntryCall& c)
{
    // The arguments are, in order, the list code, the record window and the mode; value() turns a
    // missing one into an empty text.
    const QString code = c.arguments.value(0).toString();
    const QVariant fenetre = c.arguments.value(1);
    const QString mode = c.arguments.value(2).toString();
    // A pointer to the main window, instead of a name, means that it answers the list itself, so
    // no subsystem is tried.
    if (fenetre.canConvert<QObject*>() && fenetre.value<QObject*>() == menu) {
        lists::OuvreListe(menu, code, proprietaire, mode);
        return;
    }
    const QString nom = fenetre.toString();
    // A window named frmX is tried as "frmX.OuvreListe"; the browsing list below opens only when
    // that call returns false or no name was given.
    if (!nom.isEmpty() && menus::callEntryPoint(nom + QStringLiteral(".OuvreListe"), {menu, {code, mode}}))
        return;
    lists::ListOptions options;
    // The form name is kept without its prefix: "new frmX" gives "frmX".
    if (!nom.isEmpty())
        options.nomFeuille = nom.startsWith(QLatin1String("new ")) ? nom.mid(4) : nom;
    lists::OuvreListe(menu, code, &browseOnlyOwner(), mode, options);
}

} // namespace

// The menu watcher is made before the body runs because buildMenus installs it on each menu it
// creates.
frmMenu::frmMenu(QWidget* parent) : QMainWindow(parent), menuPointer_(new MenuPointer(this))
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(kTitle);
    try {
        forms::setMainWindow(this);
        company::setCaptionSink([this](const QString& legende) { ownCaption(legende); });
        buildMenus();
        auto* centre = new QWidget(this);
        auto* colonne = new QVBoxLayout(centre);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);
        PanIcones = new IconBar(centre);
        zone = new QMdiArea(centre);
        zone->setObjectName(QStringLiteral("zone"));
        colonne->addWidget(PanIcones);
        colonne->addWidget(zone, 1);
        // PicDecor is null until this call, so it must come before the layout takes it.
        buildStatusBar();
        colonne->addWidget(PicDecor);
        setCentralWidget(centre);
        connectIcons();
        // The view registered here reaches the icons through PanIcones and the entries through the
        // menus, so both must exist by now.
        registerRights();
        applyVisibility();
        // A fax server started at the opening answers later: its entry
        // shows as soon as it does.
        fax::setAvailabilityListener([this] { applyVisibility(); });
        // Until a company is open every icon stays disabled.
        PanIcones->affichageIcone(false, mainWindowHooks().distributorCode());
        PanIcones->disableButtons();
        // The places are recorded before DisposeBoutonsMenu, which puts icons back from those
        // records.
        PanIcones->savePositions();
        PanIcones->DisposeBoutonsMenu();

        InfoMinuterie = new QTimer(this);
        InfoMinuterie->setObjectName(QStringLiteral("InfoMinuterie"));
        InfoMinuterie->setInterval(500);
        connect(InfoMinuterie, &QTimer::timeout, this, [this] { tic(); });
        InfoMinuterie->start();

        forms::setDefaultWorkOpener([this] { OuvreMenu(); });
        installBodyLook();
        // A company just created: no menu opens by itself, as at the start;
        // "Initialisation" opened there took the first click on another
        // title of the bar only to close.
        frmRensGaux::openMenu = [this](const QString& touches) {
            if (!touches.isEmpty()) {
                OuvreMenu(touches);
                return;
            }
            // Without this, OuvreMenu called with no argument would reopen the stored sequence.
            toucheMenu_.clear();
            OuvreMenu();
        };
        // A company list registered earlier is kept; the flag tells the release whether the entry
        // is this window's own.
        if (!menus::hasEntryPoint(QStringLiteral("frmChoixSoc"))) {
            menus::registerEntryPoint(QStringLiteral("frmChoixSoc"), [this](const menus::EntryCall&) { showCompanyList(); });
            ownsCompanyList_ = true;
        }
        tips::registerEntryPoints();
        listOwner_ = std::make_unique<MenuListOwner>(this);
        if (!menus::hasEntryPoint(QStringLiteral("OuvreListe")))
            menus::registerEntryPoint(QStringLiteral("OuvreListe"), [this](const menus::EntryCall& c) {
                openMenuList(this, listOwner_.get(), c);
            });
        resize(1024, 768);
    } catch (...) {
        // A window half built is no main window: told, then not built at all.
        GereErreur(kTitle + QStringLiteral(" (FL)"));
        // C++ does not run the destructor of an object whose constructor throws, so the
        // registrations that point to this window are withdrawn here.
        releaseRegistrations();
        throw;
    }
}

frmMenu::~frmMenu()
{
    // This comes first, while listOwner_, menuView_ and the registrations still exist; QObject's
    // own destructor deletes remaining children only after the members are gone.
    forms::releaseWindowChildren(this);
    releaseRegistrations();
}

void frmMenu::registerRights()
{
    security::DroitsParDefaut();
    // The catalogue has one row per button, while the rights take one table per list: rows (L, 1,
    // 10) and (L, 2, 11) become L with the pairs (1, 10) and (2, 11).
    QHash<QString, QList<QPair<int, int>>> buttons;
    for (const menus::ListButtonRight& b : menus::listButtonRights())
        buttons[b.list] << qMakePair(b.button, b.right);
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
        security::InscritTableauControles(it.key(), it.value());
    const auto& windows = menus::windowRights();
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        security::InscritControle(it.key(), it.value());
    for (const menus::RightEntry& r : menus::rightsCatalogue())
        security::AppliqueDroitMenu(r.right, {r.array, r.index, r.icon, r.exclusive, r.related});
    // menuView_ owns the view and the rights get a bare pointer, which releaseRegistrations must
    // clear before the member is destroyed.
    menuView_ = std::make_unique<MainMenuView>(this);
    security::setMenuView(menuView_.get());
}

void frmMenu::releaseRegistrations()
{
    // If another view has been installed since, the rights are left to it. When the constructor
    // failed early, menuView_ is still null and the step is skipped.
    if (menuView_ && security::menuView() == menuView_.get()) {
        security::setMenuView(nullptr);
        security::LibereDroits();
    }
    menus::unregisterEntryPoint(QStringLiteral("OuvreListe"));
    tips::releaseEntryPoints();
    if (ownsCompanyList_)
        menus::unregisterEntryPoint(QStringLiteral("frmChoixSoc"));
    // Cleared so that a second release cannot withdraw an entry registered by someone else in
    // between.
    ownsCompanyList_ = false;
    messages::installStatusPanel(nullptr);
    forms::setDefaultWorkOpener(nullptr);
    company::setCaptionSink(nullptr);
    releaseBodyLook();
    fax::setAvailabilityListener(nullptr);
    if (forms::mainWindow() == this)
        forms::setMainWindow(nullptr);
}

void frmMenu::FromZUVListe(QWidget* liste, const QString& typeListe, int indexBouton)
{
    // Only button 3 of these two lists does something: it calls the confirmation with the list
    // window and two words for its text. The result is not used here.
    if ((typeListe == QLatin1String("CODEP") || typeListe == QLatin1String("CIVIL")) && indexBouton == 3)
        menus::callEntryPoint(QStringLiteral("ConfirmeSuppression"),
                              {liste, {QStringLiteral("suppression"), QStringLiteral("ligne")}});
}
