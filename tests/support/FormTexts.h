#pragma once

#include "platform/ctl/StdBout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

// Renders a form offscreen at the default font and at 125 % and 150 % of it
// (as a desktop scaled that way gives the text), lists every caption its
// widget cuts and every text widget lying over another, and saves a
// screenshot of each rendering beside the test binary.
namespace formtexts {

inline QString plain(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    return t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

inline int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

inline QString describe(const QWidget* w, const QString& text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text).arg(needed).arg(room);
}

// The caption of one widget against its own geometry; empty when it fits.
inline QString cutText(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto* b = qobject_cast<ctl::StdBout*>(w)) {
        const QString caption = plain(b->text());
        const int need = fm.horizontalAdvance(caption);
        if (need > b->captionRect().width())
            return describe(w, caption, need, b->captionRect().width());
        if (!b->keyLabel().isEmpty() && b->keyLabelRect().left() < 0)
            return describe(w, b->keyLabel(), QFontMetrics(b->keyLabelFont()).horizontalAdvance(b->keyLabel()), b->width());
        return {};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
            return {};
        const QString text = label->buddy() ? plain(label->text()) : label->text();
        const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        const int need = widestLine(fm, text);
        return need > room ? describe(w, text, need, room) : QString();
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        const int need = fm.horizontalAdvance(plain(box->text()));
        return need > room ? describe(w, plain(box->text()), need, room) : QString();
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const int room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const int need = fm.horizontalAdvance(plain(b->text()));
        return need > room ? describe(w, plain(b->text()), need, room) : QString();
    }
    if (auto* t = qobject_cast<QToolButton*>(w)) {
        if (t->text().isEmpty() || (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()))
            return {};
        const int need = fm.horizontalAdvance(plain(t->text())) + 4;
        return need > t->width() ? describe(w, plain(t->text()), need, t->width()) : QString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        for (int i = 0; i < combo->count(); ++i) {
            const int need = fm.horizontalAdvance(combo->itemText(i));
            if (need > room)
                return describe(w, combo->itemText(i), need, room);
        }
    }
    return {};
}

inline bool showsText(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLineEdit*>(w);
}

// Every caption cut, and every pair of text widgets of one parent that
// overlap; a window of fixed width must also leave its title room beside
// the title bar's buttons.
inline QStringList problems(QWidget* form)
{
    QStringList found;
    QList<QWidget*> shown;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || w->width() <= 0 || !showsText(w))
            continue;
        if (const QString cut = cutText(w); !cut.isEmpty())
            found << cut;
        shown << w;
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->parentWidget() == shown[j]->parentWidget() && shown[i]->geometry().intersects(shown[j]->geometry()))
                found << QStringLiteral("%1 lies over %2").arg(shown[i]->objectName(), shown[j]->objectName());
    if (form->isWindow() && form->minimumWidth() == form->maximumWidth()) {
        QFont bold = form->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // Icon, minimise, maximise and close, as most window managers draw them.
        const int need = fm.horizontalAdvance(form->windowTitle()) + 4 * (fm.height() + 8) + 16;
        if (need > form->width())
            found << describe(form, form->windowTitle(), need, form->width());
    }
    return found;
}

// Builds the form with `make` at each scale of the application font, shows
// it, checks it and saves "<name>-<percent>.png"; `prepare` runs once the
// form is shown (a month to show, a row to select).
inline QStringList renderAndCheck(const QString& name, const std::function<QWidget*()>& make,
                                  const std::function<void(QWidget*)>& prepare = {}, QList<int> percents = {100, 125, 150})
{
    const QFont base = QApplication::font();
    QStringList found;
    for (int percent : percents) {
        QFont scaled = base;
        scaled.setPointSizeF(base.pointSizeF() * percent / 100.0);
        QApplication::setFont(scaled);
        // Deleted, not closed: closing a form runs its exit rules.
        QPointer<QWidget> form(make());
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            found << name + QStringLiteral(": not shown");
        if (prepare)
            prepare(form);
        QCoreApplication::processEvents();
        // A timer of the form (a list's count) may have changed a text during
        // that pass: its layout must catch up before sizes are read.
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QString& p : problems(form))
            found << QStringLiteral("%1 at %2 %: %3").arg(name).arg(percent).arg(p);
        form->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/%1-%2.png").arg(name).arg(percent));
        delete form.data();
    }
    QApplication::setFont(base);
    return found;
}

} // namespace formtexts
