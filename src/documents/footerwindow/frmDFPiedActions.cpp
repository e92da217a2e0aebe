/*
 * Turns the footer's buttons, keys and window events into actions. Function keys are translated to
 * a button number and go through Bouton_Click, so a key obeys the same enabled state as its
 * button; Ctrl+F2 alone saves without a button. Nearly every path is refused until loaded_ is set,
 * and the work runs inside guard with a tag naming the entry point. Leaving for the body or
 * closing the window goes through the save logic first when there are unsaved changes.
 */
#include "documents/footerwindow/frmDFPied.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/NotAvailable.h"
#include "documents/footerwindow/FooterHooks.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

// Index is the position in Bouton, except -1, which stands for the separate Note button. Numbers
// without a case only beep.
void frmDFPied::Bouton_Click(int Index)
{
    if (!loaded_)
        return;
    guard(" (BC)", [&] {
        switch (Index) {
        case 0:
            quitter();
            break;
        case 1:
            imprime();
            break;
        case 2:
            switchCurrency();
            break;
        case 3:
            retourCorps();
            break;
        case 4:
            openLetter();
            break;
        case 5:
            openSupplement();
            break;
        case 6:
            schedule_.Ech_Complement();
            break;
        case 9:
            solder();
            break;
        case -1:
            openNote();
            break;
        // Insertion and deletion act on the schedule while it has the focus.
        case 7:
            if (schedule_.hasFocus())
                schedule_.insertDueDate();
            break;
        case 8:
            if (schedule_.hasFocus())
                schedule_.deleteDueDate();
            break;
        default:
            QApplication::beep();
            break;
        }
    });
}

void frmDFPied::BtnAna_Click(int Index)
{
    if (!loaded_)
        return;
    guard(" (BAC)", [&] {
        // Index 0 picks the postes hook and any other index the tva hook. A hook that was never
        // set tests false, and the user is told the function is not available.
        const auto& open = Index == 0 ? footer::hooks().postes : footer::hooks().tva;
        if (open)
            open(this);
        else
            AfficheNonDisponible(Index == 0 ? QStringLiteral("Postes complémentaires") : QStringLiteral("Détail T.V.A."));
    });
}

void frmDFPied::retourCorps()
{
    // Copied before the save, because a successful enregistre resets modified_ and the body must
    // still learn that something had changed. A failed save keeps the footer open.
    const bool modifie = modified_;
    if (modified_ && !enregistre())
        return;
    hide();
    AfficheEtat(QString());
    if (body())
        body()->RetourPied(modifie);
}

void frmDFPied::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // -2 means that no button matches; -1 cannot serve for that, since it is the Note button. The
    // keypad modifier is masked out above so that keypad keys count as plain ones.
    int button = -2;
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Escape: button = 0; break;
        case Qt::Key_F2: button = 1; break;
        // F5 completes the schedule while it has the focus, and switches
        // the display currency anywhere else; F7 completes it anywhere.
        case Qt::Key_F5: button = schedule_.hasFocus() ? 6 : 2; break;
        case Qt::Key_F7: button = 6; break;
        case Qt::Key_F9: button = 7; break;
        case Qt::Key_F10: button = 8; break;
        case Qt::Key_PageUp: button = 3; break;
        case Qt::Key_F6: button = 4; break;
        case Qt::Key_F3: button = 5; break;
        case Qt::Key_F12: button = -1; break;
        case Qt::Key_F4:
            e->accept();
            for (FooterField f : {FooterField::ModReg, FooterField::DateRG})
                if (field(f)->hasFocus())
                    search(f);
            return;
        default: break;
        }
    }
    if (button != -2) {
        e->accept();
        ctl::StdBout* b = button >= 0 ? Bouton[size_t(button)] : Note;
        // The key counts as handled even when its button is disabled, so it does not travel on to
        // the parent widget.
        if (b->isEnabled())
            Bouton_Click(button);
        return;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F2) {
        e->accept();
        if (loaded_)
            guard(" (FKD)", [this] { enregistre(); });
        return;
    }
    if (analysisKey(e))
        return;
    QWidget::keyPressEvent(e);
}

// Returns false without touching the event unless it is exactly Alt+P or Alt+T, so callers can go
// on with their own handling.
bool frmDFPied::analysisKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier || (e->key() != Qt::Key_P && e->key() != Qt::Key_T))
        return false;
    e->accept();
    BtnAna_Click(e->key() == Qt::Key_P ? 0 : 1);
    return true;
}

bool frmDFPied::eventFilter(QObject* watched, QEvent* e)
{
    // An edit field would take the letter, and the buttons' mnemonics
    // the key: the analysis keys come first.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier
            && (k->key() == Qt::Key_P || k->key() == Qt::Key_T)) {
            // Accepting the override makes Qt deliver the combination as an ordinary KeyPress,
            // which the test below then catches, instead of firing a shortcut.
            k->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && analysisKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

void frmDFPied::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The status line tells why the document is read-only while the footer
    // is the active window; written once the window left has cleared it.
    if (e->type() == QEvent::ActivationChange && loaded_ && isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                AfficheEtat(mesDisabled_);
        });
}

void frmDFPied::closeEvent(QCloseEvent* e)
{
    // Qt must not close the window itself: quitter may ask about unsaved changes and be cancelled,
    // and it hides the windows when it goes through.
    e->ignore();
    if (loaded_)
        Bouton_Click(0);
}
