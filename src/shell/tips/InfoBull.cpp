/*
 * Draws the program's tooltip and decides when it appears and goes. Mouse moves bring a control to
 * Affiche, which compares the window under the pointer with the one remembered from the last tip,
 * measures the text and has tips::placeTip work out the rectangle. The timer comes through the
 * same method without a control, so it can hide a tip but not show one. Everything read from the
 * desktop goes through desktop_.
 */
#include "shell/tips/InfoBull.h"

#include "core/forms/FormTable.h"
#include "platform/ctl/StdBout.h"
#include "platform/win/Twips.h"
#include "shell/tips/TipPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The control library's buttons keep their tag themselves.
QString tagOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const ctl::StdBout*>(control))
        return button->Tag();
    return control->property("Tag").toString();
}

} // namespace

InfoBull::Desktop InfoBull::realDesktop()
{
    Desktop d;
    d.pointer = [] { return QCursor::pos(); };
    d.windowAt = [](const QPoint& p) { return QApplication::widgetAt(p); };
    d.activeWindow = [] { return QApplication::activeWindow(); };
    d.screenAt = [](const QPoint& p) {
        // A point outside every screen falls back to the primary one; with no screen at all the
        // rectangle is empty.
        QScreen* s = QGuiApplication::screenAt(p);
        if (!s)
            s = QGuiApplication::primaryScreen();
        return s ? s->geometry() : QRect();
    };
    return d;
}

InfoBull::InfoBull(Desktop desktop)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), desktop_(std::move(desktop))
{
    setObjectName(QStringLiteral("InfoBull"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    // Only the height set here lasts: placeTip keeps it and replaces the width with each text's.
    resize(10, fontMetrics().height() + 2);
    InfoMinuterie = new QTimer(this);
    InfoMinuterie->setInterval(500);
    connect(InfoMinuterie, &QTimer::timeout, this, [this] { Affiche(nullptr); });
    InfoMinuterie->start();
}

InfoBull& InfoBull::instance()
{
    // Never deleted, so its timer goes on ticking between tips.
    static InfoBull* tip = new InfoBull; // lives as long as the application's windows
    return *tip;
}

void InfoBull::clear()
{
    text_.clear();
    hide();
}

void InfoBull::setMenuhWnd(QWidget* window)
{
    menuWindow_ = window;
    if (!window) {
        clear();
        lastWindow_ = nullptr;
    }
}

bool InfoBull::requiredWindowActive() const
{
    // No active window means that none of this program's windows has the focus, so no tip may
    // start over another program.
    QWidget* active = desktop_.activeWindow();
    if (!active)
        return false;
    // menuWindow_ is a QPointer: once that window is destroyed it reads null and the main window's
    // rule applies again.
    if (menuWindow_)
        return active == menuWindow_.data();
    // The main window's own windows (lists, record forms) are top-level
    // windows here; while one of them is active the main window counts as
    // active, as its children would.
    QWidget* main = forms::mainWindow();
    for (QWidget* w = active; w; w = w->parentWidget())
        if (w == main)
            return true;
    return false;
}

void InfoBull::Affiche(QWidget* control, const QString& given)
{
    try {
        if (!requiredWindowActive())
            return;
        const QPoint pointer = desktop_.pointer();
        QWidget* under = desktop_.windowAt(pointer);
        // Repeated moves over one window stop here, which keeps the tip from being redrawn at each
        // of them. Two nulls compare equal too.
        if (under == lastWindow_.data())
            return;
        clear();
        if (off_)
            return;
        if (!control) {
            // Forgetting the window lets the same control show its tip again when the pointer
            // comes back.
            lastWindow_ = nullptr;
            return;
        }
        const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
        // The left and top edges count as outside: a control at x 100, 50 wide, takes 101 to 149.
        if (pointer.x() <= area.left() || pointer.x() >= area.left() + area.width() || pointer.y() <= area.top()
            || pointer.y() >= area.top() + area.height())
            return;
        const QString shown = given.isEmpty() ? tagOf(control) : given;
        if (shown.isEmpty())
            return;
        lastWindow_ = under;
        // The blanks are the tip's side margins; they must be in before the measuring, since
        // paintEvent draws this very string.
        text_ = QLatin1Char(' ') + shown + QStringLiteral("  ");
        const QSize size(fontMetrics().horizontalAdvance(text_), fontMetrics().height());
        setGeometry(tips::placeTip(pointer, size, desktop_.screenAt(pointer), geometry(), fixed_));
        show();
        ++draws_;
        update();
        // The fixed place serves one shown tip; the returns above leave it pending.
        fixed_ = false;
    } catch (...) {
        // A tip that cannot be shown is no tip: the window goes.
        clear();
    }
}

int InfoBull::textWidthTwips(const QString& text) const
{
    return win::pixelsToTwips(fontMetrics().horizontalAdvance(text));
}

int InfoBull::characterWidth() const { return textWidthTwips(QStringLiteral("0")); }

void InfoBull::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 0));
    // A one-pixel outline reaches one pixel past its rectangle, so right and bottom are pulled in
    // to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}
