/*
 * Runs a formatted line edit: configure applies the current format to the widget, the key handlers
 * filter or convert what is typed, and validateEntry checks and rewrites the text when the focus
 * leaves. A choice field keeps its letter in m_choiceValue while the widget displays a caption, so
 * values go through Text and SetText rather than the widget's own text. Keys that move the focus
 * leave their code in m_leavingKey, which focusOutEvent publishes before the check and lostFocus.
 * With movement requests on, those keys emit movementRequested instead.
 */
#include "platform/ctl/StdSais.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include "platform/ctl/LibraryState.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/Regional.h"

using namespace entry;

namespace ctl {

namespace {
// Picks out the focus changes caused by a window or popup, which do not by themselves count as
// entering or leaving the field.
bool windowLevel(Qt::FocusReason r)
{
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

// Decoding the picture for each of the many fields of a form is most of the
// form's opening; the style keeps the one icon for as long as it lives.
QIcon searchIcon(QStyle* style)
{
    // The icon is kept as a dynamic property of the style object, so a different style builds its
    // own.
    static const char* const kKey = "_stdSaisSearchIcon";
    const QVariant kept = style->property(kKey);
    if (kept.isValid())
        return kept.value<QIcon>();
    const QIcon icon = style->standardIcon(QStyle::SP_FileDialogContentsView);
    style->setProperty(kKey, QVariant::fromValue(icon));
    return icon;
}
} // namespace

StdSais::StdSais(QWidget* parent) : QLineEdit(parent)
{
    // The action must exist before configure runs, which sets its visibility every time.
    m_searchAction = addAction(searchIcon(style()), QLineEdit::TrailingPosition);
    connect(m_searchAction, &QAction::triggered, this, &StdSais::searchRequested);
    configure();
}

void StdSais::setEntryFormat(const QString& longFormat)
{
    m_format = parseLongFormat(longFormat);
    // Null, as opposed to empty, tells setTypeChamp that the format came from a long one.
    m_rawShort = QString();
    configure();
}

QString StdSais::Format() const { return shortFormat(m_format); }

void StdSais::setFormat(const QString& format)
{
    applyShortFormat(m_format, format, m_format.type);
    // A null argument is stored as an empty string, because null would make setTypeChamp believe a
    // long format was given.
    m_rawShort = format.isNull() ? QStringLiteral("") : format;
    configure();
}

void StdSais::setTypeChamp(int type)
{
    if (m_rawShort.isNull()) {
        // A long format already said everything; only the kind changes.
        m_format.type = type;
        if (type == TypeAccount) {
            m_format.length = 9;
            m_format.letters = LetterCase::Upper;
        }
    } else {
        // The kept short text is applied again under the new type; setFormat in turn uses the type
        // already set, so the two calls may come in either order.
        applyShortFormat(m_format, m_rawShort, type);
    }
    configure();
}

void StdSais::configure()
{
    const EntryFormat& f = m_format;
    m_searchAction->setVisible(f.search);
    setEchoMode(f.letters == LetterCase::Hidden ? QLineEdit::Password : QLineEdit::Normal);
    setAlignment(f.type == TypeNumber && !f.leftAligned ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    // This is QLineEdit's own default limit. Choice fields keep it, so that a caption longer than
    // its letter is not cut.
    int max = 32767;
    if (f.type == TypeAccount)
        max = 9;
    else if (f.type == TypeText && f.length > 0)
        max = f.length;
    setMaxLength(max);
    // The captions may have changed with the format, so the current letter is shown again.
    if (f.type == TypeChoice)
        showChoice();
}

QString StdSais::Text() const { return m_format.type == TypeChoice ? m_choiceValue : text(); }

void StdSais::SetText(const QString& value)
{
    if (m_format.type == TypeChoice) {
        // Letters are compared trimmed and in upper case; a value that matches no choice is still
        // kept.
        m_choiceValue = value.trimmed().toUpper();
        showChoice();
        return;
    }
    setText(value);
    // A value longer than the field shows its beginning, not its end.
    if (!hasFocus())
        setCursorPosition(0);
}

void StdSais::showChoice()
{
    // Without a matching caption the raw value is shown; if several captions share the letter, the
    // last one is.
    QString shown = m_choiceValue;
    for (const QString& c : m_format.choices)
        if (choiceLetter(c) == m_choiceValue)
            shown = choiceDisplay(c);
    setText(shown);
    // Read from its start, as every other value shown.
    setCursorPosition(0);
}

double StdSais::valeur() const
{
    // An entry that fails its check reads as 0, the same as an entered zero.
    const EntryCheck c = checkEntry(m_format, Text());
    return c.ok ? c.number : 0.0;
}

void StdSais::GetMessageErreur(QString& texte) const { texte = m_error; }

void StdSais::SetFocus()
{
    // In an inactive window the focus arrives later, with the window's activation; this flag makes
    // focusInEvent treat that event as a real entry.
    m_enterOnActivation = !isActiveWindow();
    setFocus(Qt::OtherFocusReason);
}

// A valid entry is replaced by its checked form and becomes the last valid value. A refused one
// leaves the text and the last valid value alone and stores only the error.
bool StdSais::validateEntry()
{
    const EntryCheck c = checkEntry(m_format, Text());
    if (c.ok) {
        m_error.clear();
        m_lastValid = c.text;
        if (m_format.type == TypeDate && m_format.dateKind == DateKind::DayMonthYear) {
            // The shown text keeps two digits of the year; the date keeps four.
            // A text left as it was shown keeps the date it stands for.
            if (m_typedDateText.isEmpty() || Text() != m_typedDateText || !m_typedDate.isValid()) {
                const auto typed = readDayFirstDate(Text());
                m_typedDate = typed ? *typed : QDate();
            }
            // Typing 05/03/1925 keeps that date beside the shortened 05/03/25; a second check
            // finds the same text, does not read it again, and the year stays 1925.
            m_typedDateText = c.text;
        }
        // Skipped when nothing changed, as setText would also clear the undo history.
        if (c.text != Text())
            SetText(c.text);
    } else {
        m_error = c.error;
    }
    setEntryError(c.ok ? 0 : 1);
    return c.ok;
}

void StdSais::setValeur(double value)
{
    SetText(numberText(value, m_format.effectiveDecimals(), m_format.blankZero));
}

QDate StdSais::dateValue() const
{
    const QString t = Text();
    // The kept date counts only while the text is the one stored with it; once edited, the text is
    // read afresh.
    if (!m_typedDateText.isEmpty() && t == m_typedDateText && m_typedDate.isValid())
        return m_typedDate;
    const auto d = readDayFirstDate(t);
    return d ? *d : QDate();
}

QVariant StdSais::dateVariant() const
{
    const QDate d = dateValue();
    return d.isValid() ? QVariant(d) : QVariant();
}

void StdSais::setDateValue(const QDate& date)
{
    if (!date.isValid()) {
        // Emptying the text is enough: it no longer matches m_typedDateText, so dateValue ignores
        // the kept date.
        SetText(QString());
        return;
    }
    const QString full = date.toString(QStringLiteral("dd/MM/yyyy"));
    // The check turns the four-digit year into the field's own form; if it refuses, the full text
    // is shown.
    const EntryCheck c = checkEntry(m_format, full);
    SetText(c.ok ? c.text : full);
    m_typedDate = date;
    // Read back from the field rather than taken from c.text, so that dateValue compares with what
    // the field really holds.
    m_typedDateText = Text();
}

bool StdSais::Date(int& jour, int& mois, int& annee) const
{
    const QDate d = dateValue();
    jour = d.isValid() ? d.day() : 0;
    mois = d.isValid() ? d.month() : 0;
    annee = d.isValid() ? d.year() : 0;
    return d.isValid();
}

void StdSais::avantDeplacement()
{
    // Drops the key and error of the cell being left, so that they do not carry over to the next
    // one.
    m_leavingKey = 0;
    m_error.clear();
}

void StdSais::apresPlacement()
{
    // Does for a cell what focusInEvent does for a field: it takes the value on entry, then places
    // the selection or the caret.
    m_valueOnFocus = Text();
    if (m_format.selectOnFocus)
        selectAll();
    else
        end(false);
}

bool StdSais::gridKey(QKeyEvent* e)
{
    // The keypad flag is ignored so that keypad Enter counts as plain Enter. A code of 0, as for
    // Shift+Down, leaves the key to the caller.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    int code = 0;
    switch (e->key()) {
    case Qt::Key_Tab: code = mods == Qt::NoModifier ? -1 : (mods == Qt::ShiftModifier ? -2 : 0); break;
    // Qt reports Shift+Tab as Key_Backtab, so the modifiers need no test here.
    case Qt::Key_Backtab: code = -2; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: code = mods == Qt::NoModifier ? -1 : 0; break;
    case Qt::Key_Up: code = mods == Qt::NoModifier ? -3 : 0; break;
    case Qt::Key_Down: code = mods == Qt::NoModifier ? -4 : 0; break;
    case Qt::Key_PageUp: code = mods == Qt::NoModifier ? -5 : 0; break;
    case Qt::Key_PageDown: code = mods == Qt::NoModifier ? -6 : 0; break;
    default: break;
    }
    if (code == 0)
        return false;
    emit movementRequested(code);
    return true;
}

bool StdSais::event(QEvent* e)
{
    // Its window hidden, the field is entered afresh when it shows again.
    if (e->type() == QEvent::Hide)
        m_entered = false;
    // Tab is consumed by the focus chain before keyPressEvent sees it.
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (m_moves && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab))
            return gridKey(static_cast<QKeyEvent*>(e));
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            m_leavingKey = 9;
    }
    return QLineEdit::event(e);
}

bool StdSais::moveKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Noted before the move, because focusOutEvent reads it inside focusNextChild.
        m_leavingKey = VkReturn;
        focusNextChild();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!arrowMovesOn())
            return false;
        m_leavingKey = e->key() == Qt::Key_Up ? 38 : 40;
        if (e->key() == Qt::Key_Up)
            focusPreviousChild();
        else
            focusNextChild();
        return true;
    default:
        return false;
    }
}

// True means the key is used up, even when it changed nothing, as with a letter no caption has.
bool StdSais::choiceKey(QKeyEvent* e)
{
    const QStringList& choices = m_format.choices;
    if (e->key() == Qt::Key_Space && !choices.isEmpty()) {
        // With no match, -1 makes Space pick item 0; from the last of three, (2 + 1) % 3 wraps
        // back to 0.
        int at = -1;
        for (int i = 0; i < choices.size(); ++i)
            if (choiceLetter(choices[i]) == m_choiceValue)
                at = i;
        m_choiceValue = choiceLetter(choices[(at + 1) % choices.size()]);
        showChoice();
        return true;
    }
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
        // A mandatory choice is not cleared, yet the key is still consumed.
        if (!m_format.mandatory) {
            m_choiceValue.clear();
            showChoice();
        }
        return true;
    }
    const QString typed = e->text().toUpper();
    if (typed.size() == 1 && typed.at(0).isPrint()) {
        for (const QString& c : choices)
            if (choiceLetter(c) == typed) {
                m_choiceValue = typed;
                showChoice();
                break;
            }
        return true;
    }
    // Editing keys have no meaning on a choice.
    return e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Escape
           && !(e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F35);
}

void StdSais::keyPressEvent(QKeyEvent* e)
{
    ++m_keysPressed;
    // Grid requests come first, or moveKey would take plain Enter and the arrows as focus changes.
    if (m_moves && gridKey(e))
        return;
    if (moveKey(e))
        return;
    if (m_format.type == TypeChoice) {
        if (!choiceKey(e))
            QLineEdit::keyPressEvent(e);
        return;
    }
    const QString typed = e->text();
    // Editing keys and shortcuts skip the character filter. Text pasted with Ctrl+V passes this
    // way too and meets the format in validateEntry.
    const bool plainChar = typed.size() == 1 && typed.at(0).isPrint()
                           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!plainChar) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar c = convertCase(m_format, typed.at(0));
    // Point and comma both type the regional decimal sign: where that is a comma, the point gives
    // a comma.
    if (m_format.type == TypeNumber && (c == QLatin1Char('.') || c == QLatin1Char(',')))
        c = runtime::regional().decimal.at(0);
    if (m_format.type == TypeDate) {
        if (!c.isDigit() && !QStringLiteral("/.-:").contains(c))
            return;
    } else if (!acceptsCharacter(m_format, c) && !(m_format.type == TypeNumber && c == runtime::regional().decimal.at(0))) {
        QApplication::beep();
        return;
    }
    // A QKeyEvent's text cannot be changed, so a new event carries the converted character with
    // the same key and modifiers.
    if (c != typed.at(0)) {
        QKeyEvent converted(e->type(), e->key(), e->modifiers(), QString(c), e->isAutoRepeat(), e->count());
        QLineEdit::keyPressEvent(&converted);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void StdSais::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Activation counts as an entry only when SetFocus was called while the window was inactive.
    const bool entered = e->reason() == Qt::ActiveWindowFocusReason && m_enterOnActivation;
    if (windowLevel(e->reason()) && !entered) {
        // The field its window opens on is entered with the value it shows
        // then, not the one it had when built: left as it came, it is
        // unchanged. Back from a message, it keeps its value on entry.
        if (!m_entered && !m_holdFocus)
            m_valueOnFocus = Text();
        m_entered = true;
        return;
    }
    m_enterOnActivation = false;
    m_entered = true;
    if (m_holdFocus)
        m_holdFocus = false;
    else
        m_valueOnFocus = Text();
    // The text is selected on entry only when the format asks for it ("S"):
    // at once, as keys typed ahead come next; again once a click has placed
    // the caret, unless a key was typed meanwhile.
    if (m_format.selectOnFocus) {
        if (e->reason() != Qt::MouseFocusReason)
            selectAll();
        // The key count taken now is compared when the timer fires; passing this as context
        // cancels the call if the field is destroyed first.
        QTimer::singleShot(0, this, [this, keys = m_keysPressed] {
            if (m_keysPressed == keys)
                selectAll();
        });
    } else if (hasSelectedText()) {
        // QLineEdit selects its whole text when tabbed into; undoing that keeps the first key
        // typed from replacing the value.
        deselect();
        end(false);
    }
    emit gotFocus();
}

void StdSais::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A message or another window coming up is not leaving the field.
    if (windowLevel(e->reason()))
        return;
    m_entered = false;
    // The key is published and the check made before lostFocus, so its slots find both outcomes
    // already set.
    setKeyLostFocus(m_leavingKey);
    m_leavingKey = 0;
    validateEntry();
    emit lostFocus();
}

} // namespace ctl
