// Drawing of a grid into the persistent image of its surface, and the copy
// of finished regions to the screen.
#include "grid/model/Scroll.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include "grid/model/DisplayFormat.h"
#include "grid/model/GridCanvas.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"

namespace grid {

namespace {

// A rectangle kept as (left, top, right, bottom) into a QRect of its area.
QRect area(const QRect& r)
{
    // Width and height are taken as right minus left and bottom minus top, one less than what
    // QRect itself counts, so the last column and row stay outside. Left 10 and right 50 give a
    // width of 40, covering 10 to 49, and a fill leaves the separator at 50 intact.
    return QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
}

} // namespace

bool Scroll::onScreen(int line) const
{
    return line >= premiereLigne_ && line < premiereLigne_ + nbLigne_ && nbLigne_ > 0;
}

// Zero in CouleurInv means the column has no colour of its own, so the value 0 cannot be used as a
// band colour.
quint32 Scroll::bandColour(const Colonne& c) const
{
    return c.CouleurInv() != 0 ? c.CouleurInv() : backColor_;
}

// majEcran_ holds back only the transfer here; methods that must not draw either test it
// themselves.
void Scroll::copy(const QRect& rect, GridCanvas::Target target)
{
    if (canvas_ && majEcran_)
        canvas_->copyToScreen(rect, target);
}

// Paints into the header surface when there is one, otherwise into the grid's image, and leaves
// the copy to the screen to the caller. It clears frameDrawn_, so the next drawFrame paints in
// full unless drawFrame itself made the call.
void Scroll::drawTitleCell(int position)
{
    const Colonne* c = colonne(position);
    if (!canvas_ || !c)
        return;
    frameDrawn_ = false;
    const bool header = surface_ && surface_->hasHeaderSurface();
    const auto target = header ? GridCanvas::Target::Header : GridCanvas::Target::Surface;
    QRect r = textRect(0, position);
    if (header)
        r.setBottom(headerHeight_);
    canvas_->fill(area(r), kGrisClair, target);
    canvas_->line({r.left(), r.bottom()}, {r.left(), r.top()}, kBlanc, target);
    canvas_->line({r.left(), r.top()}, {r.right(), r.top()}, kBlanc, target);
    canvas_->line({r.right(), r.top()}, {r.right(), r.bottom()}, kGris, target);
    canvas_->line({r.right(), r.bottom()}, {r.left(), r.bottom()}, kGris, target);
    r.adjust(1, 1, -1, -1);
    // The long title must be strictly narrower than the inside of the cell. With 80 pixels between
    // the edges, a title of 79 is kept and one of 80 gives way to the short title, which is not
    // measured.
    const QString title = canvas_->textWidth(c->TitreLong(), titleFont_) >= r.right() - r.left() ? c->TitreCourt()
                                                                                                 : c->TitreLong();
    canvas_->text(area(r), title, c->Cadrage(), titleFont_.colour, &titleFont_, target);
}

// Gathers what drawFrame's result depends on, so that two equal keys mean the same picture.
// Anything new that drawFrame reads must be added here, or a change to it will not be repainted.
// canvas_ must be set, as it is used unchecked.
FrameKey Scroll::frameKey() const
{
    FrameKey k;
    k.size = canvas_->size();
    k.header = surface_ && surface_->hasHeaderSurface();
    if (k.header)
        k.headerSize = canvas_->size(GridCanvas::Target::Header);
    k.imageSerial = canvas_->imageSerial();
    k.backColor = backColor_;
    k.hauteurTitre = hauteurTitre_;
    k.headerHeight = headerHeight_;
    k.titleFont = titleFont_;
    k.surfaceFont = canvas_->surfaceFont();
    if (barre_ && surface_ && numDernColAff_ > 0) {
        k.corner = textRect(0, numDernColAff_).right() + 1;
        k.barWidth = surface_->scrollBarWidth();
    }
    k.columns.reserve(NbCol());
    for (int i = 1; i <= NbCol(); ++i) {
        const Colonne* c = colonne(i);
        FrameKey::Column& f = k.columns.emplace_back();
        // A hidden column records only that it is hidden, so changing its title or colour does not
        // force a new frame.
        f.shown = c->shownInGrid();
        if (!f.shown)
            continue;
        f.title = textRect(0, i);
        f.couleurInv = c->CouleurInv();
        f.styled = c->Style() != 0;
        f.titreLong = c->TitreLong();
        f.titreCourt = c->TitreCourt();
        f.cadrage = c->Cadrage();
    }
    return k;
}

// Paints titles, column bands and separators, or skips the work when the key matches the last one.
// With refreshManuel true nothing is copied to the screen, and the caller must do it.
void Scroll::drawFrame(bool refreshManuel)
{
    if (!canvas_ || !majEcran_)
        return;
    const QSize full = canvas_->size();
    const bool header = surface_ && surface_->hasHeaderSurface();
    FrameKey key = frameKey();
    // Drawn the same over itself, the frame would not change a pixel.
    if (frameDrawn_ && !highlightShown_ && canvas_->keepsImage() && key == frameKey_) {
        // Even an unchanged frame is copied, since the screen may not show what the image holds.
        if (!refreshManuel) {
            copy(QRect(QPoint(0, 0), full));
            if (header)
                copy(QRect(QPoint(0, 0), canvas_->size(GridCanvas::Target::Header)), GridCanvas::Target::Header);
        }
        return;
    }
    // This wipes the lines as well, so redrawLines has to follow for the cells to come back;
    // Refresh keeps that order.
    canvas_->fill(QRect(QPoint(0, 0), full), backColor_);
    highlightShown_ = false;
    if (header)
        canvas_->fill(QRect(0, 0, canvas_->size(GridCanvas::Target::Header).width(), headerHeight_), backColor_,
                      GridCanvas::Target::Header);
    for (int i = 1; i <= NbCol(); ++i) {
        const Colonne* c = colonne(i);
        if (!c->shownInGrid())
            continue;
        const QRect t = textRect(0, i);
        if (c->CouleurInv() != 0 && c->Style() != 0)
            canvas_->fill(area(QRect(QPoint(t.left() + 1, hauteurTitre_ + 1), QPoint(t.right() - 1, full.height()))),
                          c->CouleurInv());
        drawTitleCell(i);
        canvas_->line({t.right(), t.bottom()}, {t.right(), full.height()}, kGris);
        if (header)
            canvas_->line({t.right(), 0}, {t.right(), headerHeight_}, kGris, GridCanvas::Target::Header);
    }
    // The corner above the scroll bar starts just right of the last displayed column. If that
    // column ends at 199 and the bar is 17 wide, the corner runs from 200 to 215.
    if (barre_ && surface_ && numDernColAff_ > 0) {
        const int left = textRect(0, numDernColAff_).right() + 1;
        const QRect corner(QPoint(left, 0), QPoint(left + surface_->scrollBarWidth() - 2, hauteurTitre_));
        canvas_->fill(area(corner), kGrisClair);
        canvas_->line(corner.bottomLeft(), corner.topLeft(), kBlanc);
        canvas_->line(corner.topLeft(), corner.topRight(), kBlanc);
        canvas_->line(corner.topRight(), corner.bottomRight(), kGris);
        canvas_->line(corner.bottomRight(), corner.bottomLeft(), kGris);
    }
    // Set only after the loop, because each drawTitleCell call clears frameDrawn_.
    frameKey_ = std::move(key);
    frameDrawn_ = true;
    if (!refreshManuel) {
        copy(QRect(QPoint(0, 0), full));
        if (header)
            copy(QRect(QPoint(0, 0), canvas_->size(GridCanvas::Target::Header)), GridCanvas::Target::Header);
    }
}

// Works in two modes. Under cause::Dessin, redrawLines has already filled the bands and will copy
// the image, so the cell only adds its content; otherwise it clears its own background and copies
// itself, unless refreshManuel or refreshUtilisateur_ prevents the copy.
void Scroll::AffCellule(int line, int position, bool refreshManuel)
{
    Colonne* c = colonne(position);
    if (!canvas_ || !majEcran_ || !c || !onScreen(line))
        return;
    const QRect r = area(textRect(line - premiereLigne_ + 1, position));
    if (!refreshManuel && cause_ != cause::Dessin)
        onLine_ = 0;
    const bool redrawing = cause_ == cause::Dessin;
    if (!redrawing)
        canvas_->fill(r, bandColour(*c));
    // Lines beyond curMaxLigne_ take neither branch and stay as plain background.
    if (line <= curMaxLigne_ && c->isAt(place::Grille) && c->hasStyle(colstyle::Image | colstyle::DessinHote)) {
        const QVariant v = valeurDessin(line, *c);
        if (c->hasStyle(colstyle::Image)) {
            const int n = c->Ressource(v);
            if (n > 0)
                canvas_->picture(n, c->NbreRessource(), r);
        } else {
            // The host receives the canvas itself and may paint outside the cell, so the frame can
            // no longer be assumed intact.
            frameDrawn_ = false;
            callHost([&](GridHost& h) {
                // QRect's right and bottom are inclusive, and adding 1 passes the edge after the
                // cell: left 10 and width 40 give 50.
                h.DessineRessource(nomScroll_, *canvas_, c->Identifiant(), v, r.left(), r.top(), r.right() + 1,
                                   r.bottom() + 1);
            });
        }
    } else if (line <= curMaxLigne_) {
        // Formatting comes before the text, so that what it sets on the column is used when the
        // cell is drawn below.
        if (hasStyle(gridstyle::FormatCol) && redrawing)
            callHost([&](GridHost& h) { h.SetFormatCol(nomScroll_, line, *c); });
        else if (hasStyle(gridstyle::FormatCol))
            formatCol(line, *c);
        if (c->isAt(place::Grille))
            canvas_->text(r, cellFormats_.text(*c, valeurDessin(line, *c), cours_, tauxInverse_), c->Cadrage(), foreColor_);
    }
    if (!refreshManuel && !redrawing && !refreshUtilisateur_)
        copy(r);
}

// Draws the cells with refreshManuel true and then copies the line once, from the first shown
// column to the right edge of the image. With no shown column there is nothing to copy.
void Scroll::AffLigne(int line, bool refreshManuel)
{
    if (!canvas_ || !majEcran_ || !onScreen(line))
        return;
    // The cells are called with refreshManuel true and so do not reset this themselves; without it
    // they could rely on a record read earlier.
    onLine_ = 0;
    if (hasStyle(gridstyle::FormatLigne) && line <= curMaxLigne_)
        callHost([&](GridHost& h) { h.SetFormatLigne(nomScroll_, line); });
    int first = 0;
    for (int i = 1; i <= NbCol(); ++i) {
        if (!colonne(i)->shownInGrid())
            continue;
        if (first == 0)
            first = i;
        AffCellule(line, i, true);
    }
    if (!refreshManuel && !refreshUtilisateur_ && first > 0) {
        const QRect t = textRect(line - premiereLigne_ + 1, first);
        copy(QRect(t.left(), t.top(), canvas_->size().width() - t.left(), t.bottom() - t.top()));
    }
}

// Repaints every screen line in a fixed order: bands first, then one grouped read of the records,
// then the cells, then a single copy of the image.
void Scroll::redrawLines()
{
    if (!canvas_ || !majEcran_ || nbLigne_ < 1)
        return;
    const int keptCause = cause_;
    // Tells AffCellule not to clear or copy cell by cell; the earlier value is put back before the
    // closing host calls.
    cause_ = cause::Dessin;
    // Each line's record is read again, so that changes made elsewhere show.
    onLine_ = 0;
    // Painting the lines over takes the highlight away.
    highlightShown_ = false;
    for (int i = 1; i <= NbCol(); ++i) {
        const Colonne* c = colonne(i);
        if (!c->shownInGrid())
            continue;
        const QRect top = textRect(1, i);
        const QRect bottom = textRect(nbLigne_, i);
        canvas_->fill(area(QRect(top.topLeft(), QPoint(top.right(), bottom.bottom()))), bandColour(*c));
    }
    const int last = std::min(premiereLigne_ + nbLigne_ - 1, maxLigne_);
    readPage(premiereLigne_, std::min(last, curMaxLigne_));
    for (int line = premiereLigne_; line <= last; ++line) {
        if (hasStyle(gridstyle::FormatLigne) && line <= curMaxLigne_)
            callHost([&](GridHost& h) { h.SetFormatLigne(nomScroll_, line); });
        for (int i = 1; i <= NbCol(); ++i)
            if (colonne(i)->shownInGrid())
                AffCellule(line, i, true);
        if (surRecordset() && hasStyle(gridstyle::LigneEntree) && !modePlacementInitial_)
            callHost([&](GridHost& h) { h.LigneGotFocus(nomScroll_); });
    }
    // The page serves this one pass only; kept longer, it would hide later changes to the records.
    records_.pageRows.clear();
    records_.pageFirst = 0;
    if (!refreshUtilisateur_)
        copy(QRect(QPoint(0, 0), canvas_->size()));
    cause_ = keptCause;
    // The loop left the host on the last line drawn, so the calls are repeated to bring it back to
    // the current line.
    if (hasStyle(gridstyle::FormatLigne) && curLig_ <= curMaxLigne_)
        callHost([&](GridHost& h) { h.SetFormatLigne(nomScroll_, curLig_); });
    if (hasStyle(gridstyle::LigneEntree) && !modePlacementInitial_)
        callHost([&](GridHost& h) { h.LigneGotFocus(nomScroll_); });
}

// The frame is drawn without a copy because redrawLines copies the whole image afterwards. The
// scroll bar maximum stays at 1 or more, even for an empty grid.
void Scroll::Refresh(bool bFlag)
{
    if (bFlag)
        drawFrame(true);
    redrawLines();
    if (barre_ && surface_)
        surface_->setScrollBarRange(std::max(1, curMaxLigne_), curLig_);
}

void Scroll::setScrollBarQuietly(int maximum, int value)
{
    if (!barre_ || !surface_)
        return;
    // The former value is restored rather than false, so a call made while the flag is already set
    // does not clear it.
    const bool quiet = ignoreScrollBar_;
    ignoreScrollBar_ = true;
    surface_->setScrollBarRange(maximum, value);
    ignoreScrollBar_ = quiet;
}

void Scroll::redrawAll()
{
    Refresh(true);
}

void Scroll::RefreshPicture()
{
    if (canvas_ && nbLigne_ > 0) {
        // firstShown gives 0 when every column is hidden, hence the floor of 1. Starting at row 1
        // leaves the titles out of the copy.
        const QPoint origin = textRect(1, std::max(1, firstShown())).topLeft();
        copy(QRect(origin, QPoint(canvas_->size().width() - 1, canvas_->size().height() - 1)));
    }
}

void Scroll::setBackColor(quint32 v)
{
    backColor_ = v;
    // Before finParamDone_ is set the colour is only stored, and nothing is drawn.
    if (finParamDone_)
        Refresh(true);
}

// Each call starts again from the surface font when there is a canvas, so an attribute left out
// returns to the surface's value, not to that of the previous call. Nothing is redrawn here; the
// changed font makes the next frame key differ.
void Scroll::AttributsTitre(const std::optional<QString>& nomFonte, const std::optional<double>& taille,
                            const std::optional<quint32>& couleur, const std::optional<bool>& italique,
                            const std::optional<bool>& gras, const std::optional<bool>& souligne)
{
    if (canvas_)
        titleFont_ = canvas_->surfaceFont();
    // The surface's text colour: its background colour would make the titles unreadable.
    titleFont_.colour = foreColor_;
    if (nomFonte)
        titleFont_.name = *nomFonte;
    if (taille)
        titleFont_.size = *taille;
    if (couleur)
        titleFont_.colour = *couleur;
    if (italique)
        titleFont_.italic = *italique;
    if (gras)
        titleFont_.bold = *gras;
    if (souligne)
        titleFont_.underline = *souligne;
}

QRect Scroll::lineBand(int line) const
{
    const int screenLine = line - premiereLigne_ + 1;
    const int y = hauteurTitre_ + 4 + (screenLine - 1) * hauteurLigne_;
    return QRect(0, y, linesArea_.right(), hauteurLigne_);
}

int Scroll::firstShown() const
{
    for (int i = 1; i <= NbCol(); ++i)
        if (colonne(i)->shownInGrid())
            return i;
    return 0;
}

// Resolves a column to its field index once and remembers the answer, failures included. The exact
// name is tried before its lower-case form. kNoField means the column names no field;
// kFieldMissing means it names one the index does not have.
int Scroll::fieldOf(const Colonne& c)
{
    if (const int* known = records_.fieldOf.find(c))
        return *known;
    const QString champ = c.Champ();
    int field = RecordsetStorage::kNoField;
    if (!champ.isEmpty()) {
        auto at = records_.fieldIndex.constFind(champ);
        if (at == records_.fieldIndex.cend())
            at = records_.fieldIndex.constFind(champ.toLower());
        field = at != records_.fieldIndex.cend() ? *at : RecordsetStorage::kFieldMissing;
    }
    return records_.fieldOf.store(c, field);
}

// Looks for the value in order of nearness: grid memory, the current line's cache, the page read
// by readPage, and last the record itself.
QVariant Scroll::valeurDessin(int line, const Colonne& c)
{
    if (line < 1 || line > curMaxLigne_)
        return QString();
    if (enMemoire())
        return memory_.value(line, c.Corres());
    if (!surRecordset())
        return QString();
    // Slots count from 1, so slot 3 is cache[2]; the range test below keeps slot 0 out.
    const int slot = c.Corres();
    const int field = fieldOf(c);
    // The current line shows its values as entered, written or not.
    if (line == records_.line && slot >= 1 && slot <= records_.cache.size()
        && (records_.loaded[slot - 1] || field == RecordsetStorage::kNoField))
        return records_.cache[slot - 1].isNull() ? QVariant(QString()) : records_.cache[slot - 1];
    if (field == RecordsetStorage::kNoField || line > records_.bookmarks.size()
        || records_.bookmarks[line - 1].isEmpty() || !records_.recordset)
        return QString();
    // A null row means the page does not hold this line and the record must be read; an empty row
    // means the record is gone.
    const QVector<QVariant>* row = field >= 0 ? records_.pageRow(line) : nullptr;
    if (row && row->isEmpty())
        return QStringLiteral("<Elément supprimé>");
    if (!row) {
        if (!standOn(line))
            return QStringLiteral("<Elément supprimé>");
        // Only a field missing from the index gets here with a negative number, and it is read by
        // name instead.
        if (field < 0)
            return LitChamp(records_.recordset.get(), c.Champ());
        // A line's record is read whole once for all its cells.
        if (records_.rowLine != line) {
            records_.rowValues = records_.recordset->Values();
            records_.rowLine = line;
        }
        row = &records_.rowValues;
    }
    // By reference: QList::value would copy every cell once more.
    static const QVariant kAbsent;
    const QVariant& v = field < row->size() ? row->at(field) : kAbsent;
    if (v.isValid())
        return v;
    const int type = records_.fieldTypes.value(field);
    // Null numbers and booleans show as 0, a null date stays null, and other types become an empty
    // string.
    if (type >= dao::dbBoolean && type <= dao::dbDouble)
        return 0;
    return type == dao::dbDate ? QVariant() : QVariant(QString());
}

void Scroll::readPage(int first, int last)
{
    records_.pageRows.clear();
    records_.pageFirst = 0;
    if (!surRecordset() || !records_.recordset || first < 1 || last < first)
        return;
    QList<QByteArray> marks;
    marks.reserve(last - first + 1);
    for (int line = first; line <= last; ++line)
        marks.append(bookmark(line));
    try {
        records_.pageRows = records_.recordset->ValuesAt(marks);
    } catch (const runtime::RuntimeError&) {
        // Each line then reads its own record, and shows what that gives.
        records_.pageRows.clear();
        return;
    }
    // The recordset may have moved.
    onLine_ = 0;
    // Set last, so that pageFirst is still 0 after every early return.
    records_.pageFirst = first;
}

// Redraws one column's separator over the full height of the header and copies just that one-pixel
// strip. Without a separate header surface it does nothing.
void Scroll::DessinSepHeader(int position)
{
    const Colonne* c = colonne(position);
    if (!canvas_ || !c || !c->shownInGrid() || !surface_ || !surface_->hasHeaderSurface())
        return;
    const int x = textRect(0, position).right();
    const int bottom = canvas_->size(GridCanvas::Target::Header).height();
    frameDrawn_ = false;
    canvas_->line({x, 0}, {x, bottom}, kGris, GridCanvas::Target::Header);
    copy(QRect(x, 0, 1, bottom), GridCanvas::Target::Header);
}

// Works as a toggle: inverting the same band a second time restores the pixels, and
// highlightShown_ flips with it. Calls must therefore come in pairs, with curLig_ and
// premiereLigne_ unchanged between them.
void Scroll::AffCurseur()
{
    if (!canvas_ || !majEcran_ || highlightSuppressed_ || !onScreen(curLig_))
        return;
    const QRect band = lineBand(curLig_);
    frameDrawn_ = false;
    canvas_->invert(band, couleurInverse_);
    highlightShown_ = !highlightShown_;
    copy(band);
}

void Scroll::drawCaret(bool show)
{
    const Colonne* c = colonne(curCol_);
    if (!canvas_ || !majEcran_ || !c || !c->enterable() || c->hasStyle(colstyle::Image) || !onScreen(curLig_))
        return;
    const QRect e = editRect(curLig_ - premiereLigne_ + 1, curCol_);
    const QRect r(e.left(), e.top(), e.width(), e.height() + 3);
    frameDrawn_ = false;
    // Hiding draws the same frame again in the column's band colour, so show and hide must see the
    // same current cell.
    canvas_->frame(r, show ? couleurCaret_ : bandColour(*c), show ? styleCaret_ : 0);
    copy(r.adjusted(0, 0, 1, 1));
}

// Brings a line into view and makes it current. One line beyond either edge shifts the image and
// draws only the uncovered line; a longer jump redraws the page; a line already visible only
// changes curLig_.
void Scroll::montreLigne(int target, int code)
{
    target = std::clamp(target, 1, std::max(1, maxLigne_));
    if (nbLigne_ < 1) {
        curLig_ = target;
        return;
    }
    const int last = premiereLigne_ + nbLigne_ - 1;
    const int step = hauteurLigne_;
    const QRect lines = linesArea_;
    if (target == premiereLigne_ - 1) {
        // The first line moves before AffLigne runs, since the on-screen test and the cell
        // position both depend on it.
        --premiereLigne_;
        if (canvas_ && majEcran_) {
            frameDrawn_ = false;
            canvas_->scroll(area(lines), step);
            AffLigne(target, true);
            if (!refreshUtilisateur_)
                copy(area(lines));
        }
    } else if (target == last + 1) {
        ++premiereLigne_;
        if (canvas_ && majEcran_) {
            frameDrawn_ = false;
            canvas_->scroll(area(lines), -step);
            AffLigne(target, true);
            if (!refreshUtilisateur_)
                copy(area(lines));
        }
    } else if (target < premiereLigne_) {
        // Page up keeps the old top line at the bottom: from 20 with 10 lines, the new first line
        // is 11. Other moves put the target at the top.
        premiereLigne_ = code == move::PageHaut ? std::max(1, premiereLigne_ - nbLigne_ + 1) : target;
        curLig_ = target;
        redrawLines();
    } else if (target > last) {
        // Page down makes the old last line the new first: from 1 with 10 lines, it is 10. Other
        // moves put the target at the bottom, so target 30 gives 21.
        int first = code == move::PageBas ? std::min(premiereLigne_ + nbLigne_ - 1, maxLigne_) : target - nbLigne_ + 1;
        first = std::max(1, std::min(first, curMaxLigne_));
        premiereLigne_ = first;
        // Needed before redrawLines, which ends with host calls for the current line.
        curLig_ = target;
        redrawLines();
    }
    curLig_ = target;
}

} // namespace grid
