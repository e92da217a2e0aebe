/*
 * Keeps multi-line text with plain line feeds inside the document and CR LF ends for its callers.
 * Ordinary keys, clicks and focus changes go through the base editor first and are signalled
 * afterwards, so a listener reads the caret where it has landed. The text held since focus came in
 * is compared when focus goes out, and a change is signalled before the departure itself.
 */
#include "estimate_tools/surveywindow/SurveyZone.h"

#include "estimate_tools/surveyentry/EntryAids.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

SurveyZone::SurveyZone(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
}

int SurveyZone::caretLine() const
{
    return textCursor().blockNumber();
}

int SurveyZone::lastLineIndex() const
{
    return document()->blockCount() - 1;
}

int SurveyZone::firstVisibleLine() const
{
    return firstVisibleBlock().blockNumber();
}

int SurveyZone::lineHeight() const
{
    const QTextBlock first = firstVisibleBlock();
    const int h = first.isValid() ? int(blockBoundingRect(first).height()) : 0;
    // The fallback keeps a usable row pitch when no block is visible or the block measures zero.
    return h > 0 ? h : fontMetrics().lineSpacing();
}

int SurveyZone::firstLineTop() const
{
    const QTextBlock first = firstVisibleBlock();
    const int top = first.isValid() ? int(blockBoundingGeometry(first).translated(contentOffset()).top()) : 0;
    // The block's top is relative to the viewport, so the viewport's own offset in the zone is
    // added.
    return viewport()->geometry().top() + top;
}

QString SurveyZone::zoneText() const
{
    return toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

void SurveyZone::setZoneText(const QString& text)
{
    QString plain = text;
    // CR LF must go first: replacing lone CRs first would turn "a\r\nb" into two line ends with an
    // empty line between.
    plain.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
}

void SurveyZone::selectNextUnknown()
{
    const int at = surveyentry::nextUnknown(toPlainText(), textCursor().position());
    if (at < 0)
        return;
    QTextCursor c = textCursor();
    // Anchor before the mark, caret after it: the next key typed replaces the "?".
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void SurveyZone::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        selectNextUnknown();
        e->accept();
        return;
    }
    if (e->text() == QLatin1String("*") && !isReadOnly()) {
        // The position the star would take: the start of a selection.
        const int caret = textCursor().selectionStart();
        if (surveyentry::starBecomesTimes(toPlainText(), caret)) {
            insertPlainText(QStringLiteral("×"));
            e->accept();
            emit caretMayHaveMoved();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
    emit caretMayHaveMoved();
}

void SurveyZone::keyReleaseEvent(QKeyEvent* e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    emit caretMayHaveMoved();
}

void SurveyZone::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    emit caretMayHaveMoved();
}

void SurveyZone::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    textOnEntry_ = toPlainText();
    emit entered();
}

void SurveyZone::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (toPlainText() != textOnEntry_)
        emit leftChanged();
    emit left();
}
