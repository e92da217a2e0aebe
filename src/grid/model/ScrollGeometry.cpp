// The geometry of a grid and the following of its host form's size.
#include "grid/model/Scroll.h"

#include "core/messages/AfficheMessage.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"

namespace grid {

namespace {

// Lines count from 0, the title row, and positions from 1. Anything outside gives a null rectangle
// of width 0, so callers may ask before the rectangles are built or for position 0.
QRect rectAt(const QVector<QVector<QRect>>& rows, int line, int position)
{
    if (line < 0 || line >= rows.size() || position < 1 || position > rows[line].size())
        return {};
    return rows[line][position - 1];
}

} // namespace

int Scroll::usableWidth() const
{
    if (!surface_)
        return 0;
    const int w = surface_->surfaceInnerSize().width();
    return barre_ ? w - surface_->scrollBarWidth() : w;
}

int Scroll::shownColumns() const
{
    int n = 0;
    for (const auto& c : columns_)
        n += c->shownInGrid() ? 1 : 0;
    return n;
}

QRect Scroll::textRect(int screenLine, int position) const
{
    return rectAt(textRects_, screenLine, position);
}

QRect Scroll::editRect(int screenLine, int position) const
{
    return rectAt(editRects_, screenLine, position);
}

// An invalid col means the current column, a string is looked up by name, and anything else is
// taken as a position. The measures come from the first screen line, so mode 2 gives the top of
// that line. A hidden or unknown column gives 0.
int Scroll::DimColonne(int mode, const QVariant& col) const
{
    const int at = !col.isValid() ? curCol_ : col.typeId() == QMetaType::QString ? positionOf(col.toString()) : col.toInt();
    const Colonne* c = colonne(at);
    if (!c || !c->shownInGrid() || nbLigne_ < 1)
        return 0;
    const QRect r = editRect(1, at);
    switch (mode) {
    case 0: return r.left();
    case 1: return r.width();
    case 2: return r.top();
    case 3: return r.height();
    default: return 0;
    }
}

// Rebuilds every rectangle from the surface size and the column widths. On failure nbLigne_ is 0
// and the old rectangles stay, so the caller has to restore a workable size.
bool Scroll::InitFnctTaille(bool refreshManuel)
{
    const int h = surface_ ? surface_->surfaceInnerSize().height() : 0;
    const int lineHeight = hauteurLigne_ > 0 ? hauteurLigne_ : 1;
    // Only whole lines count. With a height of 300, a title of 20 and lines of 17, 276 / 17 gives
    // 16 lines.
    nbLigne_ = (h - hauteurTitre_ - 4) / lineHeight;
    if (h - hauteurTitre_ - 4 < 0 || nbLigne_ <= 0) {
        nbLigne_ = 0;
        AfficheMessage(QStringLiteral("i#Il n'y a pas assez de place pour afficher au moins une ligne.@Nous restituons les dimensions initiales."),
                       QStringLiteral("Attention"));
        return false;
    }
    if (maxLigne_ > 0)
        nbLigne_ = std::min(nbLigne_, maxLigne_);
    const int w = usableWidth();

    const int n = NbCol();
    // Row 0 is for the titles. Hidden columns get a slot too, so a column's position always leads
    // straight to its rectangle.
    textRects_ = QVector<QVector<QRect>>(nbLigne_ + 1, QVector<QRect>(n));
    editRects_ = QVector<QVector<QRect>>(nbLigne_ + 1, QVector<QRect>(n));
    numDernColAff_ = 0;
    int x = 0;
    for (int i = 1; i <= n; ++i) {
        const Colonne* c = colonne(i);
        if (!c->shownInGrid())
            continue;
        // A QRect built from two points includes both corners, hence the step of width + 1: widths
        // 80 and 60 give titles from 0 to 80 and from 81 to 141. endResize() gets the width back
        // as right - left.
        textRects_[0][i - 1] = QRect(QPoint(x, 0), QPoint(x + c->Largeur(), hauteurTitre_));
        x += c->Largeur() + 1;
        numDernColAff_ = i;
    }
    // The last shown title is stretched to the usable edge, so its rectangle no longer tells the
    // column's own width.
    if (numDernColAff_ > 0)
        textRects_[0][numDernColAff_ - 1].setRight(w);

    for (int r = 1; r <= nbLigne_; ++r) {
        const int y = hauteurTitre_ + 4 + (r - 1) * hauteurLigne_;
        x = 2;
        for (int i = 1; i <= n; ++i) {
            const Colonne* c = colonne(i);
            if (!c->shownInGrid()) {
                // Only the vertical parts: a hidden column has no place on the line.
                textRects_[r][i - 1] = QRect(QPoint(0, y), QPoint(0, y + hauteurLigne_));
                editRects_[r][i - 1] = QRect(0, y - 2, 0, hauteurLigne_);
                continue;
            }
            int usable = c->Largeur() - 3;
            // The last shown column takes what is left of the line. If nothing is left it falls
            // back on its own width, which avoids a negative one.
            if (i == numDernColAff_) {
                usable = w - x - 2;
                if (usable < 0)
                    usable = c->Largeur() - 3;
            }
            // The field starts 2 above the text; lineAt() adds these 2 back when it looks for the
            // line under the mouse.
            editRects_[r][i - 1] = QRect(x, y - 2, usable, hauteurLigne_);
            textRects_[r][i - 1] = QRect(QPoint(x + 3, y), QPoint(x + usable - 3, y + hauteurLigne_));
            x += c->Largeur() + 1;
        }
    }
    const int bottom = hauteurTitre_ + 4 + nbLigne_ * hauteurLigne_;
    linesArea_ = QRect(QPoint(0, hauteurTitre_ + 2), QPoint(w, bottom));
    if (surface_ && barre_) {
        const QSize inner = surface_->surfaceInnerSize();
        const int bar = surface_->scrollBarWidth();
        // With a separate header surface the bar takes the full height; otherwise it starts below
        // the title drawn on the same surface.
        if (surface_->hasHeaderSurface())
            surface_->placeScrollBar(QRect(inner.width() - bar, 0, bar, inner.height() - 1));
        else
            surface_->placeScrollBar(QRect(inner.width() - bar, hauteurTitre_ + 1, bar, inner.height() - hauteurTitre_ - 1));
        surface_->setScrollBarPageStep(nbLigne_);
    }
    drawFrame(refreshManuel);
    recalculeSaisie();
    if (hasStyle(gridstyle::Colonnage))
        callHost([this](GridHost& h) { h.ModificationColonnage(nomScroll_); });
    return true;
}

// The new size is tried out in full, and all of it is put back if the form is too small or a shown
// column loses its field.
void Scroll::Resize()
{
    // Setting the form's size can bring control back here, so the calls made while a layout or
    // another resize is being applied are ignored.
    if (applyingLayout_ || resizing_ || !surface_ || surface_->formMinimized())
        return;
    if (!finParamDone_) {
        FinParam();
        return;
    }
    resizing_ = true;
    const QRect before = surface_->surfaceRect();
    const int headerBefore = surface_->headerWidth();
    const int innerBefore = surface_->surfaceInnerSize().width();
    // Widths are kept by index, so the columns must not change order before restore() has run.
    std::vector<int> widths;
    for (const auto& c : columns_)
        widths.push_back(c->Largeur());

    auto restore = [&] {
        surface_->setSurfaceRect(before);
        if (surface_->hasHeaderSurface())
            surface_->setHeaderWidth(headerBefore);
        for (size_t i = 0; i < columns_.size(); ++i)
            columns_[i]->setLargeur(widths[i]);
        InitFnctTaille();
        redrawAll();
        surface_->setFormSizeTwips(formSizeTwips_);
        // The flag is cleared only after the form has its old size again, so a resize raised by
        // that step is still ignored.
        resizing_ = false;
    };

    const QSize inner = surface_->formInnerSize();
    const int height = inner.height() + margeBas_ - before.top();
    // The margin is the grid's right edge less the form's inner width, negative when the grid
    // stops short. With 800 inside, a margin of -10 and a left of 20, the width is 770.
    const int width = inner.width() + margeDroite_ - before.left();
    if (height <= 0 || width <= 0) {
        AfficheMessage(QStringLiteral("i#Problème dans la mise en forme de la feuille !@Restitution du contexte initial."),
                       QStringLiteral("Attention"));
        restore();
        return;
    }
    surface_->setSurfaceRect(QRect(before.left(), before.top(), width, height));
    if (surface_->hasHeaderSurface())
        surface_->setHeaderWidth(headerBefore + width - before.width());

    // Spread the change of width over the shown columns; with none shown
    // there is nothing to spread it over.
    const int shown = shownColumns();
    if (shown > 0) {
        // The division drops the remainder: 100 more over 3 columns gives 33 each. What is not
        // handed out shows up in the last shown column, which InitFnctTaille() stretches.
        const int share = (surface_->surfaceInnerSize().width() - innerBefore) / shown;
        for (int i = 1; i < NbCol(); ++i) {
            Colonne* c = colonne(i);
            if (c->shownInGrid() && !c->hasStyle(colstyle::LargeurFixe))
                c->setLargeur(c->Largeur() + share);
        }
    }

    bool ok = InitFnctTaille();
    // A field is 3 narrower than its column, so a column shrunk to 3 or less has no field left and
    // the resize is undone.
    for (int i = 1; ok && i <= NbCol(); ++i)
        if (colonne(i)->shownInGrid() && editRect(1, i).width() <= 0)
            ok = false;
    if (!ok) {
        restore();
        return;
    }
    if (curLig_ > premiereLigne_ + nbLigne_ - 1)
        premiereLigne_ = std::max(1, curLig_ - nbLigne_ + 1);
    const int kept = cause_;
    cause_ = cause::Geometrie;
    redrawAll();
    cause_ = kept;
    // Only an accepted size is recorded; it is the one restore() goes back to.
    formSizeTwips_ = surface_->formSizeTwips();
    resizing_ = false;
}

} // namespace grid
