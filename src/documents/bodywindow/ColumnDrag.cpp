/*
 * Turns a left press, moves and a release on the title labels into a column move or a border
 * resize. press() picks the mode and puts the event filter on the whole application, so that Esc
 * is seen wherever the focus is, and cancel() takes it off again. Until the release only the
 * floating label moves; the layout itself changes in release(), so a cancelled drag has nothing to
 * undo.
 */
#include "documents/bodywindow/ColumnDrag.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheEtat.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/ColumnEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

using namespace body;

ColumnDrag::ColumnDrag(frmDFCorps& corps) : QObject(&corps), corps_(corps)
{
    // Titre is indexed by column number, from 1, so entry 0 is skipped. Mouse tracking brings the
    // moves made without a button, which change the cursor near a border.
    for (std::size_t n = 1; n < corps_.Titre.size(); ++n) {
        corps_.Titre[n]->installEventFilter(this);
        corps_.Titre[n]->setMouseTracking(true);
    }
}

bool ColumnDrag::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && dragging()) {
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            cancel();
        return true; // no key reaches the window while a title is held
    }
    auto* title = qobject_cast<QLabel*>(watched);
    // During a drag the filter sees the events of every object in the application; those that are
    // not a column title's pass through untouched.
    if (!title || title == corps_.TitreDrag || title->parentWidget() != corps_.titleStrip())
        return QObject::eventFilter(watched, e);
    bool taken = false;
    const QString word = corps_.document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QStringLiteral(" (Sc_DCol)"), [&] { taken = titleEvent(title, e); });
    return taken;
}

int ColumnDrag::stripX(QLabel* title, QMouseEvent* e) const
{
    const int x = title->mapTo(corps_.titleStrip(), e->position().toPoint()).x();
    // With a strip 600 wide, a pointer at 750 gives 599 and one at -20 gives 0.
    return std::clamp(x, 0, corps_.titleStrip()->width() - 1);
}

bool ColumnDrag::titleEvent(QLabel* title, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || dragging())
            return false;
        press(title, stripX(title, m));
        // press() can decline, for a refused cell or a column not displayed; the event is then
        // left to the label.
        return dragging();
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (dragging()) {
            follow(stripX(title, m));
            return true;
        }
        // Measured within the title here, not along the strip: on a title 100 wide, 0 to 3 and 96
        // to 99 are the border zones.
        const int x = m->position().toPoint().x();
        const bool border = x >= title->width() - kBorderZone || x < kBorderZone;
        title->setCursor(border ? Qt::SplitHCursor : Qt::ArrowCursor);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !dragging())
            return false;
        release(stripX(title, m));
        return true;
    }
    default:
        return false;
    }
}

void ColumnDrag::press(QLabel* title, int x)
{
    if (windowHooks().validateCell && !windowHooks().validateCell(&corps_))
        return;
    const auto& columns = corps_.columnLayout().columns;
    const int numero = title->property("Index").toInt();
    const auto at = std::find_if(columns.begin(), columns.end(), [numero](const DisplayedColumn& c) { return c.numero == numero; });
    if (at == columns.end())
        return;
    const int position = int(at - columns.begin());
    const int left = title->geometry().left();
    const int right = title->geometry().right();
    QLabel* drag = corps_.TitreDrag;
    // right() is the last pixel inside the title, so the border is at right + 1. For a title from
    // 100 to 199, a press at 197 takes the border at 200 with grab_ = -3; one at 102 takes the
    // border at 100, which belongs to the column before, with grab_ = 2. The outer edges of the
    // first and last columns have no neighbour and start a move.
    if (x >= right + 1 - kBorderZone && position + 1 < int(columns.size())) {
        mode_ = Mode::Resize;
        position_ = position;
        grab_ = x - (right + 1);
    } else if (x < left + kBorderZone && position > 0) {
        mode_ = Mode::Resize;
        position_ = position - 1;
        grab_ = x - left;
    } else {
        mode_ = Mode::Move;
        position_ = position;
        grab_ = x - left;
        drag->setText(title->text());
        drag->setGeometry(title->geometry());
    }
    if (mode_ == Mode::Resize) {
        drag->setText(QString());
        drag->setGeometry(x - grab_ - 1, 0, 2, corps_.titleStrip()->height());
    }
    drag->raise();
    drag->show();
    qApp->installEventFilter(this);
}

void ColumnDrag::follow(int x)
{
    QLabel* drag = corps_.TitreDrag;
    const int strip = corps_.titleStrip()->width();
    // The inner max keeps the upper bound from falling below 0 when the title is wider than the
    // strip, which std::clamp does not allow.
    if (mode_ == Mode::Move)
        drag->move(std::clamp(x - grab_, 0, std::max(0, strip - drag->width())), 0);
    else
        drag->move(std::clamp(x - grab_ - 1, 0, strip - drag->width()), 0);
}

int ColumnDrag::positionAt(int x) const
{
    // The first title whose right edge lies beyond x wins: with widths 100, 50 and 80 from 0, x =
    // 120 gives position 1 and x = 400 gives 2.
    const auto& columns = corps_.columnLayout().columns;
    for (int p = 0; p < int(columns.size()); ++p) {
        const QLabel* t = corps_.Titre[size_t(columns[size_t(p)].numero)];
        if (x < t->geometry().left() + t->width())
            return p;
    }
    return int(columns.size()) - 1;
}

void ColumnDrag::release(int x)
{
    // Copied first, because cancel() resets the mode.
    const Mode mode = mode_;
    const int position = position_;
    const int grab = grab_;
    cancel();
    ColumnLayout& layout = corps_.columnLayout();
    bool changed = false;
    if (mode == Mode::Move) {
        const QLabel* title = corps_.Titre[size_t(layout.columns[size_t(position)].numero)];
        AfficheEtat(QStringLiteral("Déplacement de la colonne '") + title->text() + QStringLiteral("' en cours ..."));
        changed = moveColumn(layout, position, positionAt(x));
    } else {
        const QLabel* left = corps_.Titre[size_t(layout.columns[size_t(position)].numero)];
        // The border's new place less the left edge is the new width: left edge 100, grab -3,
        // released at 237, gives 140.
        changed = resizeBorder(layout, position, x - grab - left->geometry().left());
    }
    if (changed) {
        refitWidths(layout, corps_.gridWidth());
        corps_.applyColumnLayout();
    } else {
        // A move has written its own status text, which must not stay when nothing changed.
        corps_.showStatus();
    }
}

void ColumnDrag::cancel()
{
    qApp->removeEventFilter(this);
    mode_ = Mode::None;
    corps_.TitreDrag->hide();
}
