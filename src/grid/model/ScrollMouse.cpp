// The mouse over a grid: resizing and moving columns, sorting by a title,
// choosing a cell.
#include "grid/model/Scroll.h"

#include "grid/model/GridEditor.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"

#include <algorithm>
#include <cstdlib>

namespace grid {

namespace {

constexpr int kLeftButton = 1;
constexpr int kShiftMask = 1;
// Distance accepted on either side of a title's right edge to take hold of it.
constexpr int kEdgeReach = 5;
constexpr int kMinWidth = 19;
// Horizontal travel needed before a press on a title becomes a column move instead of a sort.
constexpr int kDragStart = 10;

// MouseMove() sets the mode while no button is down, and the press and release act on it. During a
// drag, Deplace means the pointer is over the dragged column itself and DeplaceAutre that it is
// elsewhere.
enum Mode { Rien = 0, Titre = 101, Bord = 102, DeplaceAutre = 103, Deplace = 104 };

enum Pointer { Defaut = 0, Redimension = 102, TriCroissant = 105, TriDecroissant = 106, PointeurDeplace = 208 };

} // namespace

// Only the title row is searched, and the result serves for the lines below as well. Hidden
// columns are passed over, and 0 means no column.
int Scroll::columnAt(int x) const
{
    for (int i = 1; i <= NbCol(); ++i) {
        if (!colonne(i)->shownInGrid())
            continue;
        const QRect t = textRect(0, i);
        if (x >= t.left() && x <= t.right())
            return i;
    }
    return 0;
}

// Keeps the last line whose text starts at or above y. With a title of 20 and lines of 17 they
// start at 24 and 41, so y = 45 gives 2 and y = 22 gives 0. A point below the last line still
// gives that line.
int Scroll::lineAt(int y) const
{
    int screenLine = 0;
    for (int r = 1; r <= nbLigne_; ++r)
        if (editRect(r, std::max(1, firstShown())).top() + 2 <= y)
            screenLine = r;
    return screenLine;
}

void Scroll::MouseMove(int button, int shift, int x, int y, bool dansHeader)
{
    // A drag started from the title menu follows the mouse without a button.
    if (button == 0 && !dragging_) {
        const int titleHeight = dansHeader ? headerHeight_ : hauteurTitre_;
        if (dansHeader && y > headerHeight_) {
            curMode_ = Rien;
            return;
        }
        curMode_ = Rien;
        if (y >= 0 && y <= titleHeight) {
            // The loop stops before the last shown column, whose right edge is the grid's own and
            // cannot be dragged.
            for (int i = 1; i < numDernColAff_; ++i) {
                const Colonne* c = colonne(i);
                if (!c->shownInGrid())
                    continue;
                int next = i + 1;
                while (next <= numDernColAff_ && !colonne(next)->shownInGrid())
                    ++next;
                const int right = textRect(0, i).right();
                // The width goes from one neighbour to the other, so neither of them may be of
                // fixed width.
                if (std::abs(x - right) <= kEdgeReach && !c->hasStyle(colstyle::LargeurFixe)
                    && !colonne(next)->hasStyle(colstyle::LargeurFixe)) {
                    curMode_ = Bord;
                    numColSurvol_ = i;
                    resizeNext_ = next;
                    if (surface_)
                        surface_->setPointer(Redimension);
                    return;
                }
            }
            if (const int at = columnAt(x)) {
                curMode_ = Titre;
                numColSurvol_ = at;
                if (surface_)
                    surface_->setPointer(hasStyle(gridstyle::TriTitre)
                                             ? ((shift & kShiftMask) ? TriDecroissant : TriCroissant)
                                             : Defaut);
                return;
            }
        }
        if (surface_)
            surface_->setPointer(Defaut);
        return;
    }
    if (!dragging_ && (!(button & kLeftButton) || !pressed_))
        return;
    if (curMode_ == Bord) {
        const QRect t = textRect(0, numColSurvol_);
        const QRect n = textRect(0, resizeNext_);
        // The new width is held between the two floors, as the pointer was
        // once held in that band.
        const int clamped = std::clamp(x, t.left() + kMinWidth, std::max(t.left() + kMinWidth, n.right() - kMinWidth - 1));
        drawResizeLine(clamped);
        // The title rectangles themselves carry the new widths during the drag; endResize() reads
        // them from there before everything is rebuilt.
        textRects_[0][numColSurvol_ - 1].setRight(clamped);
        textRects_[0][resizeNext_ - 1].setLeft(clamped + 1);
        drawTitleCell(numColSurvol_);
        drawTitleCell(resizeNext_);
        copy(QRect(0, 0, canvas_ ? canvas_->size().width() : 0, hauteurTitre_ + 1));
        return;
    }
    if (curMode_ == Titre && !dragging_) {
        // Immediate sorting has already acted on the press, and a fixed first column stays in
        // place, so neither can start a move.
        if (std::abs(x - pressX_) < kDragStart || hasStyle(gridstyle::TriImmediat)
            || (hasStyle(gridstyle::PremiereFixe) && pressCol_ == firstShown()))
            return;
        // The current line must be accepted first; if it is refused the drag does not start.
        if (!changeLigne(move::Validation))
            return;
        dragging_ = true;
        if (surface_)
            surface_->setPointer(PointeurDeplace);
    }
    if (dragging_) {
        int firstMovable = firstShown();
        if (hasStyle(gridstyle::PremiereFixe)) {
            // With a fixed first column, the leftmost place the drag can reach is the next shown
            // column.
            for (int i = firstMovable + 1; i <= NbCol(); ++i)
                if (colonne(i)->shownInGrid()) {
                    firstMovable = i;
                    break;
                }
        }
        const int clamped = std::clamp(x, textRect(0, firstMovable).left(),
                                       std::max(textRect(0, firstMovable).left(), textRect(0, numDernColAff_).right()));
        curMode_ = columnAt(clamped) == pressCol_ ? Deplace : DeplaceAutre;
        ghostX_ = clamped;
        if (canvas_)
            canvas_->dragGhost(textRect(0, pressCol_), clamped);
    }
}

// The line is drawn by inversion, so inverting again at lineX_ takes the old one away before the
// new one is drawn. A negative x only erases.
void Scroll::drawResizeLine(int x)
{
    if (!canvas_)
        return;
    frameDrawn_ = false;
    const QRect lines = linesArea_;
    if (lineX_ >= 0) {
        canvas_->invert(QRect(lineX_, lines.top(), 1, lines.height()), kGris);
        copy(QRect(lineX_, lines.top(), 1, lines.height()));
    }
    lineX_ = x;
    if (x >= 0) {
        canvas_->invert(QRect(x, lines.top(), 1, lines.height()), kGris);
        copy(QRect(x, lines.top(), 1, lines.height()));
    }
}

void Scroll::MouseDown(int button, int shift, int x, int y, bool dansHeader)
{
    if (dragging_)
        return;
    const int titleHeight = dansHeader ? headerHeight_ : hauteurTitre_;
    if (!(button & kLeftButton)) {
        if (y <= titleHeight) {
            if (const int at = columnAt(x)) {
                numColSurvol_ = at;
                if (titleMenu_)
                    titleMenu_(at);
            }
        } else if (editor_ && editor_->visibleAndEnabled()) {
            editor_->giveFocus();
        }
        return;
    }
    if (!dansScroll_)
        GotFocus();
    pressed_ = true;
    switch (curMode_) {
    case Titre:
        pressCol_ = numColSurvol_;
        pressX_ = x;
        // With immediate sorting the press sorts, and MouseUp() leaves this style out, so one
        // click sorts once. Shift passes 1, in line with the descending pointer.
        if (hasStyle(gridstyle::TriImmediat) && hasStyle(gridstyle::TriTitre)) {
            Deplacement(move::Tri, std::nullopt, QString(), (shift & kShiftMask) ? 1 : 0);
            cause_ = cause::Souris;
        }
        return;
    case Bord: {
        // The field would stay over a column whose edge is moving, so it is parked and the cell is
        // drawn in its place. putEditorBack() brings it back after the release.
        if (editor_)
            editor_->park();
        drawCaret(false);
        AffCellule(curLig_, curCol_);
        // No line is on the screen yet; a leftover position would make drawResizeLine() invert a
        // place where nothing was drawn.
        lineX_ = -1;
        drawResizeLine(textRect(0, numColSurvol_).right());
        return;
    }
    default:
        break;
    }
    if (y <= titleHeight || dansHeader)
        return;
    if (numDernColAff_ == 0 || x > textRect(0, numDernColAff_).right())
        return;
    const int screenLine = lineAt(y);
    const int position = columnAt(x);
    if (screenLine == 0 || position == 0)
        return;
    const int line = std::min(premiereLigne_ + screenLine - 1, maxLigne_);
    const Colonne* c = colonne(position);
    // The host is asked only about lines that exist, and its refusal stops the click before the
    // cell changes.
    if (c->hasStyle(colstyle::Image) && hasStyle(gridstyle::ClicImage) && line <= curMaxLigne_ && host_
        && !host_->SimpleClick(nomScroll_, c->Identifiant(), line))
        return;
    // Set before the move, since GotFocus() keeps the current column under this cause.
    cause_ = cause::Souris;
    Deplacement(std::nullopt, line, c->Identifiant());
}

void Scroll::putEditorBack()
{
    if (saisie_) {
        enterCell();
        if (editor_ && editor_->visibleAndEnabled())
            editor_->giveFocus();
    } else {
        drawCaret(true);
    }
}

void Scroll::endResize()
{
    drawResizeLine(-1);
    Colonne* c = colonne(numColSurvol_);
    Colonne* next = colonne(resizeNext_);
    if (c && next) {
        const QRect t = textRect(0, numColSurvol_);
        const QRect n = textRect(0, resizeNext_);
        // The reverse of how InitFnctTaille() lays out titles: one from 81 to 141 gives back a
        // width of 60.
        c->setLargeur(t.right() - t.left());
        // The last shown title is stretched to the edge, so storing its width would replace the
        // column's own width with the stretched one.
        if (resizeNext_ != numDernColAff_)
            next->setLargeur(n.right() - n.left());
    }
    InitFnctTaille(true);
    cause_ = cause::Geometrie;
    Refresh(true);
    putEditorBack();
    cause_ = cause::Repos;
}

void Scroll::endDrag(int x)
{
    if (canvas_)
        canvas_->dragGhost(QRect(), -1);
    ghostX_ = -1;
    dragging_ = false;
    if (surface_)
        surface_->setPointer(Defaut);
    // Dropped on its own place, the column does not move and only the editor has to come back.
    if (curMode_ == Deplace) {
        cause_ = cause::Souris;
        putEditorBack();
        return;
    }
    const int target = columnAt(x);
    if (target != 0 && !(hasStyle(gridstyle::PremiereFixe) && target == firstShown()) && target != pressCol_) {
        // Kept by name, because the move shifts the positions.
        const QString current = Curcol();
        auto moved = std::move(columns_[size_t(pressCol_ - 1)]);
        columns_.erase(columns_.begin() + (pressCol_ - 1));
        // The column lands just before the target. Taking it out shifts those after it left by
        // one, so moving 2 onto 5 inserts at position 4, while moving 5 onto 2 inserts at 2.
        const int before = pressCol_ < target ? target - 1 : target;
        columns_.insert(columns_.begin() + (before - 1), std::move(moved));
        for (int i = 1; i <= NbCol(); ++i)
            colonne(i)->setIndex(i);
        curCol_ = positionOf(current);
        InitFnctTaille(true);
        const bool suppressed = highlightSuppressed_;
        // No highlight is wanted during this redraw; the earlier setting is put back afterwards
        // because it may already have been on.
        highlightSuppressed_ = true;
        Refresh(true);
        highlightSuppressed_ = suppressed;
    }
    putEditorBack();
    cause_ = cause::Repos;
}

void Scroll::MouseUp(int button, int shift, int x, int)
{
    // Only the left button ends what it began (the title menu's button does not).
    if (button != 0 && !(button & kLeftButton))
        return;
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (!wasPressed)
        return;
    if (curMode_ == Bord) {
        endResize();
        curMode_ = Rien;
        return;
    }
    if (dragging_) {
        // A release outside the grid is brought back to the nearest end of the titles, so that it
        // still falls on a column.
        endDrag(std::clamp(x, 0, std::max(0, textRect(0, numDernColAff_).right())));
        curMode_ = Rien;
        return;
    }
    // A press that never became a drag leaves the mode at Titre, and the sort then takes place on
    // release.
    if (curMode_ == Titre && hasStyle(gridstyle::TriTitre) && !hasStyle(gridstyle::TriImmediat)) {
        Deplacement(move::Tri, std::nullopt, QString(), (shift & kShiftMask) ? 1 : 0);
        if (surface_)
            surface_->setPointer(Defaut);
        cause_ = cause::Souris;
    }
}

} // namespace grid
