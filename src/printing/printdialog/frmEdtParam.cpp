/*
 * Gives one window two faces made of the same stack of panels: the modal print dialog and the
 * progress of a running edition. The choices live in a PrintDialogState: Saisie() fills the
 * controls from it, the handlers write back to it, and the caller reads the result from it after
 * the window has closed. load() precedes either face and unload() ends both, so the window can be
 * used again. Keys pass through handleKey(), which treats them differently for each face.
 */
#include "printing/printdialog/frmEdtParam.h"

#include "company/lifecycle/BasesSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/entry/EntryFormat.h"
#include "platform/win/PendingInput.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutchoice/PrintDialogState.h"
#include "printing/printdialog/PrinterChoice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Impression");
// Polling more often only costs the edition time.
constexpr qint64 kPollMilliseconds = 25;

// Each panel starts explicitly hidden, so a face shows just the panels it needs. Setting the
// layout also gives the panel ownership of the controls that were made without a parent.
QWidget* panel(QWidget* parent, const QString& name, QLayout* layout)
{
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    layout->setContentsMargins(0, 0, 0, 0);
    p->setLayout(layout);
    p->hide();
    return p;
}

} // namespace

frmEdtParam::frmEdtParam(QWidget* parent) : frmEdtParam(printing::printDialogState(), parent) {}

frmEdtParam::frmEdtParam(printing::PrintDialogState& state, QWidget* parent)
    : forms::KeyedWindow(parent, Qt::Dialog), state_(state)
{
    setObjectName(QStringLiteral("frmEdtParam"));
    setWindowTitle(kTitle);
    build();
    // After build(), because load() sets up the output field made there.
    load();
}

void frmEdtParam::load()
{
    // Does nothing while the state is loaded; after unload() it loads it again. Clearing
    // unloading_ lets the next closing run its steps.
    if (loaded_)
        return;
    state_.load();
    loaded_ = true;
    unloading_ = false;
    saisSortie->setTypeChamp(entry::TypeChoice);
    saisSortie->setFormat(printing::ListeSorties());
}

frmEdtParam::~frmEdtParam()
{
    // unload() clears loaded_, so the state is released here only if the window goes without it.
    if (loaded_)
        state_.unload();
}

void frmEdtParam::build()
{
    lstParam = new QListWidget(this);
    lstParam->setObjectName(QStringLiteral("lstParam"));
    chkDefaut = new ctl::StdCoche(QStringLiteral("&Paramétrage par défaut"), this);
    chkDefaut->setObjectName(QStringLiteral("chkDefaut"));
    auto* layouts = new QVBoxLayout;
    layouts->addWidget(lstParam);
    layouts->addWidget(chkDefaut);
    panParam = panel(this, QStringLiteral("panParam"), layouts);
    connect(lstParam, &QListWidget::currentRowChanged, this, [this](int row) { lineChosen(row); });
    // A double click stands for Valider and obeys the same disabled state.
    connect(lstParam, &QListWidget::itemDoubleClicked, this, [this] {
        if (Bouton[2]->isEnabled())
            Bouton_Click(2);
    });
    // clicked is sent for the user's action alone, so setChecked() from the code does not come
    // back as a choice.
    connect(chkDefaut, &QCheckBox::clicked, this, [this](bool ticked) { defaultClicked(ticked); });

    auto* output = new QHBoxLayout;
    auto* outputLabel = new QLabel(QStringLiteral("Type de sortie :"));
    outputLabel->setObjectName(QStringLiteral("lblSortie"));
    saisSortie = new ctl::StdSais;
    saisSortie->setObjectName(QStringLiteral("saisSortie"));
    output->addWidget(outputLabel);
    output->addWidget(saisSortie, 1);
    panSortie = panel(this, QStringLiteral("panSortie"), output);

    auto* copies = new QHBoxLayout;
    auto* copiesLabel = new QLabel(QStringLiteral("Nbr Exemplaires:"));
    copiesLabel->setObjectName(QStringLiteral("lblExempl"));
    saisExempl = new ctl::StdSais;
    saisExempl->setObjectName(QStringLiteral("saisExempl"));
    saisExempl->setEntryFormat(QStringLiteral("N2.0"));
    copies->addWidget(copiesLabel);
    copies->addWidget(saisExempl);
    copies->addStretch();
    panExempl = panel(this, QStringLiteral("panExempl"), copies);

    // The four buttons share one handler and are told apart by index. Button 0 goes to the
    // progress panel, the others to the dialog's button row.
    const auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Interrompre;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Annuler;Ech"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 2, this, click);
    Bouton[3] = ctl::boutonIndexe(QStringLiteral("&Imprimante;F3"), 3, this, click);
    Bouton[3]->setToolTip(QStringLiteral("Imprimantes"));
    for (ctl::StdBout* b : Bouton)
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bouton[3]);
    buttons->addStretch();
    buttons->addWidget(Bouton[2]);
    buttons->addWidget(Bouton[1]);
    panBoutons = panel(this, QStringLiteral("panBoutons"), buttons);

    lbl = new QLabel(QStringLiteral("Impression en cours..."));
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setWordWrap(true);
    panProgress = new QProgressBar;
    panProgress->setObjectName(QStringLiteral("panProgress"));
    panProgress->setRange(0, 100);
    auto* progress = new QVBoxLayout;
    progress->setSpacing(15);
    progress->addWidget(lbl);
    progress->addWidget(Bouton[0], 0, Qt::AlignHCenter);
    progress->addWidget(panProgress);
    panEditEnCours = panel(this, QStringLiteral("panEditEnCours"), progress);

    auto* main = new QVBoxLayout(this);
    // Ties the window to the size its visible panels need, so it follows a change of face and
    // cannot be resized by hand.
    main->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* p : {panParam, panSortie, panExempl, panBoutons, panEditEnCours}) {
        p->setMinimumWidth(400);
        main->addWidget(p);
    }

    // The window sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Reads the panel's own hidden flag; isVisible() would also be false while the window itself is
// not yet shown.
bool frmEdtParam::progressShown() const { return !panEditEnCours->isHidden(); }

// ---------------------------------------------------------------- dialog face

bool frmEdtParam::Saisie(QWidget* FParent, const QString& TypParam, int NumParam, QChar TypeSortie,
                         std::optional<int> NbrExempl)
{
    // The window may have been unloaded by an earlier use.
    load();
    // Starts from the same state as Annuler, so an earlier validation does not carry over.
    state_.cancel();
    panEditEnCours->hide();
    // Off while the controls are filled, so that defaultClicked() takes nothing from it as a
    // choice; on again just before the opening.
    userClicks_ = false;
    panParam->setVisible(!TypParam.isEmpty());
    // Without a type the list stays empty, even on a window used before.
    InitListe(lstParam, TypParam, NumParam);
    // With no layout to choose, Valider is disabled, which also blocks F2 and the double click.
    Bouton[2]->setEnabled(lstParam->count() > 0);
    // A null character means the output is not asked: the panel stays hidden and validate() passes
    // no output. The copies work the same way with an empty optional.
    outputShown_ = !TypeSortie.isNull();
    panSortie->setVisible(outputShown_);
    if (outputShown_)
        saisSortie->SetText(QString(TypeSortie));
    copiesShown_ = NbrExempl.has_value();
    panExempl->setVisible(copiesShown_);
    if (copiesShown_)
        saisExempl->SetText(QString::number(*NbrExempl));
    panBoutons->show();
    // The panels shown decide the size, so this comes after them and before the centring.
    adjustSize();
    CentreFeuille(this);
    userClicks_ = true;
    if (!TypParam.isEmpty())
        lstParam->setFocus();
    // Set before the modal opening, since unload() runs during it and needs the mark to free the
    // form.
    opened_ = true;
    OuvreFeuille(FParent, this, nullptr, kModeModal);
    // By now unload() has run; the answer and the chosen values are read from the state, which
    // must keep them past its own unload().
    return state_.validated();
}

void frmEdtParam::InitListe(QListWidget* Lstparam, const QString& TypParam, int NumParam)
{
    state_.InitListe(baseEditions().get(), TypParam, NumParam);
    {
        // Clearing and filling can change the current row, and lineChosen() would then overwrite
        // the line the state has selected.
        const QSignalBlocker quiet(Lstparam);
        Lstparam->clear();
        for (const printing::LayoutLine& line : state_.lines()) {
            auto* item = new QListWidgetItem(line.text, Lstparam);
            item->setData(Qt::UserRole, line.number);
        }
    }
    // Outside the blocker, so that lineChosen() hears this selection.
    Lstparam->setCurrentRow(state_.selectedLine());
    // Set here too, because an unchanged row, as in an empty list, sends no signal. Another list
    // passed in leaves this window's box alone.
    if (Lstparam == lstParam)
        chkDefaut->setChecked(state_.defaultTicked());
}

void frmEdtParam::lineChosen(int row)
{
    state_.selectLine(row);
    // Set by the dialog: the box's own handler does not hear it.
    chkDefaut->setChecked(state_.defaultTicked());
}

void frmEdtParam::defaultClicked(bool ticked)
{
    if (!userClicks_)
        return;
    handleErrors(kTitle + QStringLiteral(" (CD)"), [&] { state_.setDefaultTicked(ticked); });
}

// A field that was not shown is passed as empty, so the state can tell it from an entry. With only
// the copies shown, at 2, it receives no output and 2.0.
void frmEdtParam::validate()
{
    std::optional<QString> output;
    std::optional<double> copies;
    if (outputShown_)
        output = saisSortie->Text();
    if (copiesShown_)
        copies = saisExempl->valeur();
    state_.validate(output, copies);
}

int frmEdtParam::Exemplaires() const { return state_.Exemplaires; }
QChar frmEdtParam::Mode() const { return state_.Mode; }
int frmEdtParam::Numero() const { return state_.Numero; }
void frmEdtParam::setRcsVue(printing::ViewRecord* vue) { state_.RcsVue = vue; }

void frmEdtParam::Bouton_Click(int index)
{
    handleErrors(kTitle + QStringLiteral(" (BC)"), [&] {
        switch (index) {
        case 0:
            // Answer 1 is the first button, Interrompre; any other answer leaves the edition and
            // its window as they are.
            if (AfficheMessage(QStringLiteral("!#Confirmez l'interruption de l'édition"), QStringLiteral("Interruption"),
                               QStringLiteral("&Interrompre;+-&Poursuivre"))
                == 1) {
                printing::ArreteImpression();
                unload();
            }
            break;
        case 1:
            state_.cancel();
            unload();
            break;
        case 2:
            // The entries must reach the state before unload() releases it.
            validate();
            unload();
            break;
        case 3:
            printing::openPrinterChoice(this);
            break;
        default:
            break;
        }
    });
}

// ---------------------------------------------------------------- progress face

void frmEdtParam::showProgress(const QString& text, bool gauge)
{
    // Called for each new text, so it must also work on a window already showing progress.
    load();
    for (QWidget* p : {panParam, panSortie, panExempl, panBoutons})
        p->hide();
    lbl->setText(text);
    Bouton[0]->setCaption(QStringLiteral("&Interrompre"));
    // Without its key label the button's own size hint is a pixel short.
    Bouton[0]->setMinimumWidth(Bouton[0]->sizeHint().width() + 2 * Bouton[0]->fontMetrics().averageCharWidth());
    panProgress->setVisible(gauge);
    // A new text starts its gauge from zero again.
    panProgress->setValue(0);
    panEditEnCours->show();
    adjustSize();
    // A window already on screen is neither centred nor raised again, so it stays where the user
    // put it.
    if (!isVisible()) {
        CentreFeuille(this);
        show();
        raise();
    }
}

// Out-of-range values stop at the ends: 120 shows 100 and -5 shows 0.
void frmEdtParam::setProgress(int percent) { panProgress->setValue(std::clamp(percent, 0, 100)); }

void frmEdtParam::pollInterruption()
{
    if (!progressShown() || !isVisible())
        return;
    // The first poll passes, as the timer is not yet valid. After that, a call 10 ms after the
    // last poll is dropped and one after 30 ms goes through.
    if (lastPoll_.isValid() && lastPoll_.elapsed() < kPollMilliseconds)
        return;
    // Restarted before the pending input is handled, so a poll made during that handling is held
    // back too.
    lastPoll_.start();
    // Escape found in the pending input acts like the Interrompre button, with the same
    // confirmation.
    if (TraiteMessagesAttente(ctl::VkEscape, this))
        Bouton_Click(0);
}

void frmEdtParam::unload()
{
    if (unloading_)
        return;
    // Set before hide() and the release of the form: a close event they cause then just accepts,
    // and a second unload() returns. It stays set until load().
    unloading_ = true;
    hide();
    // The progress face is shown by the engine, not opened as a form.
    if (opened_)
        LibereFeuille(this);
    state_.unload();
    // Tells the destructor that the state is already released and makes the next load() effective.
    loaded_ = false;
    opened_ = false;
}

// ---------------------------------------------------------------- keys and closing

bool frmEdtParam::handleKey(QKeyEvent* e, QObject* watched)
{
    // While progress shows, every key is taken, so none reaches the controls; only Escape acts.
    if (progressShown()) {
        if (e->key() == Qt::Key_Escape)
            Bouton_Click(0);
        return true;
    }
    // Combinations such as Shift+Tab or Alt with a letter are left to the controls.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        Bouton_Click(1);
        return true;
    case Qt::Key_F2:
        // The disabled button leaves only the cancel.
        if (Bouton[2]->isEnabled())
            Bouton_Click(2);
        return true;
    case Qt::Key_F1:
        modal::openHelp(helpTopic_);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on from the layout list only; elsewhere the control handles it.
        if (watched != lstParam)
            return false;
        focusNextChild();
        return true;
    default:
        return false;
    }
}

void frmEdtParam::closeEvent(QCloseEvent* event)
{
    // With unloading_ set, the close comes from unload() or follows it, and the stop and cancel
    // must not undo a validated choice.
    if (!unloading_) {
        // Closed from outside: whatever runs stops.
        printing::ArreteImpression();
        state_.cancel();
        unload();
    }
    event->accept();
}
