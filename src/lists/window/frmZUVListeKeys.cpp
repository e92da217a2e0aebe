// The list window's buttons and keys: which button a key presses, which
// are usable, and the keys that move, mark and search.
#include "lists/window/frmZUVListe.h"

#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace lists {

namespace {

// Sends a key press to one of four places: a move in the engine followed by afterMove, a button of
// the bar, the quick search text, or the base class. On the button path the key becomes a number,
// buttonForKey looks it up in keyCodes_, and pressButton checks the button, tells the owner and
// then closes the window if the button is a closing one. The press and release handlers share
// ctrlAlone_ to recognise Ctrl tapped by itself. Keys typed in the search box pass through
// eventFilter first, which hands the focus back to the page on Up, Down and Esc.
int keyCodeOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
        if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12)
            return 112 + (e->key() - Qt::Key_F1);
        return 0;
    }
}

} // namespace

void frmZUVListe::enableButtons()
{
    for (const BarEntry& e : bar_) {
        QWidget* w = buttons_[e.index];
        if (!w)
            continue;
        // The "&" is removed before the test, so "&Imprimer" becomes "IMPRIMER" and matches.
        const bool print = e.caption.toUpper().remove(QLatin1Char('&')).startsWith(QLatin1String("IMPR"));
        // Escape and print buttons keep the state they have, so an incomplete key does not disable
        // the Escape button.
        if (e.kind == BarEntry::Button && (e.keyCode == ctl::VkEscape || print))
            continue;
        w->setEnabled(engine_->keyComplete());
    }
}

bool frmZUVListe::buttonUsable(int index) const
{
    QWidget* w = index >= 0 && index <= kMaxBarIndex ? buttons_[index] : nullptr;
    if (!w || !w->isEnabled())
        return false;
    // Visibility is judged relative to the panel, so a button still counts when only the panel
    // itself is hidden.
    return closingOnly_ || w->isVisibleTo(panBoutons_);
}

// The lowest index wins when two buttons share a key, and -1 means none. Callers must not pass 0,
// which is what unfilled slots of keyCodes_ hold.
int frmZUVListe::buttonForKey(int keyCode) const
{
    auto find = [this](int code) {
        for (int i = 0; i <= kMaxBarIndex; ++i)
            if (keyCodes_[i] == code && qobject_cast<ctl::StdBout*>(buttons_[i]))
                return i;
        return -1;
    };
    int b = find(keyCode);
    // Enter and F2 stand for each other when only one has a button.
    if (b < 0 && keyCode == ctl::VkReturn)
        b = find(ctl::VkF2);
    else if (b < 0 && keyCode == ctl::VkF2)
        b = find(ctl::VkReturn);
    return b;
}

// Goes by the key stored for the button, not by the key pressed. If F2 falls back to an Enter
// button at index 3, that button is pressed but the window stays open.
bool frmZUVListe::isClosingButton(int index) const
{
    if (index < 0 || index > kMaxBarIndex)
        return false;
    return keyCodes_[index] == ctl::VkEscape || keyCodes_[index] == ctl::VkF2 || index == 0;
}

// A list without owner still closes on its closing buttons: a list opened
// only to be read must not need the title bar to go away.
void frmZUVListe::pressButton(int index)
{
    if (!buttonUsable(index))
        return;
    QWidget* w = buttons_[index];
    // Raised before the owner is called, so the owner can already read it through flagModif().
    if (w->property("Modifie").toBool())
        flagModif_ = true;
    page_->setFocus();
    // Cleared for each press: only a setNoUnload(true) made during the owner's answer below keeps
    // the window open.
    noUnload_ = false;
    if (owner_) {
        // The owner may delete this window while it answers; the guarded pointer then turns null
        // and no member may be touched.
        QPointer<frmZUVListe> self(this);
        owner_->FromZUVListe(this, typeVue_, index);
        if (!self)
            return;
    }
    if (!noUnload_ && isClosingButton(index)) {
        // Must be set before close(), which runs closeEvent before it returns.
        closingByProgram_ = true;
        close();
    }
}

void frmZUVListe::keyReleaseEvent(QKeyEvent* e)
{
    // Read before the flag is cleared, since the release of any key clears it.
    const bool alone = ctrlAlone_ && e->key() == Qt::Key_Control && !e->isAutoRepeat();
    ctrlAlone_ = false;
    if (alone) {
        guard("views", [this] { OuvreVues(); });
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void frmZUVListe::keyPressEvent(QKeyEvent* e)
{
    // In Ctrl+R the R press sets this back to false, so releasing Ctrl does not open the views.
    // Auto-repeat of a held Ctrl changes nothing.
    if (!e->isAutoRepeat())
        ctrlAlone_ = e->key() == Qt::Key_Control;
    guard("key", [&] {
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        switch (e->key()) {
        case Qt::Key_Down:
            if (shift && multiSelect_) {
                engine_->toggleMark();
                engine_->moveTo(1);
                engine_->toggleMark();
            } else if (ctrl) {
                MoveNext();
            } else {
                engine_->moveTo(1);
            }
            afterMove();
            return;
        case Qt::Key_Up:
            if (ctrl)
                MovePrevious();
            else
                engine_->moveTo(-1);
            afterMove();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The scroll bar limits the step to its own range, so Left at the left edge does
            // nothing.
            hscroll_->triggerAction(e->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                             : QAbstractSlider::SliderSingleStepAdd);
            return;
        case Qt::Key_PageDown:
            engine_->moveTo(engine_->pageLines());
            afterMove();
            return;
        case Qt::Key_PageUp:
            engine_->moveTo(-engine_->pageLines());
            afterMove();
            return;
        case Qt::Key_Home:
            if (shift) {
                txtRecherche_->setFocus();
                // With the old text selected, the next character typed replaces it.
                txtRecherche_->selectAll();
            } else {
                engine_->moveTo(0, PositFirst);
                afterMove();
            }
            return;
        case Qt::Key_End:
            engine_->moveTo(0, PositLast);
            afterMove();
            return;
        case Qt::Key_Space:
            Sélectionne();
            return;
        case Qt::Key_F12:
            // Handled before the button lookup, so F12 never reaches a bar button.
            SetVue(IdVue());
            return;
        case Qt::Key_R:
            if (ctrl) {
                chooseSearchColumn();
                return;
            }
            break;
        default:
            break;
        }
        // Tested before keyCodeOf, which would otherwise turn Shift+Enter into a press of the
        // Enter button.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && shift) {
            quickSearch(true);
            return;
        }
        const int code = keyCodeOf(e);
        // A mapped key without a button ends here too and goes no further.
        if (code != 0 && !ctrl) {
            const int b = buttonForKey(code);
            if (b >= 0)
                pressButton(b);
            return;
        }
        const QString text = e->text();
        // The isPrint test keeps out control characters such as Tab. The edit is made by hand
        // because the event came to the window, not to the box.
        if (!ctrl && (e->key() == Qt::Key_Backspace || (!text.isEmpty() && text[0].isPrint()))) {
            txtRecherche_->setFocus();
            if (e->key() == Qt::Key_Backspace)
                txtRecherche_->backspace();
            else
                txtRecherche_->insert(text);
            return;
        }
        QWidget::keyPressEvent(e);
    });
}

// Returning true keeps the key from the search box.
bool frmZUVListe::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtRecherche_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            guard("quick search", [&] { quickSearch(k->modifiers() & Qt::ShiftModifier); });
            return true;
        }
        // The first arrow only leaves the box; the list moves from the next one on.
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
            page_->setFocus();
            return true;
        }
        // Esc only leaves the box here; pressed again on the list, it goes to the Escape button.
        if (k->key() == Qt::Key_Escape) {
            page_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_R && (k->modifiers() & Qt::ControlModifier)) {
            guard("search column", [this] { chooseSearchColumn(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace lists
