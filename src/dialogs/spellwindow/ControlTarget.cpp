/*
 * Gives the checker one way to read, write and select in several kinds of text widget, found by
 * casting at run time. The control is held through a QPointer, so once it is deleted the casts
 * give null and writing or selecting does nothing.
 */
#include "dialogs/spellwindow/ControlTarget.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ctl/StdSais.h"

namespace spelling {

int ControlTarget::kindOf(QWidget* control)
{
    // Tested first, so that an StdSais counts as an entry field even if it also matches one of the
    // Qt classes below.
    if (qobject_cast<ctl::StdSais*>(control))
        return kEntryField;
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control))
        return kTextBox;
    return -1;
}

QString ControlTarget::textOf(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        return rich->toPlainText();
    return {};
}

void ControlTarget::setText(const QString& text)
{
    if (auto* sais = qobject_cast<ctl::StdSais*>(control_.data()))
        sais->SetText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control_.data()))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control_.data()))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control_.data()))
        rich->setPlainText(text);
}

void ControlTarget::select(int start, int length)
{
    if (auto* line = qobject_cast<QLineEdit*>(control_.data())) {
        line->setSelection(start, length);
        return;
    }
    // textCursor() returns a copy, so moving it changes nothing on screen until it is given back
    // with setTextCursor.
    QTextCursor cursor;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control_.data()))
        cursor = plain->textCursor();
    else if (auto* rich = qobject_cast<QTextEdit*>(control_.data()))
        cursor = rich->textCursor();
    else
        return;
    cursor.setPosition(start);
    // KeepAnchor leaves the anchor at the start: start 5 and length 3 select from position 5 to 8.
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control_.data()))
        plain->setTextCursor(cursor);
    else if (auto* rich = qobject_cast<QTextEdit*>(control_.data()))
        rich->setTextCursor(cursor);
}

} // namespace spelling
