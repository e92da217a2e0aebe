#include "shell/mainwindow/frmMenu.h"
#include "shell/mainwindow/FirstKeyGuard.h"
#include "core/forms/WindowChildren.h"

#include "shell/tips/TipsEntryPoints.h"
#include "shell/companyinfo/frmRensGaux.h"

#include "core/records/FicheListe.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/Feuilles.h"
#include "core/forms/FormTable.h"
#include "core/forms/WindowArrangement.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "core/messages/StatusPanel.h"
#include "core/settings/Parametres.h"
#include "core/startup/DemarreApplication.h"
#include "core/forms/AfficheAide.h"
#include "core/positions/PositionFiche.h"
#include "core/system/Calculatrice.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "dialogs/messages/StatusPanelLabel.h"
#include "fax/FaxService.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/preview/frmVisu.h"
#include "shell/companylist/frmChoixSoc.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainMenuView.h"
#include "shell/mainwindow/MainPlace.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/Sortie.h"
#include "shell/menus/EntryPoints.h"
#include "shell/menus/ReturnSequence.h"
#include "shell/mainwindow/MenuPointer.h"
#include "shell/menus/RightsCatalogue.h"
#include "security/rights/MenuRights.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "company/settings/OptionsGenerales.h"
#include "shell/start/CommandLine.h"
#include "shell/start/Main.h"
#include "shell/start/StartReport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMenuBar>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

using menus::Action;
using menus::MenuEntry;

namespace {

const QString kTitle = QStringLiteral("Velmarot Pradellonier");
const QString kPublisherSite = QStringLiteral("velmarot.fr");
const QString kDistributorSite = QStringLiteral("cso.fr");

QString clockText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).left(5);
}

// The import's form lives while its list or a definition is up (it only
// hides between definitions): its work is held until the form is gone.
void waitWhileLoaded(const QString& nom)
{
    QPointer<QWidget> form;
    for (QWidget* w : forms::loadedForms())
        if (w->objectName().compare(nom, Qt::CaseInsensitive) == 0)
            form = w;
    while (form)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
}

void restoreCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The normal pointer back however a piece of work ends, before any message.
struct NormalPointerOnExit {
    ~NormalPointerOnExit() { restoreCursor(); }
};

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
    static BrowseOnlyOwner owner;
    return owner;
}

// A list of the menu: its record window's own subsystem opens it when that
// subsystem is there; otherwise the list opens for browsing.
void openMenuList(frmMenu* menu, lists::ListOwner* proprietaire, const menus::EntryCall& c)
{
    const QString code = c.arguments.value(0).toString();
    const QVariant fenetre = c.arguments.value(1);
    const QString mode = c.arguments.value(2).toString();
    if (fenetre.canConvert<QObject*>() && fenetre.value<QObject*>() == menu) {
        lists::OuvreListe(menu, code, proprietaire, mode);
        return;
    }
    const QString nom = fenetre.toString();
    if (!nom.isEmpty() && menus::callEntryPoint(nom + QStringLiteral(".OuvreListe"), {menu, {code, mode}}))
        return;
    lists::ListOptions options;
    if (!nom.isEmpty())
        options.nomFeuille = nom.startsWith(QLatin1String("new ")) ? nom.mid(4) : nom;
    lists::OuvreListe(menu, code, &browseOnlyOwner(), mode, options);
}

} // namespace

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
        buildStatusBar();
        colonne->addWidget(PicDecor);
        setCentralWidget(centre);
        connectIcons();
        registerRights();
        applyVisibility();
        // A fax server started at the opening answers later: its entry
        // shows as soon as it does.
        fax::setAvailabilityListener([this] { applyVisibility(); });
        // Until a company is open every icon stays disabled.
        PanIcones->affichageIcone(false, mainWindowHooks().distributorCode());
        PanIcones->disableButtons();
        PanIcones->savePositions();
        PanIcones->DisposeBoutonsMenu();

        InfoMinuterie = new QTimer(this);
        InfoMinuterie->setObjectName(QStringLiteral("InfoMinuterie"));
        InfoMinuterie->setInterval(500);
        connect(InfoMinuterie, &QTimer::timeout, this, [this] { tic(); });
        InfoMinuterie->start();

        forms::setDefaultWorkOpener([this] { OuvreMenu(); });
        installBodyLook();
        frmRensGaux::openMenu = [this](const QString& touches) { OuvreMenu(touches); };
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
        releaseRegistrations();
        throw;
    }
}

frmMenu::~frmMenu()
{
    forms::releaseWindowChildren(this);
    releaseRegistrations();
}

void frmMenu::registerRights()
{
    security::DroitsParDefaut();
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
    menuView_ = std::make_unique<MainMenuView>(this);
    security::setMenuView(menuView_.get());
}

void frmMenu::releaseRegistrations()
{
    if (menuView_ && security::menuView() == menuView_.get()) {
        security::setMenuView(nullptr);
        security::LibereDroits();
    }
    menus::unregisterEntryPoint(QStringLiteral("OuvreListe"));
    tips::releaseEntryPoints();
    if (ownsCompanyList_)
        menus::unregisterEntryPoint(QStringLiteral("frmChoixSoc"));
    ownsCompanyList_ = false;
    messages::installStatusPanel(nullptr);
    forms::setDefaultWorkOpener(nullptr);
    company::setCaptionSink(nullptr);
    releaseBodyLook();
    fax::setAvailabilityListener(nullptr);
    if (forms::mainWindow() == this)
        forms::setMainWindow(nullptr);
}

void frmMenu::buildMenus()
{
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
                const QString array = e->array;
                const int index = e->index;
                connect(a, &QAction::triggered, this, [this, array, index] { menuClick(array, index); });
            }
            a->setObjectName(e->name());
            actions_.insert(e->name(), a);
        }
    }
    actions_.value(QStringLiteral("Fen0"))->setCheckable(true);
    actions_.value(QStringLiteral("Fen0"))->setChecked(true);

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
    messages::installStatusPanel(PanMes);
}

void frmMenu::connectIcons()
{
    for (IconPicture* icon : PanIcones->Icone) {
        connect(icon, &IconPicture::pressed, this, [this](int i, Qt::MouseButton b, QPoint) { iconPressed(i, b); });
        connect(icon, &IconPicture::moved, this,
                [this](int i, Qt::MouseButtons b, QPoint at) { iconMoved(i, b, at); });
        connect(icon, &IconPicture::released, this,
                [this](int i, Qt::MouseButton b, QPoint) { iconReleased(i, b); });
    }
}

bool frmMenu::entryVisible(const QString& array, int index) const
{
    const MenuEntry* e = menus::findEntry(array, index);
    if (!e || e->condition.isEmpty())
        return e != nullptr;
    const QString c = e->condition;
    if (c == QLatin1String(menus::kCsoCondition))
        return mainWindowHooks().distributorCode().trimmed().toUpper() == QLatin1String("CSO")
            && mainWindowHooks().csoNewsAvailable();
    if (c == QLatin1String(menus::kCsoOrderCondition))
        return LitParametre(QStringLiteral("INTERNET"), QStringLiteral("CSO")).trimmed().toUpper()
            == QLatin1String("OUI");
    if (c == QLatin1String(menus::kConditionOptions)) {
        if (developerFlag())
            return true;
        const GeneralOptions& o = generalOptions();
        return index == 6 ? o.postcodes : index == 7 ? o.civilite : (o.postcodes || o.civilite);
    }
    if (c == QLatin1String(menus::kConditionFax))
        return mainWindowHooks().faxAvailable();
    return true;
}

void frmMenu::applyVisibility()
{
    for (const MenuEntry& e : menus::menuEntries())
        if (!e.condition.isEmpty())
            if (QAction* a = action(e.array, e.index))
                a->setVisible(entryVisible(e.array, e.index));
    MnuDbg->menuAction()->setVisible(developerFlag());
}

QAction* frmMenu::action(const QString& array, int index) const
{
    return actions_.value(array + QString::number(index));
}

QMenu* frmMenu::menu(const QString& array) const
{
    return menus_.value(array);
}

void frmMenu::applyRights()
{
    for (QAction* a : std::as_const(actions_))
        a->setEnabled(true);
    PanIcones->disableButtons([] {
        QList<int> toutes;
        for (int i = 0; i < menus::kIconCount; ++i)
            toutes << i;
        return toutes;
    }());
    applyVisibility();
    // The rights take back what the user may not use.
    security::AppliqueDroitsUtilisateur();
}

void frmMenu::restrictMenus()
{
    try {
        for (int i = 1001; i <= 1006; ++i)
            action(QStringLiteral("main"), i)->setEnabled(false);
        action(QStringLiteral("main"), 1000)->setEnabled(true);
        action(QStringLiteral("main"), 1007)->setEnabled(true);
        for (const MenuEntry* e : menus::entriesOf(QStringLiteral("Util")))
            action(e->array, e->index)->setEnabled(e->index == 6 || e->index == 7);
        for (const MenuEntry* e : menus::entriesOf(QStringLiteral("UtilSauv")))
            action(e->array, e->index)->setEnabled(e->index == 1);
        PanIcones->disableButtons({menus::kIconWelcome});
        restoreCursor();
    } catch (...) {
        // Called while a company closes or failed to open: that must go on.
    }
}

void frmMenu::OuvreMenu(const QVariant& toucheDef)
{
    AfficheEtat(QString());
    action(QStringLiteral("main"), 1008)->setEnabled(true);
    const int state = companyOpenState();
    if (state == 2) {
        AfficheEtat(QStringLiteral("La société ") + currentFolderName() + QStringLiteral(" n'a pas pû être ouverte."));
        restrictMenus();
        return;
    }
    if (state == 3) {
        setCompanyOpenState(0);
        applyRights();
    }
    restoreCursor();
    if (toucheMenu_.isEmpty()) {
        if (!toucheDef.isValid())
            return;
        toucheMenu_ = toucheDef.toString().isEmpty() ? QString::fromLatin1(menus::kDefaultReturnSequence) : toucheDef.toString();
    }
    QWidget* active = QApplication::activeWindow();
    if (!zone->activeSubWindow() && !toucheMenu_.isEmpty()) {
        if (active == this)
            reopenMenu(toucheMenu_);
        else if (!active || AucuneAutreFenetre(active))
            reopenOnceActive(toucheMenu_);
    }
    toucheMenu_.clear();
}

// The window closing still holds the activation, or nothing does yet: a
// menu opened now is closed again when the activation comes, or keeps the
// pointer of a window no longer there and swallows the next click on the
// menu bar. It opens once this window is active.
void frmMenu::reopenOnceActive(const QString& sequence)
{
    startSequence_ = sequence;
    QTimer::singleShot(0, this, [this] {
        if (startSequence_.isEmpty() || stopped_ || zone->activeSubWindow() || !AucuneAutreFenetre(this)) {
            startSequence_.clear();
            return;
        }
        if (isActiveWindow())
            reopenMenu(std::exchange(startSequence_, QString()));
        else
            activateWindow();
    });
}

void frmMenu::reopenMenu(const QString& sequence)
{
    reopenedEntry_ = nullptr;
    const menus::SequenceMenu s = menus::litSequence(sequence);
    if (!s.isValid())
        return;
    auto mnemonique = [](const QString& texte) {
        const int at = texte.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < texte.size() ? texte.at(at + 1).toUpper() : QChar();
    };
    auto cherche = [&](const QList<QAction*>& actions, QChar lettre) -> QAction* {
        for (QAction* a : actions)
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && mnemonique(a->text()) == lettre)
                return a;
        return nullptr;
    };
    QAction* haut = cherche(menuBar()->actions(), s.top);
    if (!haut || !haut->menu())
        return;
    menuBar()->setActiveAction(haut);
    QMenu* courant = haut->menu();
    QList<QMenu*> opened{courant};
    for (QChar lettre : s.letters) {
        QAction* a = cherche(courant->actions(), lettre);
        if (!a || !a->menu())
            return;
        courant->setActiveAction(a);
        a->menu()->popup(courant->mapToGlobal(courant->actionGeometry(a).topRight()));
        courant = a->menu();
        opened << courant;
    }
    if (s.down < 0) {
        reopenedEntry_ = courant->menuAction();
        new shell::FirstKeyGuard(opened, this);
        return;
    }
    int pas = s.down;
    for (QAction* a : courant->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (pas-- == 0) {
            courant->setActiveAction(a);
            reopenedEntry_ = a;
            return;
        }
    }
}

void frmMenu::menuClick(const QString& array, int index)
{
    const MenuEntry* e = menus::findEntry(array, index);
    if (!e || e->isSeparator())
        return;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (MC)"); }, [&] {
        if (array == QLatin1String("Fen")) {
            toucheMenu_.clear();
            windowsMenuAction(index);
            return;
        }
        const bool sequenceDifferee = array == QLatin1String("UtilImp") || array == QLatin1String("UtilSauv")
            || (array == QLatin1String("Util") && index == 0);
        const bool aide = array == QLatin1String("General") && index == 2;
        // Reopened only for the keyboard: a click goes where the mouse goes next.
        entryClicked_ = menuPointer_->takeClicked();
        if (!aide && !sequenceDifferee)
            toucheMenu_ = iconDown_ || entryClicked_ ? QString()
                                         : menus::returnSequence(array, index, [this](const QString& a, int i) {
                                               return action(a, i) && action(a, i)->isVisible();
                                           });
        runEntry(*e);
    });
}

void frmMenu::callWindow(const QString& nom, const QVariantList& arguments)
{
    if (menus::callEntryPoint(nom, {this, arguments}))
        return;
    restoreCursor();
    AfficheNonDisponible(company::programTitle());
}

void frmMenu::runEntry(const MenuEntry& e)
{
    switch (e.action) {
    case Action::List: {
        QVariantList arguments = e.arguments;
        // The lists the main window answers for itself.
        if (arguments.value(1).toString() == QLatin1String("frmMenu"))
            arguments[1] = QVariant::fromValue(static_cast<QObject*>(this));
        callWindow(e.target, arguments);
        break;
    }
    case Action::Window:
    case Action::EntryPoint:
        callWindow(e.target, e.arguments);
        break;
    case Action::Own:
        ownAction(e);
        break;
    case Action::Submenu:
    case Action::None:
        break;
    }
}

void frmMenu::waitForWindow(const QString& nom, int droit, const QString& sequence, const QVariantList& arguments)
{
    if (!security::VerifieDroitAcces(droit))
        return;
    const bool iconAt = iconDown_ || entryClicked_;
    callWindow(nom, arguments);
    toucheMenu_.clear();
    AttendFermetureFeuilleNom(nom);
    security::TravailExclusifEnCours(droit);
    if (!iconAt)
        OuvreMenu(sequence);
}

void frmMenu::ownAction(const MenuEntry& e)
{
    const QString& t = e.target;
    const QString sequence = menus::returnSequence(e.array, e.index, [this](const QString& a, int i) {
        return action(a, i) && action(a, i)->isVisible();
    });
    if (t == QLatin1String("Aide")) {
        restoreCursor();
        AfficheAide(QApplication::activeWindow() ? QApplication::activeWindow() : this);
    } else if (t == QLatin1String("Quitter")) {
        quitter();
    } else if (t == QLatin1String("ParametrageEditions")) {
        waitForWindow(QStringLiteral("frmParam"), 90, QStringLiteral("%(U)"), {});
    } else if (t == QLatin1String("FrmSauveResto2") || t == QLatin1String("MethodeSauve")
               || t == QLatin1String("FrmPlanning")) {
        waitForWindow(t, e.right, sequence, e.arguments);
    } else if (t == QLatin1String("Import")) {
        if (!security::AjouteTravail(98, QStringLiteral("{")))
            return;
        const bool iconAt = iconDown_ || entryClicked_;
        callWindow(QStringLiteral("frmImport.ActiveForm"), e.arguments);
        toucheMenu_.clear();
        waitWhileLoaded(QStringLiteral("frmImport"));
        security::TravailExclusifEnCours(98);
        if (!iconAt)
            toucheMenu_ = sequence;
    } else if (t == QLatin1String("Negociant")) {
        const QString partenaire = mainWindowHooks().partnerName().toUpper();
        const bool distributeur = !mainWindowHooks().distributorCode().trimmed().isEmpty();
        if (partenaire == QLatin1String("WEBER ET BROUTIN") && !distributeur)
            callWindow(QStringLiteral("frmInterWB"), {});
        else if (partenaire == QLatin1String("BPB PLACO") && !distributeur)
            callWindow(QStringLiteral("frmInterPlacoplatre"), {});
        else
            callWindow(QStringLiteral("frmInterGrossistes"), {});
    }
}

void frmMenu::windowsMenuAction(int index)
{
    switch (index) {
    case 0: {
        QAction* barre = action(QStringLiteral("Fen"), 0);
        PanIcones->CarreDecor->setVisible(barre->isChecked());
        break;
    }
    case 2:
        zone->cascadeSubWindows();
        forms::cascadeWindows(forms::arrangeableWindows(), forms::arrangementArea(this));
        break;
    case 3:
    case 4:
        zone->tileSubWindows();
        forms::tileWindows(forms::arrangeableWindows(), forms::arrangementArea(this),
                           index == 3 ? Qt::Horizontal : Qt::Vertical);
        break;
    case 5:
        for (QWidget* w : forms::loadedForms())
            if (w && w != this && w->objectName().toUpper() != QLatin1String("INFOBULL"))
                w->close();
        zone->closeAllSubWindows();
        break;
    default:
        break;
    }
}

void frmMenu::FermeMenu()
{
    try {
        toucheMenu_.clear();
        menus::callEntryPoint(QStringLiteral("frmDico.PrSelectionTexte"), {this, {false}});
        windowsMenuAction(5);
        setCompanyOpenState(2);
        restrictMenus();
    } catch (...) {
        // Closing the company goes on whatever its windows' menus do.
    }
}

void frmMenu::AffichageIcone(bool suppression)
{
    try {
        PanIcones->affichageIcone(suppression, mainWindowHooks().distributorCode());
        PanIcones->savePositions();
    } catch (...) {
        // The icons keep their previous arrangement; nothing else depends on it.
    }
}

void frmMenu::FromZUVListe(QWidget* liste, const QString& typeListe, int indexBouton)
{
    if ((typeListe == QLatin1String("CODEP") || typeListe == QLatin1String("CIVIL")) && indexBouton == 3)
        menus::callEntryPoint(QStringLiteral("ConfirmeSuppression"),
                              {liste, {QStringLiteral("suppression"), QStringLiteral("ligne")}});
}

void frmMenu::iconClicked(int index)
{
    const menus::Icone& iconAt = menus::iconAt(index);
    if (!iconAt.array.isEmpty()) {
        menuClick(iconAt.array, iconAt.entry);
        return;
    }
    restoreCursor();
    switch (index) {
    case menus::kIconSpelling:
        menus::callEntryPoint(QStringLiteral("frmDico.SelectionTexte"), {this, {}});
        break;
    case menus::kIconCalendar:
        frmCalendrier::PopupCalendrier(this);
        break;
    case menus::kIconCalculator:
        LanceCalculatrice();
        break;
    case menus::kIconBackground:
        menus::callEntryPoint(QStringLiteral("AppliqueCouleurFond"), {this, {4}});
        break;
    case menus::kIconWelcome:
    case menus::kIconCsoSite:
        if (!OuvreSiteWeb(index == menus::kIconWelcome ? kPublisherSite : kDistributorSite))
            AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
        if (index == menus::kIconCsoSite)
            menus::callEntryPoint(QStringLiteral("TelechargeInfosCso"), {this, {}});
        break;
    case menus::kIconCsoImport:
        callWindow(QStringLiteral("frmInterGrossistes.ActiveGrossiste"), {QStringLiteral("CSO"), QString()});
        break;
    default:
        break;
    }
    restoreCursor();
}

void frmMenu::iconPressed(int index, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !PanIcones->Icone[size_t(index)]->isEnabled())
        return;
    iconDown_ = true;
    downIconIndex_ = index;
    PanIcones->Icone[size_t(index)]->setState(IconPicture::Pressed);
}

void frmMenu::iconMoved(int index, Qt::MouseButtons boutons, QPoint at)
{
    trackHover();
    if (!(boutons & Qt::LeftButton) || downIconIndex_ < 0)
        return;
    IconPicture* icon = PanIcones->Icone[size_t(downIconIndex_)];
    // Moves are reported by the icon pressed, which keeps the mouse.
    Q_UNUSED(index);
    const bool dedans = at.x() > 0 && at.y() > 0 && at.x() < icon->width() && at.y() < icon->height();
    const bool dehors = at.x() < 0 || at.y() < 0 || at.x() > icon->width() || at.y() > icon->height();
    if (iconDown_ && dehors) {
        icon->setState(IconPicture::Normal);
        iconDown_ = false;
    } else if (!iconDown_ && dedans) {
        icon->setState(IconPicture::Pressed);
        iconDown_ = true;
    }
}

void frmMenu::iconReleased(int index, Qt::MouseButton bouton)
{
    if (!iconDown_ || bouton != Qt::LeftButton) {
        downIconIndex_ = -1;
        return;
    }
    PanIcones->Icone[size_t(index)]->setState(IconPicture::Normal);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    downIconIndex_ = -1;
    iconClicked(index);
    restoreCursor();
    iconDown_ = false;
    toucheMenu_.clear();
}

void frmMenu::trackHover()
{
    try {
        if (!EstApplicationActive())
            return;
        QWidget* dessous = QApplication::widgetAt(QCursor::pos());
        if (dessous == underMouse_)
            return;
        if (auto* ancien = qobject_cast<IconPicture*>(underMouse_.data()); ancien && ancien->isEnabled()
            && ancien->index() != downIconIndex_)
            ancien->setState(IconPicture::Normal);
        underMouse_ = dessous;
        if (auto* icon = qobject_cast<IconPicture*>(dessous); icon && icon->isEnabled()) {
            if (icon->index() != downIconIndex_)
                icon->setState(IconPicture::Hover);
            QString texte;
            if (!handleErrors(kTitle + QStringLiteral(" (IA)"), [&] { texte = menus::iconAt(icon->index()).tooltip; })) {
                stopRequested();
                return;
            }
            if (!menus::callEntryPoint(QStringLiteral("InfoBull.Affiche"), {icon, {texte}}))
                QToolTip::showText(QCursor::pos(), texte, icon);
        }
    } catch (...) {
        // Runs on the clock's tick: a hover not followed costs only a highlight.
    }
}

void frmMenu::tic()
{
    trackHover();
    PanHeure->setText(clockText() + QLatin1Char(' '));
}

void frmMenu::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (activationPending_)
        QTimer::singleShot(0, this, [this] {
            if (activationPending_ && !firstActivationPending())
                stopRequested();
        });
}

void frmMenu::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        restoreCursor();
        AfficheEtat(QString());
    }
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        printing::raisePreview();
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !startSequence_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QString sequence = std::exchange(startSequence_, QString());
            if (!sequence.isEmpty() && isActiveWindow() && !zone->activeSubWindow() && !stopped_
                && AucuneAutreFenetre(this))
                reopenMenu(sequence);
        });
}

bool frmMenu::firstActivationPending()
{
    activationPending_ = false;
    bool started = false;
    handleErrors(kTitle + QStringLiteral(" (MDFA)"), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const NormalPointerOnExit pointer;
        PanHeure->setText(clockText());
        if (!shell::startCompany(this))
            return;
        // The workstation's section is known once it is registered.
        setEtatListes(mainwindow::readListsState());
        restorePlace();
        if (AucuneAutreFenetre(this))
            toucheMenu_ = QString::fromLatin1(menus::kDefaultReturnSequence);
        if (companyOpenState() == 0)
            applyRights();
        else if (companyOpenState() == 2)
            restrictMenus();
        const QString ligne = startup::commandLineText();
        const bool ceim = startup::lineContains(ligne, QStringLiteral("/CEIM:"));
        if (companyOpenState() == 0) {
            menus::callEntryPoint(QStringLiteral("AfficheAstuce"), {this, {true}});
            if (mainWindowHooks().distributorCode().trimmed().toUpper() == QLatin1String("CSO")) {
                menus::callEntryPoint(QStringLiteral("TelechargeInfosCso"), {this, {}});
                menus::callEntryPoint(QStringLiteral("frmInfoGenCSO.ActiveForm"), {this, {false}});
            }
            if (ceim) {
                callWindow(QStringLiteral("frmInterGrossistes.ActiveGrossiste"),
                        QVariantList{QStringLiteral("CEIM"), startup::valueToLineEnd(ligne, QStringLiteral("/CEIM:"))});
                toucheMenu_.clear();
            }
        }
        restoreCursor();
        // Under a window manager the window is placed after it is shown: a
        // menu opened before would be drawn where the window was asked to
        // be, away from it. The start sequence waits for the activation.
        const bool placed = isActiveWindow() && windowHandle() && windowHandle()->isExposed();
        if (!placed && (!QApplication::activeWindow() || QApplication::activeWindow() == this)) {
            startSequence_ = toucheMenu_;
            toucheMenu_.clear();
        }
        OuvreMenu();
        started = true;
    });
    // Once the window has drawn what the opening changed.
    if (started && !currentFolderName().isEmpty())
        QTimer::singleShot(0, this, [this] {
            shell::reportStarted(currentFolderName());
            // Out of the start: reading them loads the print plugin and cups.
            QTimer::singleShot(0, this, [] { printing::readInstalledPrinters(); });
        });
    return started;
}

void frmMenu::restorePlace()
{
    placeRestored_ = true;
    const auto place = mainwindow::readMainPlace();
    if (!place)
        return;
    // The inner geometry, as saved, with the whole frame on the screen.
    QRect inner = place->pixels;
    QScreen* at = QGuiApplication::screenAt(inner.topLeft());
    if (!at)
        at = screen();
    if (at)
        inner = positions::insideArea(inner, expectedMargins(this), at->availableGeometry(), true);
    setGeometry(inner);
    if (place->maximised)
        showMaximized();
}

void frmMenu::savePlace()
{
    try {
        const bool maximised = isMaximized();
        // The geometry the place is restored to: the frame's corner read
        // here came back one title bar higher at each start.
        const QRect normal = maximised ? normalGeometry() : geometry();
        mainwindow::writeMainPlace({normal, maximised});
    } catch (...) {
        // A place not kept must not stop the program from ending.
    }
}

bool frmMenu::askToExit(int mode)
{
    if (isMinimized())
        showNormal();
    if (mode == 0 && !mainwindow::askToQuit())
        return false;
    if (!mainWindowHooks().demandeMailing())
        return false;
    toucheMenu_.clear();
    return true;
}

void frmMenu::showCompanyList()
{
    frmChoixSoc liste(this);
    if (!liste.Charge())
        return;
    bool quit = false;
    QVariant sequence;
    connect(&liste, &frmChoixSoc::quitProgram, this, [&quit] { quit = true; });
    connect(&liste, &frmChoixSoc::ouvreMenu, this, [&sequence](const QString& touches) { sequence = touches; });
    liste.exec();
    if (quit || currentFolderName().isEmpty()) {
        // The list was left with no company: the program ends, as at start.
        endProgram();
        return;
    }
    if (companyOpenState() == 0)
        applyRights();
    OuvreMenu(sequence);
}

void frmMenu::endProgram()
{
    exitGranted_ = true;
    const bool closed = close();
    exitGranted_ = false;
    // A fax mailing kept running keeps the program: nothing needing a
    // company may be chosen meanwhile.
    if (!closed && currentFolderName().isEmpty())
        menusWithoutCompany();
}

void frmMenu::menusWithoutCompany()
{
    // "&Général" keeps the company list, help and exit.
    for (int i = 1001; i <= 1007; ++i)
        action(QStringLiteral("main"), i)->setEnabled(false);
    PanIcones->disableButtons({menus::kIconWelcome});
}

void frmMenu::quitter()
{
    toucheMenu_.clear();
    if (!mainwindow::askToQuit())
        return;
    // A refused exit (a running fax mailing kept) leaves the program running.
    exitGranted_ = true;
    close();
    exitGranted_ = false;
}

void frmMenu::closeEvent(QCloseEvent* e)
{
    if (stopped_) {
        e->accept();
        return;
    }
    // Mode 0: the user closed the window; 1: "&Quitter" already confirmed.
    if (!askToExit(exitGranted_ ? 1 : 0)) {
        e->ignore();
        return;
    }
    zone->closeAllSubWindows();
    for (QWidget* w : forms::loadedForms())
        if (w && w != this && w->isVisible() && w->objectName().toUpper() != QLatin1String("INFOBULL"))
            w->close();
    if (!zone->subWindowList().isEmpty() || !AucuneAutreFenetre(this)) {
        e->ignore();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AfficheEtat(QStringLiteral("Quitter ") + company::programTitle() + QStringLiteral(" ..."));
    if (companyOpenState() == 0 && companyDatabase() && security::AccesAutorise(94))
        mainWindowHooks().proposeSauvegarde();
    e->accept();
    stopRequested();
}

void frmMenu::stopRequested()
{
    if (stopped_)
        return;
    stopped_ = true;
    if (placeRestored_)
        savePlace();
    InfoMinuterie->stop();
    mainWindowHooks().closeLinks();
    shell::finishProgram();
    calendar::Ferme();
    restoreCursor();
    FermeDossier();
}
