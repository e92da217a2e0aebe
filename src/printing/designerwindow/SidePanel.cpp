/*
 * Gives a floating panel its frame, title bar and dragging, while derived panels add their content
 * under the title through body(). The panel filters the title's mouse events: a press records the
 * grab point, moves shift only a rubber band, and the release moves the panel. Both toggle and the
 * drag place it through heldInWindow, which keeps it inside the parent as far as its size allows.
 */
#include "printing/designerwindow/SidePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

SidePanel::SidePanel(const QString& objectName, const QString& title, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    titleBar = new QLabel(title);
    titleBar->setObjectName(objectName + QStringLiteral("Titre"));
    titleBar->setAutoFillBackground(true);
    titleBar->setBackgroundRole(QPalette::Highlight);
    titleBar->setForegroundRole(QPalette::HighlightedText);
    titleBar->setCursor(Qt::SizeAllCursor);
    titleBar->installEventFilter(this);
    closeButton = new QToolButton;
    closeButton->setObjectName(objectName + QStringLiteral("Fermer"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAutoRaise(true);
    connect(closeButton, &QToolButton::clicked, this, &SidePanel::closeClicked);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(titleBar, 1);
    head->addWidget(closeButton);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(3, 3, 3, 3);
    body_->addLayout(head);
    // Hidden explicitly, so that showing the parent does not bring the panel up with it.
    hide();
}

void SidePanel::toggle()
{
    if (isVisible()) {
        hide();
        return;
    }
    // The size must be settled first, since heldInWindow works from size().
    adjustSize();
    move(heldInWindow(pos()).topLeft());
    show();
    raise();
}

QRect SidePanel::heldInWindow(QPoint topLeft) const
{
    const QRect window = parentWidget() ? parentWidget()->rect() : QRect(QPoint(0, 0), size());
    QRect r(topLeft, size());
    // QRect::right() is left + width - 1, hence the + 1: in a window 800 wide, a panel 200 wide
    // keeps its left within 0 to 600. For a panel wider than the window the upper bound would fall
    // below the lower, which std::clamp does not allow; the max then pins it to the left edge.
    r.moveLeft(std::clamp(r.left(), window.left(), std::max(window.left(), window.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), window.top(), std::max(window.top(), window.bottom() - r.height() + 1)));
    return r;
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != titleBar)
        return QFrame::eventFilter(watched, event);
    // The cast holds for the mouse events only, so the default case must not use `mouse`.
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        raise();
        // Kept in panel coordinates, so that pointer minus grab_ is the new top left corner:
        // grabbed at (30, 8), with the pointer at (230, 108) in the parent, the panel goes to
        // (200, 100).
        grab_ = mapFromGlobal(mouse->globalPosition().toPoint());
        if (!focusRect_ && parentWidget())
            focusRect_ = new QRubberBand(QRubberBand::Rectangle, parentWidget());
        return true;
    case QEvent::MouseMove:
        // A negative grab_ means that no drag is under way.
        if (grab_.x() < 0 || !focusRect_)
            break;
        focusRect_->setGeometry(
            heldInWindow(parentWidget()->mapFromGlobal(mouse->globalPosition().toPoint()) - grab_));
        focusRect_->show();
        focusRect_->raise();
        return true;
    case QEvent::MouseButtonRelease:
        if (grab_.x() < 0 || mouse->button() != Qt::LeftButton)
            break;
        if (parentWidget())
            move(heldInWindow(parentWidget()->mapFromGlobal(mouse->globalPosition().toPoint()) - grab_).topLeft());
        grab_ = QPoint(-1, -1);
        if (focusRect_)
            focusRect_->hide();
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
