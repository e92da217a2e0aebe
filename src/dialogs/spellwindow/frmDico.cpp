/*
 * Shows the checking dialog and serves as the view of the shared checker: buttons, list choices
 * and keys go to the checker, which answers through the view methods. A check starts either on a
 * form field, pointed at with the mouse or passed to SetDicoControl before Ouvre, or on a text
 * handed over by a host window through VerifOrthoSurForm. One dialog at a time is current, kept in
 * a static slot. Closing asks the checker first, and requestUnload then takes everything down
 * once, leaving the deletion to the event loop.
 */
#include "dialogs/spellwindow/frmDico.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "company/services/CompanyServices.h"
#include "core/errors/GereErreur.h"
#include "core/forms/FormOpening.h"
#include "core/forms/Tooltips.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "dialogs/spelling/Placement.h"
#include "dialogs/spellwindow/ControlTarget.h"
#include "dialogs/spellwindow/frmDicoSetup.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"

using namespace spelling;

namespace {

constexpr int kMaxTextRead = 30000;
constexpr int kRightPersonalLexicon = 104;

QPointer<frmDico>& slot()
{
    // A QPointer, so it turns null by itself when Qt deletes the dialog.
    static QPointer<frmDico> dialog;
    return dialog;
}

std::unique_ptr<ControlTarget>& controlTarget()
{
    // Owns the target, of which the checker holds only a raw pointer; it has to live as long as
    // the checker may write to the field.
    static std::unique_ptr<ControlTarget> target;
    return target;
}

// The mouse held by the main window while the user points at a field: its
// next press anywhere goes to VerifieSelection and nowhere else.
class SelectionCapture : public QObject {
public:
    QPointer<QWidget> window;
    bool on = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!on)
            return false;
        // Returning true keeps the press from the widget under it, so pointing at a button does
        // not press it.
        if (event->type() == QEvent::MouseButtonPress) {
            frmDico::VerifieSelection(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
    }
};

SelectionCapture& capture()
{
    // Created and installed once, on first use. A filter on qApp sees events before the widgets
    // do, so the application object must exist by then.
    static SelectionCapture* c = [] {
        auto* filter = new SelectionCapture;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    return *c;
}

// The text box or entry field whose window is under the pointer.
QWidget* textControlAt(QWidget* w)
{
    // The innermost widget under the pointer is often not the control itself: on a multi-line box
    // it is the viewport, whose parent is the box. Hence the climb through the parents.
    for (; w; w = w->parentWidget())
        if (ControlTarget::kindOf(w) >= 0)
            return w;
    return nullptr;
}

} // namespace

frmDico* frmDico::instance() { return slot() && !slot()->unloaded_ ? slot().data() : nullptr; }

frmDico* frmDico::loaded()
{
    // One unloaded but not yet deleted is not reused.
    if (!slot() || slot()->unloaded_)
        slot() = new frmDico;
    // Set on each call, as requestUnload takes the view away from the checker.
    dicoChecker().setView(slot());
    return slot();
}

frmDico::frmDico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDico"));
    setWindowTitle(QStringLiteral("Vérification de l'orthographe"));
    const QStringList labels{QStringLiteral("Mot inconnu:"), QStringLiteral("Remplacer par:"),
                             QStringLiteral("Suggestions:")};
    for (int i = 0; i < 3; ++i) {
        Texte1[i] = new QLabel(labels[i], this);
        Texte1[i]->setObjectName(QStringLiteral("Texte1"));
        Texte1[i]->setProperty("Index", i);
    }
    TextMot = new QLineEdit(this);
    TextMot->setObjectName(QStringLiteral("TextMot"));
    TextMot->setReadOnly(true);
    TextMot->installEventFilter(this);
    TextRemplace = new QLineEdit(this);
    TextRemplace->setObjectName(QStringLiteral("TextRemplace"));
    ListSuggest = new QListWidget(this);
    ListSuggest->setObjectName(QStringLiteral("ListSuggest"));
    ListSuggest->installEventFilter(this);
    connect(ListSuggest, &QListWidget::itemClicked, this,
            [](QListWidgetItem* item) { dicoChecker().chooseSuggestion(item->text()); });
    // The order of the buttons is the order the keys look for them in: F7
    // presses "Enlever" when it is enabled, "Effacer le mot" otherwise.
    const QList<QPair<int, QString>> captions{
        {6, QStringLiteral("&Ajouter;F8")},        {1, QStringLiteral("&Options;F9")},
        {10, QStringLiteral("&Enlever;F7")},       {9, QStringLiteral("Re&mpl. partout;F6")},
        {8, QStringLiteral("Ig&norer tjours;F3")}, {7, QStringLiteral("&Effacer le mot;F7")},
        {5, QStringLiteral("Re&mplacer toujours;F6")}, {4, QStringLiteral("&Remplacer;F5")},
        {3, QStringLiteral("I&gnorer toujours;F3")},   {2, QStringLiteral("&Ignorer;F2")},
        {0, QStringLiteral("&Quitter;Ech")}};
    for (const auto& [index, caption] : captions) {
        Bouton[index] = ctl::boutonIndexe(caption, index, this, [this](int i) { Bouton_Click(i); });
        // In a QDialog an auto-default button would be pressed by Enter.
        Bouton[index]->setAutoDefault(false);
        forms::showTooltipOnHover(Bouton[index]);
    }
    // Their keys belong to "Ignorer tjours" and "Rempl. partout".
    Bouton[3]->hide();
    Bouton[5]->hide();

    auto* fields = new QVBoxLayout;
    fields->addWidget(Texte1[0]);
    fields->addWidget(TextMot);
    fields->addWidget(Texte1[1]);
    fields->addWidget(TextRemplace);
    fields->addWidget(Texte1[2]);
    fields->addWidget(ListSuggest, 1);
    auto* actions = new QGridLayout;
    // The entries are button indexes, not positions: the first row holds 2 "Ignorer" and 8
    // "Ignorer tjours".
    const int grid[][2] = {{2, 8}, {4, 9}, {7, 6}, {10, 1}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            actions->addWidget(Bouton[grid[row][col]], row, col);
    actions->addWidget(Bouton[0], 4, 1);
    actions->setRowStretch(5, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(actions);
}

frmDico::~frmDico()
{
    // Covers a dialog deleted without requestUnload, whose pointer the checker would still hold.
    // The slot test leaves the view alone when a newer dialog has taken over.
    if (!unloaded_ && slot() == this)
        dicoChecker().setView(nullptr);
}

// --- selection of a field ------------------------------------------------

void frmDico::SelectionTexte(QWidget* window)
{
    // A second call while waiting does nothing; otherwise the override cursor, which Qt stacks,
    // would be pushed twice and restored once.
    SelectionCapture& c = capture();
    if (c.on)
        return;
    c.on = true;
    c.window = window;
    if (window && window->isVisible())
        window->grabMouse();
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    AfficheEtat(QStringLiteral("Vérificateur d'orthographe : Cliquez sur le texte de saisie à contrôler"));
}

void frmDico::PrSelectionTexte(bool on)
{
    SelectionCapture& c = capture();
    // Turning off undoes the grab and the cursor. Turning on sets only the flag; the grab, cursor
    // and status text belong to SelectionTexte.
    if (c.on && !on) {
        if (c.window)
            c.window->releaseMouse();
        QApplication::restoreOverrideCursor();
    }
    c.on = on;
}

bool frmDico::selectionMode() { return capture().on; }

void frmDico::VerifieSelection(const QPoint& globalPos)
{
    SelectionCapture& c = capture();
    if (!c.on)
        return;
    // The grab and the flag go before anything else: Ouvre below runs a modal dialog, and with the
    // flag still set the capture would swallow the first click in it.
    if (c.window)
        c.window->releaseMouse();
    c.on = false;
    QWidget* form = nullptr;
    QWidget* control = nullptr;
    if (QWidget* under = textControlAt(QApplication::widgetAt(globalPos))) {
        // The cut text serves only this test for emptiness; SetDicoControl reads the text again,
        // whole.
        if (!ControlTarget::textOf(under).left(kMaxTextRead).isEmpty()) {
            under->setFocus(Qt::MouseFocusReason);
            form = under->window();
            // Accepts the control only as a descendant of its window. A text control that is
            // itself a top-level window is not among its own children, so nothing opens for it.
            for (QWidget* w : form->findChildren<QWidget*>())
                if (w == under) {
                    control = w;
                    break;
                }
        }
    }
    QApplication::restoreOverrideCursor();
    AfficheEtat(QString());
    // SetDicoControl is false for an empty text too, and then no dialog is created.
    if (control && SetDicoControl(form, control))
        Ouvre(form);
}

bool frmDico::SetDicoControl(QWidget* form, QWidget* control)
{
    const int kind = ControlTarget::kindOf(control);
    if (kind < 0)
        return false;
    Q_UNUSED(form);
    // The previous target dies here, so the checker must receive the new pointer at once, which
    // the next call does.
    controlTarget() = std::make_unique<ControlTarget>(control);
    return dicoChecker().setControl(HostKind(kind), controlTarget().get(), ControlTarget::textOf(control));
}

bool frmDico::SetDicoText(const QString& text) { return dicoChecker().setText(text); }

void frmDico::CO_InitTabIgnoreRemplace(bool ignore, bool replace) { dicoChecker().initTables(ignore, replace); }

bool frmDico::VerifOrthoSurForm(QWidget* hostWindow, SpellingHost* host, const QString& text)
{
    frmDico* dialog = loaded();
    // Window and rights are taken only when host mode is not yet on; a text handed over while it
    // is on keeps the earlier window.
    if (!dicoChecker().hostMode()) {
        dialog->hostWindow_ = hostWindow;
        dialog->applyRights();
    }
    return dicoChecker().verifOrthoSurForm(host, text);
}

void frmDico::Ouvre(QWidget* form)
{
    frmDico* dialog = loaded();
    dialog->Charge(form);
    // The load in Charge can already end the check and call requestUnload before the window was
    // shown. The object still exists then, as deleteLater waits for the event loop, so its flag
    // can be read.
    if (!dialog->unloaded_)
        OuvreFeuille(form, dialog, nullptr, kModeModal);
}

// --- load, unload ---------------------------------------------------------

void frmDico::Charge(QWidget* form)
{
    // Called by Ouvre before the window is shown; loading comes last because it starts the check,
    // which may already use or unload this dialog.
    place(form);
    applyRights();
    forms::setTooltipOwner(this);
    dicoChecker().load();
}

void frmDico::place(QWidget* form)
{
    // Sized first, since both ways of placing below depend on the final size.
    adjustSize();
    QWidget* control = controlTarget() ? controlTarget()->control() : nullptr;
    // With a host text, or a field deleted in the meantime, there is nothing to sit beside.
    if (dicoChecker().kind() == kHostText || !control) {
        CentreFeuille(this);
        return;
    }
    const QRect screen = (control->screen() ? control->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Placement compares with the screen, so the control's rectangle is turned from its own
    // coordinates into global ones.
    const QRect rect(control->mapToGlobal(QPoint(0, 0)), control->size());
    move(placeBesideControl(rect, frameGeometry().size(), screen));
    Q_UNUSED(form);
}

void frmDico::applyRights()
{
    const bool granted = companyServices().droitAccorde(kRightPersonalLexicon);
    // "Ajouter" and "Enlever" change the personal lexicon, so both depend on the same right. With
    // "Enlever" disabled, F7 falls to "Effacer le mot".
    Bouton[6]->setEnabled(granted);
    Bouton[10]->setEnabled(granted);
}

void frmDico::requestUnload()
{
    if (unloaded_)
        return;
    // Set before the steps below, so that a close event or a second request arriving during them
    // returns at once.
    unloaded_ = true;
    // The checker unloads while its view and target still exist; both are taken away only
    // afterwards.
    dicoChecker().unload();
    dicoChecker().setView(nullptr);
    controlTarget().reset();
    forms::setTooltipOwner(nullptr);
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
    // Not a plain delete: the request often comes from one of this dialog's own event handlers,
    // which still has to return.
    deleteLater();
}

// --- what the checker shows ------------------------------------------------

QString frmDico::motText() const { return TextMot->text(); }
void frmDico::setMotText(const QString& text) { TextMot->setText(text); }
QString frmDico::remplaceText() const { return TextRemplace->text(); }
void frmDico::setRemplaceText(const QString& text) { TextRemplace->setText(text); }

void frmDico::setSuggestions(const QStringList& items)
{
    // This deletes the items, possibly the one just clicked. The click handler passes the item's
    // text as a QString of its own, so the word outlives the item.
    ListSuggest->clear();
    ListSuggest->addItems(items);
}

void frmDico::setMotLabel(const QString& text) { Texte1[0]->setText(text); }

void frmDico::focusRemplace()
{
    // Guarded by visibility, as the checker may ask for the focus while loading, before the window
    // is shown.
    if (TextRemplace->isEnabled() && isVisible())
        TextRemplace->setFocus();
}

bool frmDico::isShown() const { return isVisible(); }

void frmDico::showOverHost()
{
    adjustSize();
    CentreFeuille(this);
    forms::setTooltipOwner(this);
    OuvreFeuille(hostWindow_, this, nullptr, kModeModal);
}

void frmDico::hideKeepingLoaded()
{
    // unloaded_ stays false here, so loaded() finds this same dialog again for the next text.
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

// --- events ------------------------------------------------------------------

void frmDico::Bouton_Click(int index)
{
    // Quitter and Options are handled here, as they concern windows; the other indexes go to the
    // checker. When closeRequest() gives false, the dialog object stays loaded.
    if (index == 0) {
        if (dicoChecker().closeRequest())
            requestUnload();
        return;
    }
    if (index == 1) {
        frmDicoSetup::Ouvre(this);
        return;
    }
    dicoChecker().button(index);
}

void frmDico::closeEvent(QCloseEvent* e)
{
    // Qt's own closing is refused in every case; the window goes away only through the checker's
    // answer, as with the Quitter button.
    e->ignore();
    if (unloaded_)
        return;
    if (dicoChecker().closeRequest())
        requestUnload();
}

void frmDico::keyPressEvent(QKeyEvent* e)
{
    // Kept from QDialog::keyPressEvent, which would reject the dialog on Esc without asking the
    // checker.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc reaches the Quitter button through the key routing only.
        int code = ctl::VkEscape;
        GereToucheFeuille(this, code, 0);
        e->accept();
        return;
    }
    try {
        int code = ctl::virtualKey(e);
        const int shift = int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        GereToucheFeuille(this, code, shift);
        // GereToucheFeuille can change the code it is given; 0 means the key has been used and
        // must go no further.
        if (code == 0) {
            e->accept();
            return;
        }
    } catch (...) {
        // Exceptions must not travel through Qt's event dispatch, so they are reported here and
        // the dialog unloads.
        GereErreur(windowTitle() + QStringLiteral(" (FKD)"));
        requestUnload();
        return;
    }
    // Dropped, so that QDialog does not press a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

bool frmDico::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TextMot && event->type() == QEvent::MouseButtonDblClick) {
        dicoChecker().copyWordToReplacement();
        // Consumed, so the line edit does not also select the word under the double click.
        return true;
    }
    if (watched == ListSuggest && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter does what a click on the item does. Without a current item the key goes on to the
        // list's usual handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ListSuggest->currentItem()) {
            dicoChecker().chooseSuggestion(ListSuggest->currentItem()->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
