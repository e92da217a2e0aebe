#include "shell/mainwindow/frmMenu.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/Feuilles.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/StatusPanel.h"
#include "core/settings/Parametres.h"
#include "core/startup/DemarreApplication.h"
#include "core/forms/AfficheAide.h"
#include "core/system/Calculatrice.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "dialogs/messages/StatusPanelLabel.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "shell/companylist/frmChoixSoc.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/Sortie.h"
#include "shell/menus/EntryPoints.h"
#include "shell/menus/ReturnSequence.h"
#include "company/services/CompanyServices.h"
#include "company/settings/OptionsGenerales.h"
#include "shell/start/CommandLine.h"
#include "shell/start/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using menus::Action;
using menus::MenuEntry;

namespace {

const QString kTitre = QStringLiteral("Velmarot Pradellonier");
const QString kSiteEditeur = QStringLiteral("velmarot.fr");
const QString kSiteDistributeur = QStringLiteral("cso.fr");

QString heure()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).left(5);
}

void pointeurNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The normal pointer back however a piece of work ends, before any message.
struct NormalPointerOnExit {
    ~NormalPointerOnExit() { pointeurNormal(); }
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

// A list of the menu: its record window's own subsystem opens it when that
// subsystem is there; otherwise the list opens for browsing.
void ouvreListeMenu(frmMenu* menu, lists::ListOwner* proprietaire, const menus::EntryCall& c)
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
    lists::OuvreListe(menu, code, nullptr, mode, options);
}

} // namespace

frmMenu::frmMenu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(kTitre);
    try {
        forms::setMainWindow(this);
        company::setCaptionSink([this](const QString& legende) { setWindowTitle(legende); });
        construitMenus();
        auto* centre = new QWidget(this);
        auto* colonne = new QVBoxLayout(centre);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);
        PanIcones = new IconBar(centre);
        zone = new QMdiArea(centre);
        zone->setObjectName(QStringLiteral("zone"));
        colonne->addWidget(PanIcones);
        colonne->addWidget(zone, 1);
        construitBarreEtat();
        colonne->addWidget(PicDecor);
        setCentralWidget(centre);
        connecteIcones();
        appliqueVisibilite();
        // Until a company is open every icon stays disabled.
        PanIcones->affichageIcone(false, mainWindowHooks().codeDistributeur());
        PanIcones->desactiveBoutons();
        PanIcones->enregistrePositions();

        InfoMinuterie = new QTimer(this);
        InfoMinuterie->setObjectName(QStringLiteral("InfoMinuterie"));
        InfoMinuterie->setInterval(500);
        connect(InfoMinuterie, &QTimer::timeout, this, [this] { tic(); });
        InfoMinuterie->start();

        forms::setDefaultWorkOpener([this] { OuvreMenu(); });
        if (!menus::hasEntryPoint(QStringLiteral("frmChoixSoc")))
            menus::registerEntryPoint(QStringLiteral("frmChoixSoc"), [](const menus::EntryCall& c) {
                frmChoixSoc liste(c.parent);
                if (liste.Charge())
                    liste.exec();
            });
        listOwner_ = std::make_unique<MenuListOwner>(this);
        if (!menus::hasEntryPoint(QStringLiteral("OuvreListe")))
            menus::registerEntryPoint(QStringLiteral("OuvreListe"), [this](const menus::EntryCall& c) {
                ouvreListeMenu(this, listOwner_.get(), c);
            });
        resize(1024, 768);
    } catch (...) {
        // A window half built is no main window: told, then not built at all.
        GereErreur(kTitre + QStringLiteral(" (FL)"));
        releaseRegistrations();
        throw;
    }
}

frmMenu::~frmMenu()
{
    releaseRegistrations();
}

void frmMenu::releaseRegistrations()
{
    menus::unregisterEntryPoint(QStringLiteral("OuvreListe"));
    messages::installStatusPanel(nullptr);
    forms::setDefaultWorkOpener(nullptr);
    company::setCaptionSink(nullptr);
    if (forms::mainWindow() == this)
        forms::setMainWindow(nullptr);
}

void frmMenu::construitMenus()
{
    for (const menus::MenuArray& a : menus::menuArrays()) {
        if (a.name == QLatin1String("main"))
            continue;
        const MenuEntry* parent = menus::findEntry(a.parentArray, a.parentIndex);
        auto* m = new QMenu(parent ? parent->caption : a.name, this);
        m->setObjectName(a.name);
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
    connect(debug, &QAction::triggered, this, [this] { appelle(QStringLiteral("frmDebug"), {}); });
}

void frmMenu::construitBarreEtat()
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
    messages->addWidget(PanMes1);
    messages->addWidget(PanMes, 1);
    PanHeure = new QLabel(PicDecor);
    PanHeure->setObjectName(QStringLiteral("PanHeure"));
    PanHeure->setFrameShape(QFrame::Panel);
    PanHeure->setFrameShadow(QFrame::Sunken);
    PanHeure->setText(heure());
    ligne->addWidget(PanLogo);
    ligne->addWidget(PanMessage, 1);
    ligne->addWidget(PanHeure);
    messages::installStatusPanel(PanMes);
}

void frmMenu::connecteIcones()
{
    for (IconePicture* icon : PanIcones->Icone) {
        connect(icon, &IconePicture::pressed, this, [this](int i, Qt::MouseButton b, QPoint) { iconePressee(i, b); });
        connect(icon, &IconePicture::moved, this,
                [this](int i, Qt::MouseButtons b, QPoint at) { iconeDeplacee(i, b, at); });
        connect(icon, &IconePicture::released, this,
                [this](int i, Qt::MouseButton b, QPoint) { iconeRelachee(i, b); });
    }
}

bool frmMenu::entreeVisible(const QString& array, int index) const
{
    const MenuEntry* e = menus::findEntry(array, index);
    if (!e || e->condition.isEmpty())
        return e != nullptr;
    const QString c = e->condition;
    if (c == QLatin1String(menus::kCsoCondition))
        return mainWindowHooks().codeDistributeur().trimmed().toUpper() == QLatin1String("CSO");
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
        return mainWindowHooks().faxDisponible();
    return true;
}

void frmMenu::appliqueVisibilite()
{
    for (const MenuEntry& e : menus::menuEntries())
        if (!e.condition.isEmpty())
            if (QAction* a = action(e.array, e.index))
                a->setVisible(entreeVisible(e.array, e.index));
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

void frmMenu::appliqueDroits()
{
    for (QAction* a : std::as_const(actions_))
        a->setEnabled(true);
    PanIcones->desactiveBoutons([] {
        QList<int> toutes;
        for (int i = 0; i < menus::kIconCount; ++i)
            toutes << i;
        return toutes;
    }());
    appliqueVisibilite();
    // The rights subsystem takes back what the user may not use.
    companyServices().appliqueDroitsUtilisateur();
}

void frmMenu::menusRestreints()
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
        PanIcones->desactiveBoutons({menus::kIconWelcome});
        pointeurNormal();
    } catch (...) {
        // Called while a company closes or failed to open: that must go on.
    }
}

void frmMenu::OuvreMenu(const QVariant& toucheDef)
{
    AfficheEtat(QString());
    action(QStringLiteral("main"), 1008)->setEnabled(true);
    const int etat = companyOpenState();
    if (etat == 2) {
        AfficheEtat(QStringLiteral("La société ") + currentFolderName() + QStringLiteral(" n'a pas pû être ouverte."));
        menusRestreints();
        return;
    }
    if (etat == 3) {
        setCompanyOpenState(0);
        appliqueDroits();
    }
    pointeurNormal();
    if (toucheMenu_.isEmpty()) {
        if (!toucheDef.isValid())
            return;
        toucheMenu_ = toucheDef.toString().isEmpty() ? QString::fromLatin1(menus::kDefaultReturnSequence) : toucheDef.toString();
    }
    QWidget* active = QApplication::activeWindow();
    const bool principaleActive = (active == this || active == nullptr) && !zone->activeSubWindow();
    if (principaleActive && !toucheMenu_.isEmpty())
        rouvreMenu(toucheMenu_);
    toucheMenu_.clear();
}

void frmMenu::rouvreMenu(const QString& sequence)
{
    entreeRouverte_ = nullptr;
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
    for (QChar lettre : s.letters) {
        QAction* a = cherche(courant->actions(), lettre);
        if (!a || !a->menu())
            return;
        courant->setActiveAction(a);
        a->menu()->popup(courant->mapToGlobal(courant->actionGeometry(a).topRight()));
        courant = a->menu();
    }
    if (s.down < 0) {
        entreeRouverte_ = courant->menuAction();
        return;
    }
    int pas = s.down;
    for (QAction* a : courant->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (pas-- == 0) {
            courant->setActiveAction(a);
            entreeRouverte_ = a;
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
            actionFenetres(index);
            return;
        }
        const bool sequenceDifferee = array == QLatin1String("UtilImp") || array == QLatin1String("UtilSauv")
            || (array == QLatin1String("Util") && index == 0);
        const bool aide = array == QLatin1String("General") && index == 2;
        if (!aide && !sequenceDifferee)
            toucheMenu_ = iconeEnfoncee_ ? QString()
                                         : menus::returnSequence(array, index, [this](const QString& a, int i) {
                                               return action(a, i) && action(a, i)->isVisible();
                                           });
        executeEntree(*e);
    });
}

void frmMenu::appelle(const QString& nom, const QVariantList& arguments)
{
    if (menus::callEntryPoint(nom, {this, arguments}))
        return;
    pointeurNormal();
    AfficheMessage(QStringLiteral("i#Cette fonction n'est pas disponible dans cette version du logiciel."),
                   company::programTitle());
}

void frmMenu::executeEntree(const MenuEntry& e)
{
    switch (e.action) {
    case Action::List: {
        QVariantList arguments = e.arguments;
        // The lists the main window answers for itself.
        if (arguments.value(1).toString() == QLatin1String("frmMenu"))
            arguments[1] = QVariant::fromValue(static_cast<QObject*>(this));
        appelle(e.target, arguments);
        break;
    }
    case Action::Window:
    case Action::EntryPoint:
        appelle(e.target, e.arguments);
        break;
    case Action::Own:
        actionPropre(e);
        break;
    case Action::Submenu:
    case Action::None:
        break;
    }
}

void frmMenu::attendFenetre(const QString& nom, int droit, const QString& sequence, const QVariantList& arguments)
{
    if (!companyServices().verifieDroitAcces(droit))
        return;
    const bool iconAt = iconeEnfoncee_;
    appelle(nom, arguments);
    toucheMenu_.clear();
    AttendFermetureFeuilleNom(nom);
    companyServices().termineTravail(droit);
    if (!iconAt)
        OuvreMenu(sequence);
}

void frmMenu::actionPropre(const MenuEntry& e)
{
    const QString& t = e.target;
    const QString sequence = menus::returnSequence(e.array, e.index, [this](const QString& a, int i) {
        return action(a, i) && action(a, i)->isVisible();
    });
    if (t == QLatin1String("Aide")) {
        pointeurNormal();
        AfficheAide(QApplication::activeWindow() ? QApplication::activeWindow() : this);
    } else if (t == QLatin1String("Quitter")) {
        quitter();
    } else if (t == QLatin1String("ParametrageEditions")) {
        attendFenetre(QStringLiteral("frmParam"), 90, QStringLiteral("%(U)"), {});
    } else if (t == QLatin1String("FrmSauveResto2") || t == QLatin1String("MethodeSauve")
               || t == QLatin1String("FrmPlanning")) {
        attendFenetre(t, e.right, sequence, e.arguments);
    } else if (t == QLatin1String("Import")) {
        if (!companyServices().ajouteTravail(98))
            return;
        const bool iconAt = iconeEnfoncee_;
        appelle(QStringLiteral("frmImport.ActiveForm"), e.arguments);
        toucheMenu_.clear();
        AttendFermetureFeuilleNom(QStringLiteral("frmImport"));
        companyServices().termineTravail(98);
        if (!iconAt)
            toucheMenu_ = sequence;
    } else if (t == QLatin1String("Negociant")) {
        const QString partenaire = mainWindowHooks().nomPartenaire().toUpper();
        const bool distributeur = !mainWindowHooks().codeDistributeur().trimmed().isEmpty();
        if (partenaire == QLatin1String("WEBER ET BROUTIN") && !distributeur)
            appelle(QStringLiteral("frmInterWB"), {});
        else if (partenaire == QLatin1String("BPB PLACO") && !distributeur)
            appelle(QStringLiteral("frmInterPlacoplatre"), {});
        else
            appelle(QStringLiteral("frmInterGrossistes"), {});
    }
}

void frmMenu::actionFenetres(int index)
{
    switch (index) {
    case 0: {
        QAction* barre = action(QStringLiteral("Fen"), 0);
        PanIcones->CarreDecor->setVisible(barre->isChecked());
        break;
    }
    case 2:
        zone->cascadeSubWindows();
        break;
    case 3:
    case 4:
        zone->tileSubWindows();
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
        actionFenetres(5);
        setCompanyOpenState(2);
        menusRestreints();
    } catch (...) {
        // Closing the company goes on whatever its windows' menus do.
    }
}

void frmMenu::AffichageIcone(bool suppression)
{
    try {
        PanIcones->affichageIcone(suppression, mainWindowHooks().codeDistributeur());
        PanIcones->enregistrePositions();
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

void frmMenu::clicIcone(int index)
{
    const menus::Icone& iconAt = menus::iconAt(index);
    if (!iconAt.array.isEmpty()) {
        menuClick(iconAt.array, iconAt.entry);
        return;
    }
    pointeurNormal();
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
        if (!OuvreSiteWeb(index == menus::kIconWelcome ? kSiteEditeur : kSiteDistributeur))
            AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
        if (index == menus::kIconCsoSite)
            menus::callEntryPoint(QStringLiteral("TelechargeInfosCso"), {this, {}});
        break;
    case menus::kIconCsoImport:
        appelle(QStringLiteral("frmInterGrossistes.ActiveGrossiste"), {QStringLiteral("CSO"), QString()});
        break;
    default:
        break;
    }
    pointeurNormal();
}

void frmMenu::iconePressee(int index, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !PanIcones->Icone[size_t(index)]->isEnabled())
        return;
    iconeEnfoncee_ = true;
    indexIconeEnfoncee_ = index;
    PanIcones->Icone[size_t(index)]->setEtat(IconePicture::Enfonce);
}

void frmMenu::iconeDeplacee(int index, Qt::MouseButtons boutons, QPoint at)
{
    suiviSurvol();
    if (!(boutons & Qt::LeftButton) || indexIconeEnfoncee_ < 0)
        return;
    IconePicture* icon = PanIcones->Icone[size_t(indexIconeEnfoncee_)];
    // Moves are reported by the icon pressed, which keeps the mouse.
    Q_UNUSED(index);
    const bool dedans = at.x() > 0 && at.y() > 0 && at.x() < icon->width() && at.y() < icon->height();
    const bool dehors = at.x() < 0 || at.y() < 0 || at.x() > icon->width() || at.y() > icon->height();
    if (iconeEnfoncee_ && dehors) {
        icon->setEtat(IconePicture::Normal);
        iconeEnfoncee_ = false;
    } else if (!iconeEnfoncee_ && dedans) {
        icon->setEtat(IconePicture::Enfonce);
        iconeEnfoncee_ = true;
    }
}

void frmMenu::iconeRelachee(int index, Qt::MouseButton bouton)
{
    if (!iconeEnfoncee_ || bouton != Qt::LeftButton) {
        indexIconeEnfoncee_ = -1;
        return;
    }
    PanIcones->Icone[size_t(index)]->setEtat(IconePicture::Normal);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    indexIconeEnfoncee_ = -1;
    clicIcone(index);
    pointeurNormal();
    iconeEnfoncee_ = false;
    toucheMenu_.clear();
}

void frmMenu::suiviSurvol()
{
    try {
        if (!EstApplicationActive())
            return;
        QWidget* dessous = QApplication::widgetAt(QCursor::pos());
        if (dessous == sousSouris_)
            return;
        if (auto* ancien = qobject_cast<IconePicture*>(sousSouris_.data()); ancien && ancien->isEnabled()
            && ancien->index() != indexIconeEnfoncee_)
            ancien->setEtat(IconePicture::Normal);
        sousSouris_ = dessous;
        if (auto* icon = qobject_cast<IconePicture*>(dessous); icon && icon->isEnabled()) {
            if (icon->index() != indexIconeEnfoncee_)
                icon->setEtat(IconePicture::Survol);
            QString texte;
            if (!handleErrors(kTitre + QStringLiteral(" (IA)"), [&] { texte = menus::iconAt(icon->index()).tooltip; })) {
                arret();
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
    suiviSurvol();
    PanHeure->setText(heure() + QLatin1Char(' '));
}

void frmMenu::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (activationEnAttente_)
        QTimer::singleShot(0, this, [this] {
            if (activationEnAttente_ && !premiereActivation())
                arret();
        });
}

void frmMenu::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        pointeurNormal();
        AfficheEtat(QString());
    }
}

bool frmMenu::premiereActivation()
{
    activationEnAttente_ = false;
    bool started = false;
    handleErrors(kTitre + QStringLiteral(" (MDFA)"), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const NormalPointerOnExit pointer;
        PanHeure->setText(heure());
        if (!shell::startCompany(this))
            return;
        // The workstation's section is known once it is registered.
        mainwindow::litEtatListes();
        if (AucuneAutreFenetre(this))
            toucheMenu_ = QString::fromLatin1(menus::kDefaultReturnSequence);
        if (companyOpenState() == 0)
            appliqueDroits();
        else if (companyOpenState() == 2)
            menusRestreints();
        const QString ligne = startup::ligneCommande();
        const bool ceim = startup::ligneContient(ligne, QStringLiteral("/CEIM:"));
        if (companyOpenState() == 0) {
            menus::callEntryPoint(QStringLiteral("AfficheAstuce"), {this, {true}});
            if (mainWindowHooks().codeDistributeur().trimmed().toUpper() == QLatin1String("CSO"))
                menus::callEntryPoint(QStringLiteral("frmInfoGenCSO.ActiveForm"), {this, {false}});
            if (ceim) {
                appelle(QStringLiteral("frmInterGrossistes.ActiveGrossiste"),
                        QVariantList{QStringLiteral("CEIM"), startup::valeurFinDeLigne(ligne, QStringLiteral("/CEIM:"))});
                toucheMenu_.clear();
            }
        }
        pointeurNormal();
        OuvreMenu();
        started = true;
    });
    return started;
}

bool frmMenu::demandeSortie(int mode)
{
    if (isMinimized())
        showNormal();
    if (mode == 0 && !mainwindow::demandeQuitter())
        return false;
    if (!mainWindowHooks().demandeMailing())
        return false;
    toucheMenu_.clear();
    return true;
}

void frmMenu::quitter()
{
    toucheMenu_.clear();
    if (!mainwindow::demandeQuitter())
        return;
    // A refused exit (a running fax mailing kept) leaves the program running.
    sortieAccordee_ = true;
    close();
    sortieAccordee_ = false;
}

void frmMenu::closeEvent(QCloseEvent* e)
{
    if (arrete_) {
        e->accept();
        return;
    }
    // Mode 0: the user closed the window; 1: "&Quitter" already confirmed.
    if (!demandeSortie(sortieAccordee_ ? 1 : 0)) {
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
    if (companyOpenState() == 0 && companyDatabase() && mainWindowHooks().accesAutorise(94))
        mainWindowHooks().proposeSauvegarde();
    e->accept();
    arret();
}

void frmMenu::arret()
{
    if (arrete_)
        return;
    arrete_ = true;
    InfoMinuterie->stop();
    mainWindowHooks().closeLinks();
    shell::finishProgram();
    calendrier::Ferme();
    pointeurNormal();
    FermeDossier();
}
