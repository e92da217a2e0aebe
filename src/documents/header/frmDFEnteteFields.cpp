/*
 * Moves values both ways between the entry fields of a document header window and the
 * DocumentHeader object behind them, and turns focus and key events into calls on that object.
 * Typed text goes in through takeChange; showEntry and showStates bring values and enabled states
 * back out. Entering or leaving a field is reported to the header, which answers with the field to
 * focus next. filling_ keeps the window's own writes from being taken for typing, and focused_
 * holds the last field announced as entered.
 */
#include "documents/header/frmDFEntete.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/records/frmSupplement.h"
#include "documents/header/WindowHeader.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Windows virtual key codes, matched against the result of ctl::virtualKey.
constexpr int kF4 = 115;
constexpr int kF11 = 122;
// Compared with == and not tested as bits, so a shortcut matches when the shift state is exactly
// this value.
constexpr int kShift = 1;
constexpr int kCtrl = 2;

// The year is shown with two digits, so 5 June 2031 gives "05/06/31"; an invalid date gives an
// empty text.
QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

bool isDate(HeaderField f)
{
    return f == HeaderField::Date || f == HeaderField::DateTrav;
}

} // namespace

void frmDFEntete::takeChange(HeaderField f)
{
    // showEntry sets filling_ while it writes, so the changes it causes are not sent back to the
    // header as edits.
    if (filling_ || !header_)
        return;
    // The description is a text editor of its own, read apart from the other fields. A date is
    // handed over both as a date and as the text typed, the remaining fields as text alone.
    if (f == HeaderField::Sujet)
        header_->setValue(f, sujet_->toPlainText());
    else if (isDate(f))
        header_->setDateEntry(f, field(f)->dateValue(), field(f)->Text());
    else
        header_->setValue(f, field(f)->Text());
    // Several buttons and the note depend on whether a code is present, so the states follow the
    // code as it changes.
    if (f == HeaderField::Code)
        showStates();
}

void frmDFEntete::showEntry()
{
    const HeaderEntry& e = header_->entry();
    filling_ = true;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const QVariant v = e.value(it.key());
        // A date is rewritten if either its value or its text differs: 05/06/1931 and 05/06/2031
        // both show as 05/06/31, so comparing texts alone would miss the change.
        if (isDate(it.key())) {
            // Kept whole: the text alone would read back a century early past 2029.
            if (it.value()->dateValue() != v.toDate() || it.value()->Text() != dateText(v.toDate()))
                it.value()->setDateValue(v.toDate());
            continue;
        }
        const QString text = v.toString();
        if (it.value()->Text() != text)
            it.value()->SetText(text);
    }
    // setPlainText resets the cursor and the undo history, hence the comparison first.
    if (sujet_->toPlainText() != e.sujet)
        sujet_->setPlainText(e.sujet);
    // A number of 0 is shown as a blank.
    historyFields_[0]->SetText(e.numOrdre ? QString::number(e.numOrdre) : QString());
    historyFields_[1]->SetText(e.devOrig);
    historyFields_[2]->SetText(e.facPrec);
    historyFields_[3]->SetText(e.facSuiv);
    filling_ = false;
}

void frmDFEntete::showStates()
{
    const DocumentHeader& h = *header_;
    setWindowTitle(h.caption());
    const bool on = h.fieldsEnabled();
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        // The code stays enabled whatever the header says. The other cases can only narrow "on":
        // Etat is open for an estimate, but for an invoice it also needs typeEnabled().
        bool enabled = on;
        if (it.key() == HeaderField::Code)
            enabled = true;
        else if (it.key() == HeaderField::Etat)
            enabled = on && (h.kind().estimate || h.typeEnabled());
        else if (it.key() == HeaderField::CalculEuro)
            enabled = on && h.calculEuroEnabled();
        it.value()->setEnabled(enabled);
    }
    sujet_->setEnabled(on);
    // A code made of spaces counts as no code.
    const bool coded = !h.entry().code.trimmed().isEmpty();
    Bouton[2]->setEnabled(coded && lastExtraField_ >= 0);
    // lastExtraField_ is an inclusive index: 2 covers RubSup 0 to 2, and a negative value covers
    // none. The size check guards against a shorter list.
    if (supplement_)
        for (int i = 0; i <= lastExtraField_ && i < supplement_->RubSup.size(); ++i)
            supplement_->RubSup[i]->setEnabled(on);
    Bouton[3]->setEnabled(coded);
    Note->setEnabled(coded);
    Bouton[4]->setEnabled(coded && on);
    ActivePrecSuiv(this, h.precSuivEnabled());
    history_->setVisible(h.historyVisible());
    AfficheImageLettre(Bouton[3], h.lettre());
    QString note = h.note();
    OuvreMemo(2, this, Note, note);
}

void frmDFEntete::showAll()
{
    showEntry();
    showStates();
}

// Carries out the focus request pending in the header. A disabled target is passed over, so the
// enabled states must be up to date before this runs.
void frmDFEntete::applyFocus()
{
    const HeaderField f = header_->takeFocus();
    if (f == HeaderField::None)
        return;
    QWidget* current = QApplication::focusWidget();
    if (f == HeaderField::Hidden) {
        // Only an entry field other than the code is sent away.
        const bool entry = current == sujet_ || (qobject_cast<ctl::StdSais*>(current) && fields_.key(static_cast<ctl::StdSais*>(current), HeaderField::None) != HeaderField::None);
        if (entry && current != field(HeaderField::Code))
            hidden_->setFocus();
        return;
    }
    QWidget* target = f == HeaderField::Sujet ? static_cast<QWidget*>(sujet_) : field(f);
    if (target && target->isEnabled())
        DonneFocus(target);
}

QString frmDFEntete::statusText(HeaderField f) const
{
    switch (f) {
    case HeaderField::Code:
        return header_->kind().estimate ? QStringLiteral("F4 : Liste des devis - F11 : Code libre")
                                        : QStringLiteral("F4 : Liste des factures - F11 : Code libre");
    case HeaderField::Date:
    case HeaderField::DateTrav:
        return QStringLiteral("F4 : Calendrier");
    case HeaderField::CodeClient:
        return QStringLiteral("F4 : Liste des clients - Shift F4 : Fiche - F11 : Code libre");
    case HeaderField::Civilite:
        return QStringLiteral("F4 : Liste des civilités");
    // The empty text blanks the hint left by the previous field.
    default:
        return QString();
    }
}

void frmDFEntete::fieldEntered(HeaderField f)
{
    if (!loaded_ || filling_)
        return;
    guard(" (SGF)", [&] {
        focused_ = f;
        header_->enterField(f);
        // hidden_ can be reached with Tab while the code has the focus, which lets hiddenFocused
        // ask the header where to go; from the other fields Tab skips it.
        hidden_->setFocusPolicy(f == HeaderField::Code ? Qt::TabFocus : Qt::NoFocus);
        AfficheEtat(statusText(f));
    });
}

void frmDFEntete::fieldLeft(HeaderField f)
{
    if (!loaded_ || unloading_ || filling_)
        return;
    QWidget* to = QApplication::focusWidget();
    // Focus gone to nothing, to another window or to Bouton[0] does not count as leaving the
    // field, so no check runs.
    if (!to || to->window() != this || to == Bouton[0])
        return;
    if (header_->exists() && (to == PrecSuiv[0] || to == PrecSuiv[1]))
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* sais = field(f);
        // On an entry error the field gets its earlier value back and the header is not told of
        // the leave.
        if (ErreurSaisie()) {
            sais->SetText(sais->ValeurGotFocus());
            AfficheErreurSaisie(sais);
            return;
        }
        // Kept now because the last step depends on the key that left this field, and the focus
        // may move again before then.
        const int leavingKey = KeyLostFocus();
        const bool left = header_->leaveField(f);
        if (header_->unloadRequested())
            return;
        showAll();
        // Taken after showAll so that the focus moves below meet fields already enabled or
        // disabled for the new state.
        const HeaderField next = header_->takeFocus();
        if (f == HeaderField::Code && left)
            showLoaded();
        // A refused leave sends the focus to the field the header names, or back to this one when
        // it names none.
        if (!left) {
            if (QWidget* back = next == HeaderField::None ? sais : field(next))
                DonneFocus(back);
            return;
        }
        // Opening the body takes precedence over any focus request.
        if (header_->takeOpenBody()) {
            valider();
            return;
        }
        if (next != HeaderField::None && next != HeaderField::Hidden)
            DonneFocus(field(next));
        // Return in InfoSuite acts as F2 would.
        if (f == HeaderField::InfoSuite && leavingKey == ctl::VkReturn) {
            int f2 = ctl::VkF2;
            GereToucheFeuille(this, f2, 0);
        }
    });
}

void frmDFEntete::showLoaded()
{
    const QString reason = header_->mesDisabled();
    // "NoFocus" is filtered out and does not reach the status line.
    if (!reason.isEmpty() && reason != QLatin1String("NoFocus"))
        AfficheEtat(reason);
}

void frmDFEntete::syncFocus()
{
    // A field focused by the window's activation was never entered.
    const HeaderField f = fields_.key(qobject_cast<ctl::StdSais*>(focusWidget()), HeaderField::None);
    // Anything that is not a known StdSais yields None here, and a field already announced is not
    // entered a second time.
    if (f == HeaderField::None || f == focused_)
        return;
    focused_ = f;
    header_->enterField(f);
    hidden_->setFocusPolicy(f == HeaderField::Code ? Qt::TabFocus : Qt::NoFocus);
    AfficheEtat(statusText(f));
}

void frmDFEntete::hiddenFocused()
{
    if (!loaded_)
        return;
    guard(" (SGF)", [&] {
        // Taken out of the Tab order before the focus moves on, so that Tab does not come back
        // here.
        hidden_->setFocusPolicy(Qt::NoFocus);
        const HeaderField next = header_->hiddenFieldFocused();
        if (next != HeaderField::None && field(next))
            DonneFocus(field(next));
    });
}

// Expects Code or CodeClient: any other field would be given a free client code. An empty result
// leaves the field as it is.
void frmDFEntete::firstFreeCode(HeaderField f)
{
    ctl::StdSais* sais = field(f);
    if (!sais->isEnabled() || !header_->fieldsEnabled())
        return;
    const QString code = f == HeaderField::Code ? header_->codeLibre() : header_->codeClientLibre();
    if (!code.isEmpty())
        sais->SetText(code);
}

void frmDFEntete::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    // Accepted even before loading is done, so the key does not travel on to a parent widget.
    e->accept();
    if (!loaded_)
        return;
    guard(" (FKD)", [&] {
        QWidget* current = focusWidget();
        const HeaderField f = current == sujet_ ? HeaderField::Sujet
                                                : fields_.key(qobject_cast<ctl::StdSais*>(current), HeaderField::None);
        // Shift F4 is taken here for the client code alone; on other fields it falls through to
        // the general key handling.
        if (key == kF4 && (shift == 0 || (shift == kShift && f == HeaderField::CodeClient))) {
            if (f != HeaderField::None)
                search(f, shift == kShift);
        } else if (key == kF11 && shift == 0) {
            if (f == HeaderField::Code || f == HeaderField::CodeClient)
                firstFreeCode(f);
        } else if (key == ctl::VkF2 && shift == kCtrl) {
            validateOnly();
        } else {
            handleRecordFormKey(this, key, shift, [this] { openNote(); });
        }
    });
}

bool frmDFEntete::eventFilter(QObject* watched, QEvent* e)
{
    // hidden_ and sujet_ are left out because they have their own branches below.
    if (e->type() == QEvent::FocusIn && loaded_ && watched == focusWidget() && watched != hidden_
        && watched != sujet_) {
        syncFocus();
    }
    if (watched == hidden_ && e->type() == QEvent::FocusIn) {
        hiddenFocused();
    } else if (watched == sujet_ && e->type() == QEvent::FocusIn) {
        fieldEntered(HeaderField::Sujet);
    } else if (watched == sujet_ && e->type() == QEvent::KeyPress) {
        // Enter on the keypad carries KeypadModifier, which is masked off so that both Enter keys
        // behave alike. With another modifier the key goes on to the editor.
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter moves on; the description takes no line breaks typed.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
