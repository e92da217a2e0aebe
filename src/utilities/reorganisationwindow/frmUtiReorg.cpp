/*
 * Lets the user start a reorganisation of the current company's files and shows its progress and
 * outcome. Reorganisation() checks the access right, builds the window and, unless the run is
 * automatic, asks for a first confirmation. Valider() confirms again, then run() locks the
 * controls, connects the label and the bar to the engine through hooks, and passes the result to
 * showEnd(). The flag running_ ties these parts together: while it is set, closing is refused,
 * keys are swallowed and the advanced mode cannot change.
 */
#include "utilities/reorganisationwindow/frmUtiReorg.h"

#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "core/forms/TitleWidth.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int kOption = 97;
const QString kCaption = QStringLiteral("Réorganisation des fichiers");

QString companyTitle()
{
    return QStringLiteral("Réorganisation : [") + currentCompanyName() + QStringLiteral("] ");
}

} // namespace

// Filled at start-up: the fax database and the finance link sit beside this
// module, not below it.
reorg::RunHooks& frmUtiReorg::otherBases()
{
    // One object for the whole program, built on the first call, so what start-up stores through
    // the returned reference is what run() later copies.
    static reorg::RunHooks hooks;
    return hooks;
}

frmUtiReorg::frmUtiReorg(QWidget* parent) : forms::ToolWindow(QStringLiteral("frmUtiReorg"), companyTitle(), parent)
{
    Secu = new ctl::StdCoche(QStringLiteral("&Sécurisée"), this);
    Secu->setObjectName(QStringLiteral("Secu"));
    Secu->setChecked(true);
    Coche = new ctl::StdCoche(QStringLiteral("&Contrôle étendu (long)"), this);
    Coche->setObjectName(QStringLiteral("Coche"));
    Avancement = new QLabel(QStringLiteral("Préparation ..."), this);
    Avancement->setObjectName(QStringLiteral("Avancement"));
    // Without this the label would not paint the white background that showEnd() gives it after an
    // interrupted run.
    Avancement->setAutoFillBackground(true);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    TimeRest = new QLabel(QStringLiteral("10 secondes restantes ..."), this);
    TimeRest->setObjectName(QStringLiteral("TimeRest"));
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    for (int i : {0, 1})
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
    connect(Bouton[0], &QPushButton::clicked, this, &QWidget::close);
    // run() rethrows once the window is usable again, so an exception from the engine travels
    // through Valider() to guard().
    connect(Bouton[1], &QPushButton::clicked, this, [this] { guard(" (BV)", [this] { Valider(); }); });

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(Secu);
    boxes->addWidget(Coche);
    boxes->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(Avancement);
    layout->addWidget(Progress);
    layout->addWidget(TimeRest);
    layout->addLayout(buttons);
    // The title names the company: the window opens wide enough to show it
    // whole beside the title bar's buttons.
    forms::widenForTitle(this);
}

frmUtiReorg* frmUtiReorg::Reorganisation(QWidget* parent, bool automatic)
{
    if (!VerifieDroitAcces(kOption))
        return nullptr;
    auto* window = new frmUtiReorg(parent);
    window->automatic_ = automatic;
    // Both options are ticked and locked, and automatic_ makes enableControls() keep them locked
    // after the run. The opening question is skipped, but Valider() still asks its own.
    if (automatic) {
        for (ctl::StdCoche* box : {window->Secu, window->Coche}) {
            box->setChecked(true);
            box->setEnabled(false);
        }
    } else if (AfficheMessage(QStringLiteral("!#Avant de procéder à la réorganisation de vos données,"
                                             "@il est préférable d'effectuer par mesure de sécurité "
                                             "@une sauvegarde sur un nouveau jeu de disquettes."
                                             "@@Confirmez-vous la réorganisation ?"),
                              QStringLiteral("Réorganisation"), QStringLiteral("&Oui;+-&Non"))
               != 1) {
        // Deleting a window does not go through closeEvent(), so the end of the work is reported
        // here by hand.
        companyServices().termineTravail(kOption);
        delete window;
        return nullptr;
    }
    return openedOver(parent, window, true, window->Bouton[1]);
}

void frmUtiReorg::keyPressEvent(QKeyEvent* e)
{
    // The modifiers are compared for equality, so Ctrl+Shift+F12 does not match. During a run the
    // shortcut still gets here, but toggleAdvanced() returns at once.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ControlModifier) {
        e->accept();
        guard(" (KD)", [this] { toggleAdvanced(); });
        return;
    }
    if (running_) {
        e->accept();
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}

void frmUtiReorg::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps alive the window that the engine's hooks point to.
    if (running_) {
        AfficheMessage(QStringLiteral("!#Impossible de quitter pour l'instant !@Une réorganisation des fichiers est en cours..."),
                       QStringLiteral("Avertissement"));
        e->ignore();
        return;
    }
    if (!closing())
        companyServices().termineTravail(kOption);
    forms::ToolWindow::closeEvent(e);
}

void frmUtiReorg::toggleAdvanced()
{
    // The advanced mode depends on the extended check: with Coche unticked the shortcut does
    // nothing, even to leave the mode.
    if (running_ || !Coche->isChecked())
        return;
    if (!advanced_) {
        if (AfficheMessage(QStringLiteral("!#Attention, vous allez entrer dans un mode de vérification avancée,"
                                          "@ce qui peux impliquer une durée de traitement relativement longue !"
                                          "@@Toutefois l'intégralité de vos données sera soumise à des tests approfondis."),
                           QStringLiteral("Vérification avancée"), QStringLiteral("&Confirmer;+-&Annuler"))
            != 1)
            return;
        advanced_ = true;
        setWindowTitle(kCaption + QStringLiteral(" (Vérification avancée)"));
        return;
    }
    if (AfficheMessage(QStringLiteral("?#Vous êtes en mode de vérification avancée.@Désirez vous annuler ce choix ?"),
                       QStringLiteral("Vérification avancée"), QStringLiteral("&Oui;+-&Non"))
        != 1)
        return;
    advanced_ = false;
    setWindowTitle(kCaption);
}

void frmUtiReorg::Valider()
{
    const QString name = currentCompanyName();
    QString text = QStringLiteral("?#Confirmez-vous la réorganisation du dossier");
    // The name and its leading @ are added together, so an empty name gives "du dossier ?" with no
    // stray separator.
    if (!name.isEmpty())
        text += QStringLiteral("@") + name;
    text += QStringLiteral(" ?");
    if (AfficheMessage(text, QStringLiteral("Réorganisation"), QStringLiteral("&Confirmer;+-&Annuler")) != 1)
        return;
    run();
}

// Runs the engine synchronously: the call returns when the reorganisation has ended, and the
// window stays alive through the hooks' event processing.
void frmUtiReorg::run()
{
    enableControls(false);
    windowhooks::busyPointer(true);
    running_ = true;
    // A copy, so the two hooks set below, which capture this window, vanish with the call instead
    // of staying in the shared object after the window is gone.
    reorg::RunHooks hooks = otherBases();
    hooks.step = [this](const QString& text) {
        Avancement->setText(text);
        // The engine holds the GUI thread, so events are processed here to get the new text
        // painted. User input is left out, since a click or key handled in the middle of a step
        // could re-enter the window.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.progress = [this](int value) { Progress->setValue(value); };
    reorg::RunEnd end = reorg::RunEnd::Stopped;
    try {
        end = reorg::runReorganisation({Secu->isChecked(), Coche->isChecked(), advanced_, automatic_}, hooks);
    } catch (...) {
        // The same restoration as on the normal path, then the exception goes on. showEnd() is not
        // reached, so the label keeps the text of the last step.
        running_ = false;
        windowhooks::busyPointer(false);
        enableControls(true);
        throw;
    }
    // Cleared before showEnd(), whose Context branch calls close(): closeEvent() would refuse
    // while this is still true.
    running_ = false;
    windowhooks::busyPointer(false);
    showEnd(end);
}

// Context closes the window at once. The other results leave it open with a final message and
// working buttons, so another run can be started.
void frmUtiReorg::showEnd(reorg::RunEnd end)
{
    if (end == reorg::RunEnd::Context) {
        close();
        return;
    }
    companyServices().termineTravail(kOption);
    // No time is left to wait once the run has ended.
    TimeRest->clear();
    if (end == reorg::RunEnd::Done) {
        // The next return to the menu gives back what a company that failed
        // to open had restricted.
        setCompanyOpenState(3);
        Avancement->setText(QStringLiteral("Procédure terminée"));
        windowhooks::beep();
    } else {
        Avancement->setText(end == reorg::RunEnd::DiskSpace
                                ? QStringLiteral("Procédure interrompue ! Libérer de la place sur votre disque dur.")
                                : QStringLiteral("Procédure interrompue !"));
        // Starting from the label's own palette keeps the colour roles that are not changed here.
        QPalette palette = Avancement->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::Window, Qt::white);
        Avancement->setPalette(palette);
    }
    enableControls(true);
}

void frmUtiReorg::enableControls(bool on)
{
    for (ctl::StdBout* b : Bouton)
        b->setEnabled(on);
    // With automatic_ set, the condition is false even when on is true: the buttons come back
    // after the run, the imposed options do not.
    for (ctl::StdCoche* box : {Secu, Coche})
        box->setEnabled(on && !automatic_);
}

void installReorganisationWindow()
{
    // The callback ignores its argument and drops the returned window. mainWindow() is read when
    // the callback runs, not when it is installed.
    companyServices().reorganisation = [](bool) { frmUtiReorg::Reorganisation(forms::mainWindow(), true); };
}
