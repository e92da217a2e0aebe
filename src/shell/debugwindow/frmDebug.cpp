/*
 * Builds a window whose only content is a menu bar, shows it off the left of the screen, and runs
 * the maintenance command picked there. Opening it records the window that was active, which the
 * positioning entries later move. build() routes the command entries through handleErrors, which
 * is why the commands themselves simply throw. Entries of the first two menus ask for confirmation
 * before they act; those of the utilities menu close this window, before or after their work.
 */
#include "shell/debugwindow/frmDebug.h"

#include "company/files/DataDirectory.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/settings/DecimalSettings.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "core/records/FicheListe.h"
#include "core/tables/Tables.h"
#include "security/maintenance/Maintenance.h"
#include "shell/debugtools/MaintenanceCommands.h"
#include "shell/menus/EntryPoints.h"
#include "platform/dao/Database.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

const QString kTitre = QStringLiteral("Debug");

// The hourglass while a command runs, whatever way it ends.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so each set needs exactly one restore; a copy would restore
    // twice.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

dao::Database& openCompany()
{
    // A null database becomes a runtime error here, so the commands can use the reference without
    // a test.
    const auto db = companyDatabase();
    if (!db)
        throw runtime::RuntimeError(3420, QStringLiteral("Pradel.mdb"));
    return *db;
}

// The part of the main window that forms live in, in global coordinates.
QRect innerArea(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->rect();
    return forms::mainClientArea();
}

} // namespace

frmDebug::frmDebug(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(kTitre);
    // Closing frees the window by a deferred delete, so its members stay usable until control
    // returns to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

frmDebug* frmDebug::Ouvre(QWidget* parent)
{
    auto* f = new frmDebug(parent);
    // Read before show(), which could make this window the active one. An active MDI sub-window is
    // preferred to the window that contains it.
    f->precedente_ = QApplication::activeWindow();
    if (auto* main = qobject_cast<QMainWindow*>(forms::mainWindow()))
        if (auto* zone = main->findChild<QMdiArea*>(); zone && zone->activeSubWindow())
            f->precedente_ = zone->activeSubWindow();
    // Out of sight: only its menu is meant to be seen.
    f->move(win::twipsToPixels(-5000), f->y());
    f->show();
    QPointer<frmDebug> self(f);
    // The menu drops once the event loop runs, after show() has returned. The context f cancels
    // the call if the window is destroyed, and the visibility test covers one closed but not yet
    // deleted.
    QTimer::singleShot(0, f, [self] {
        if (self && self->isVisible())
            self->menuBar()->setActiveAction(self->Dbg[2]->menuAction());
    });
    return f;
}

void frmDebug::build()
{
    // Every command entry is made here. `run` is moved into the slot because it must outlive this
    // function, and callers capture their index by value for the same reason.
    auto action = [this](QMenu* menu, const QString& caption, const QString& name, std::function<void()> run) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, run = std::move(run)] { handleErrors(kTitre, run); });
        return a;
    };
    Dbg[0] = menuBar()->addMenu(QStringLiteral("&Init"));
    const char* const init[] = {"&Relations", "&Droits d'accès", "&ParamDef"};
    for (int i = 0; i < 3; ++i)
        Init[i] = action(Dbg[0], QString::fromUtf8(init[i]), QStringLiteral("Init%1").arg(i), [this, i] { runInit(i); });
    QMenu* vues = Dbg[0]->addMenu(QStringLiteral("&Vues"));
    // The two submenus take slots 3 and 4, so runInit() receives only 0 to 2.
    Init[3] = vues->menuAction();
    QMenu* param = Dbg[0]->addMenu(QString::fromUtf8("&Paramétrages"));
    Init[4] = param->menuAction();
    for (int i = 0; i < 2; ++i) {
        const QString caption = i == 0 ? QStringLiteral("&Modifiables") : QStringLiteral("&Non modifiables");
        InitVues[i] = action(vues, caption, QStringLiteral("InitVues%1").arg(i), [this, i] {
            if (confirme(i == 0 ? QStringLiteral("?#Vues modifiables ?") : QStringLiteral("?#Vues non modifiables ?")))
                runFlag(QStringLiteral("SysVues"), i == 0);
        });
        InitParam[i] = action(param, caption, QStringLiteral("InitParam%1").arg(i), [this, i] {
            if (confirme(i == 0 ? QString::fromUtf8("?#Paramétrages modifiables ?")
                                : QString::fromUtf8("?#Paramétrages non modifiables ?")))
                runFlag(QStringLiteral("Param"), i == 0);
        });
    }
    Dbg[1] = menuBar()->addMenu(QStringLiteral("&Modif"));
    const char* const modif[] = {"Suppr. les familles non utilisées", "Recalcul des articles",
                                 "Initialisation des stocks", "Import données Démonstration",
                                 "Purger la base de données"};
    for (int i = 0; i < 5; ++i)
        Modif[i] = action(Dbg[1], QString::fromUtf8(modif[i]), QStringLiteral("Modif%1").arg(i), [this, i] { runModif(i); });
    Dbg[2] = menuBar()->addMenu(QStringLiteral("&Utilitaires"));
    const char* const util[] = {"&Paramétrages éditions", "&ConvRubr", "&Taches réseau", "Compatibility &Layer"};
    for (int i = 0; i < 4; ++i)
        Util[i] = action(Dbg[2], QString::fromUtf8(util[i]), QStringLiteral("Util%1").arg(i), [this, i] { runUtil(i); });
    QMenu* posit = Dbg[2]->addMenu(QStringLiteral("Position &Forme"));
    // The submenu and the separators hold slots 4, 5 and 7, so runUtil() receives 0 to 3, 6 and 8.
    Util[4] = posit->menuAction();
    const char* const places[] = {"Haut&Gauche", "Haut&Droite", "&Centrée", "&BasDroite", "B&asGauche"};
    for (int i = 0; i < 5; ++i)
        UtilPosit[i] = action(posit, QString::fromUtf8(places[i]), QStringLiteral("UtilPosit%1").arg(i), [this, i] { place(i); });
    Util[5] = Dbg[2]->addSeparator();
    Util[6] = action(Dbg[2], QStringLiteral("L&istes réduites"), QStringLiteral("Util6"), [this] { runUtil(6); });
    Util[6]->setCheckable(true);
    // setChecked() does not emit triggered, so showing the current state does not run the command.
    Util[6]->setChecked(etatListes());
    Util[7] = Dbg[2]->addSeparator();
    Util[8] = action(Dbg[2], QStringLiteral("&Fin"), QStringLiteral("Util8"), [this] { runUtil(8); });
}

bool frmDebug::confirme(const QString& question)
{
    // Any answer but 1 counts as a refusal.
    return AfficheMessage(question, kTitre, QStringLiteral("&Oui;+-&Non")) == 1;
}

void frmDebug::runInit(int index)
{
    static const char* const questions[] = {"?#Init. Relations ?", "?#Init. Droits d'accès ?", "?#Init. ParamDef ?"};
    if (!confirme(QString::fromUtf8(questions[index])))
        return;
    switch (index) {
    case 0:
        security::VerifieIntegrite();
        break;
    case 1:
        security::InitialiseDroits();
        break;
    default:
        security::CreeParamDefaut();
        break;
    }
}

void frmDebug::runFlag(const QString& table, bool modifiable)
{
    // `Param` is in the layouts database, any other table in the company's; a missing layouts
    // database raises the same error number as a missing company.
    if (table == QLatin1String("Param")) {
        const auto editions = baseEditions();
        if (!editions)
            throw runtime::RuntimeError(3420, QStringLiteral("PrmEdt.mdb"));
        debugtools::marqueModifiable(*editions, table, modifiable);
    } else {
        debugtools::marqueModifiable(openCompany(), table, modifiable);
    }
}

void frmDebug::runModif(int index)
{
    switch (index) {
    case 0:
        if (confirme(QStringLiteral("?#Suppr Familles ?")))
            debugtools::SupprimeFamillesNonUtilisees(openCompany());
        break;
    case 1:
        if (confirme(QStringLiteral("?#Recalcul Articles ?")))
            debugtools::RecalculeElements(openCompany(), decimalSettings().unitPriceDecimals);
        break;
    case 2:
        if (confirme(QString::fromUtf8("?#L'initialisation des stocks consiste à vérifier"
                                       "@la présence dans l'inventaire des fournitures"
                                       "@dont l'option 'Gestion des stocks' a été choisie."
                                       "@@Confirmez-vous le test ?")))
            ReInitStock();
        break;
    case 3:
        if (confirme(QString::fromUtf8("?#Copies données soc. démo. ?"))) {
            const Hourglass sablier;
            debugtools::CopieDonneesExemple(openCompany(), company::RepertoireDonnees() + QStringLiteral("RefExemple/Pradel.mdb"));
        }
        break;
    default:
        if (confirme(QString::fromUtf8("?#Purger la base de données courante ?"))) {
            const Hourglass sablier;
            dao::Database& base = openCompany();
            // PurgeBase() starts by removing the relations, so VerifieIntegrite() has to follow
            // success and failure alike. The rethrow keeps a failed purge from passing for a
            // finished one.
            try {
                debugtools::PurgeBase(base);
            } catch (...) {
                // The relations come back whatever the purge left.
                security::VerifieIntegrite();
                throw;
            }
            security::VerifieIntegrite();
        }
        break;
    }
}

void frmDebug::ReInitStock()
{
    int modifications = 0;
    {
        // The inner block ends the hourglass before the count is shown, as the message waits for
        // the user.
        const Hourglass sablier;
        modifications = debugtools::ReInitStock(openCompany());
    }
    AfficheMessage(QStringLiteral("i#") + QString::number(modifications) + QString::fromUtf8(" modification(s) effectuée(s)."),
                   QStringLiteral("Information"));
}

void frmDebug::runUtil(int index)
{
    QWidget* parent = forms::mainWindow();
    switch (index) {
    case 0:
        // This entry closes the menu window before it opens the form, then returns so that the
        // unload() at the end does not run as well.
        unload();
        if (!menus::callEntryPoint(QStringLiteral("frmParam"), {parent, {0}}))
            AfficheNonDisponible(kTitre);
        return;
    case 1:
        // The two files it converts between, in the program folder.
        if (!menus::callEntryPoint(QStringLiteral("frmConvRubr"),
                                   {parent, {company::programFolder() + QStringLiteral("ParamRub.txt"),
                                             company::programFolder() + QStringLiteral("ParamRub.dat")}}))
            AfficheNonDisponible(kTitre);
        break;
    case 2:
        menus::callEntryPoint(QStringLiteral("frmTaches"), {parent, {}});
        break;
    case 6:
        // A checkable action flips before it emits triggered, so isChecked() is already the new
        // state.
        setEtatListes(Util[6]->isChecked());
        break;
    default:
        break;
    }
    unload();
}

void frmDebug::place(int index)
{
    // Copied before unload() closes this window. The QPointer turns null if the target is
    // destroyed meanwhile, and then nothing is moved.
    QPointer<QWidget> cible = precedente_;
    unload();
    if (!cible || cible == forms::mainWindow() || cible == this)
        return;
    if (index == 2) {
        CentreFeuille(cible);
        return;
    }
    const QRect area = innerArea(cible);
    const QSize taille = cible->frameGeometry().size();
    // left() + width() is used because Qt's right() is one pixel less. With an area of 1000 by 600
    // at 0,0 and a form of 300 by 200, droite is 700 and bas is 400, so the form ends flush with
    // the edges.
    const int droite = area.left() + area.width() - taille.width();
    const int bas = area.top() + area.height() - taille.height();
    // In menu order; the empty third point only keeps the indexes aligned, since centring has
    // already returned.
    const QPoint coins[] = {area.topLeft(), {droite, area.top()}, {}, {droite, bas}, {area.left(), bas}};
    cible->move(coins[index]);
}

void frmDebug::unload()
{
    LibereFeuille(this);
    close();
}

void frmDebug::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    QMainWindow::keyPressEvent(e);
}
