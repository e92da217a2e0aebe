/*
 * Shows the body's tool icons and window buttons as labels whose pictures are cut from two strips,
 * and turns mouse events on them into callbacks. An event filter follows the press, so a click
 * counts only if the button is released on the same icon without leaving it. Hovering is handled
 * apart: a mouse move starts a timer, whose ticks raise the icon under the pointer and show its
 * tooltip until the pointer leaves the icons. Pressed, raised, latched and greyed states together
 * decide the picture.
 */
#include "documents/bodywindow/BodyIconBar.h"

#include "core/forms/Tooltips.h"
#include "documents/bodywindow/BodyIconStrip.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace body {

namespace {

// Puts both icon families in one number range: window icon 2 is 102, body icon 2 stays 2, and -1
// means none.
constexpr int kWindowOffset = 100;
constexpr int kTooltipTick = 500;

QLabel* iconLabel(const QString& name, int index, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setProperty("Index", index);
    l->setFixedSize(kIconPicture, kIconPicture);
    // Without tracking, moves arrive only while a button is down, and hovering would not start the
    // timer.
    l->setMouseTracking(true);
    return l;
}

} // namespace

BodyIconBar::BodyIconBar(QWidget* parent) : QFrame(parent), IconeClip(iconStrip()), IconeFormClip(windowIconStrip())
{
    setObjectName(QStringLiteral("PanIcone"));
    setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < kBodyIcons; ++i) {
        QLabel* l = iconLabel(QStringLiteral("Icone"), i, this);
        l->installEventFilter(this);
        // Stored before show(), which sets the picture through this array.
        Icone[size_t(i)] = l;
        row->addWidget(l);
        // Gaps between the groups: files, clipboard, insertions, tools.
        if (i == kIconRepaginate || i == kIconPaste || i == kIconSubtotal || i == kIconCalculator)
            row->addSpacing(6);
        show(i, kPictureNormal);
    }
    row->addStretch();
    for (int i = 0; i < kWindowIcons; ++i) {
        QLabel* l = iconLabel(QStringLiteral("IconeForm"), i, this);
        l->installEventFilter(this);
        IconeForm[size_t(i)] = l;
        row->addWidget(l);
        showWindowIcon(i, false);
    }
    InfoTimer = new QTimer(this);
    InfoTimer->setObjectName(QStringLiteral("InfoTimer"));
    InfoTimer->setInterval(kTooltipTick);
    connect(InfoTimer, &QTimer::timeout, this, [this] { tick(); });
    pointer = [] { return QCursor::pos(); };
}

void BodyIconBar::show(int index, int state)
{
    pictures_[size_t(index)] = state;
    // The strip holds four pictures per icon, so icon 3 in state 1 is picture 13.
    Icone[size_t(index)]->setPixmap(stripPicture(IconeClip, index * 4 + state));
}

// The picture an icon rests on: greyed, pressed while latched, or normal.
void BodyIconBar::rest(int index)
{
    const IconState& s = states_[size_t(index)];
    // Greyed takes precedence over latched.
    show(index, s.greyed ? kPictureGreyed : latched_[size_t(index)] ? kPicturePressed : kPictureNormal);
}

void BodyIconBar::showWindowIcon(int index, bool pressed)
{
    int picture = index == 0 ? kPictureMinimise : index == 2 ? kPictureClose : fullScreen_ ? kPictureRestore : kPictureMaximise;
    // Two pictures per button, the pressed one second.
    IconeForm[size_t(index)]->setPixmap(stripPicture(IconeFormClip, picture * 2 + (pressed ? 1 : 0)));
}

void BodyIconBar::setStates(const std::array<IconState, kBodyIcons>& states)
{
    for (int i = 0; i < kBodyIcons; ++i) {
        states_[size_t(i)] = states[size_t(i)];
        Icone[size_t(i)]->setVisible(states[size_t(i)].visible);
        // A pressed or raised icon keeps its picture for now, so that a refresh of the states does
        // not make it flicker under the pointer.
        if (pressed_ != i && raised_ != i)
            rest(i);
    }
}

void BodyIconBar::setLatched(int index, bool on)
{
    latched_[size_t(index)] = on;
    if (pressed_ != index)
        rest(index);
}

void BodyIconBar::setFullScreen(bool on)
{
    fullScreen_ = on;
    // Keeps the pressed look if the state changes while this button is held down.
    showWindowIcon(1, pressed_ == kWindowOffset + 1);
}

bool BodyIconBar::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The filter is installed on the icon labels alone, which makes the cast valid; the object
        // name tells the two families apart.
        mouse(static_cast<QLabel*>(watched), watched->objectName() == QLatin1String("IconeForm"), e);
        return true;
    default:
        return QFrame::eventFilter(watched, e);
    }
}

void BodyIconBar::mouse(QLabel* icon, bool window, QEvent* e)
{
    auto* m = static_cast<QMouseEvent*>(e);
    const int index = icon->property("Index").toInt();
    const int id = window ? kWindowOffset + index : index;
    // Qt keeps sending moves and the release to the label that was pressed, even when the pointer
    // is outside it, so the position has to be tested.
    const bool inside = icon->rect().contains(m->position().toPoint());
    // Placed before the greyed test so that greyed icons get tooltips too.
    if (e->type() == QEvent::MouseMove && !InfoTimer->isActive())
        InfoTimer->start();
    if (!window && greyed(index))
        return;
    const auto picture = [&](bool down) {
        if (window)
            showWindowIcon(index, down);
        else if (down)
            show(index, kPicturePressed);
        else
            rest(index);
    };
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (m->button() != Qt::LeftButton)
            return;
        pressed_ = id;
        picture(true);
        return;
    case QEvent::MouseMove:
        // Sliding off cancels the press for good: coming back does not press the icon again, and
        // the release is then ignored.
        if (pressed_ == id && !inside) {
            pressed_ = -1;
            picture(false);
        }
        return;
    default:
        if (m->button() != Qt::LeftButton || pressed_ != id)
            return;
        // The press is cleared and the picture restored before the callback runs, so it finds the
        // bar at rest and may change the icons' states.
        pressed_ = -1;
        picture(false);
        if (!inside)
            return;
        if (window && windowIconClicked)
            windowIconClicked(index);
        else if (!window && clicked)
            clicked(index);
        return;
    }
}

void BodyIconBar::tick()
{
    // While no window of the application is active, the tick changes nothing and the timer keeps
    // running.
    if (!QApplication::activeWindow())
        return;
    QWidget* under = QApplication::widgetAt(pointer());
    int index = -1;
    // Only body icons are looked for; over a window button the index stays -1, as it does outside
    // the bar.
    for (int i = 0; i < kBodyIcons; ++i)
        if (under == Icone[size_t(i)])
            index = i;
    if (raised_ != index && raised_ >= 0) {
        const int previous = raised_;
        raised_ = -1;
        if (pressed_ != previous)
            rest(previous);
    }
    if (index < 0) {
        // The next mouse move over an icon starts the timer again.
        InfoTimer->stop();
        forms::showTooltip(nullptr);
        return;
    }
    raised_ = index;
    // Pressed, greyed and latched icons keep their picture but still go on to their tooltip. An
    // icon released since the last tick is raised again here.
    if (pressed_ != index && !greyed(index) && !latched_[size_t(index)])
        show(index, kPictureRaised);
    const QString text = tooltip ? tooltip(index) : QString();
    if (text.isEmpty())
        forms::showTooltip(nullptr);
    else
        forms::showTooltip(Icone[size_t(index)], text);
}

} // namespace body
