// Entering a cell with the edit field, taking its value back, and the
// grid's focus and entry state.
#include "grid/model/Scroll.h"

#include "company/format/ValueFormat.h"
#include "core/format/Numbers.h"
#include "grid/model/GridEditor.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"
#include "platform/runtime/Conversions.h"

#include <QDate>

namespace grid {

namespace {

// Dates take one fixed form here, so the text put in the editor and the text editorDiffers()
// compares with it are built alike. A null value gives an empty text.
QString editText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.isNull() ? QString() : runtime::CStr(v);
}

} // namespace

// In memory mode the value is looked up by line and Corres(). Otherwise the record cache holds the
// values of one line only, so curLig_ plays no part. Corres() counts from 1, and one outside the
// cache gives an invalid QVariant, which editText() turns into an empty text.
QVariant Scroll::storedValue(const Colonne& c) const
{
    if (enMemoire())
        return memory_.value(curLig_, c.Corres());
    return c.Corres() >= 1 && c.Corres() <= records_.cache.size() ? records_.cache[c.Corres() - 1] : QVariant();
}

// Entry type 1 goes in as a number, every other type as text. editorDiffers() compares in the same
// two forms, so a change here must be made there too.
void Scroll::putInEditor(const Colonne& c, const QVariant& v)
{
    if (!editor_)
        return;
    if (c.TypeSaisie() == 1)
        editor_->setValeur(ConvertitNombre(v));
    else
        editor_->setText(editText(v));
}

void Scroll::enterCell()
{
    Colonne* c = colonne(curCol_);
    if (!editor_ || !c)
        return;
    // This runs before the column's type, format and help id are read, so whatever the call
    // changes in the column still reaches the editor.
    if (hasStyle(gridstyle::FormatCol))
        formatCol(curLig_, *c);
    editor_->setTypeSaisie(c->TypeSaisie());
    editor_->setFormat(c->Format());
    if (!c->Param().isEmpty())
        editor_->setParam(c->Param());
    editor_->setHelpId(c->HelpId());
    const QVariant v = storedValue(*c);
    putInEditor(*c, v);
    // An image cell is not typed in: the editor gets the value but is made read-only and parked,
    // and the caret marks the cell instead.
    if (c->hasStyle(colstyle::Image)) {
        if (c->TypeSaisie() == 1 && c->Format().isEmpty() && c->Param().isEmpty())
            editor_->setFormat(QStringLiteral("2.0"));
        drawCaret(true);
        editor_->setReadOnly(true);
        editor_->park();
    } else {
        editor_->setReadOnly(editor_->taux() != 0);
        if (onScreen(curLig_)) {
            const QRect e = editRect(curLig_ - premiereLigne_ + 1, curCol_);
            editor_->place(e.left(), e.top(), e.width());
        }
        if (c->TypeSaisie() == 3)
            editor_->setText(editText(v));
    }
    editor_->afterPlace();
}

// Call this before takeBack(), which overwrites the stored value that serves as the reference
// here.
bool Scroll::editorDiffers() const
{
    const Colonne* c = colonne(curCol_);
    if (!editor_ || !c)
        return false;
    const QVariant stored = storedValue(*c);
    if (editor_->typeSaisie() == 1)
        return editor_->valeur() != ConvertitNombre(stored);
    return editor_->text() != editText(stored);
}

void Scroll::takeBack()
{
    if (!editor_)
        return;
    editor_->beforeMove();
    const Colonne* c = colonne(curCol_);
    // With no current column there is nowhere to store the value. GotFocus() then looks for an
    // enterable column, and the editor's content is not taken.
    if (!c) {
        cause_ = cause::Repos;
        GotFocus();
        return;
    }
    QVariant v;
    switch (editor_->typeSaisie()) {
    case 1: v = editor_->valeur(); break;
    case 2: {
        int day = 0, month = 0, year = 0;
        // An incomplete date is stored as an empty text, so no invalid QDate is ever formatted
        // below.
        if (!editor_->date(day, month, year) || day == 0 || month == 0) {
            v = QString();
            break;
        }
        // The year stays whole: rebuilt from two digits, 2031 would come
        // back as 1931.
        const QDate d(year, month, day);
        // The date is stored as text, not as a QDate. Without a display format it has the same
        // form as editText() gives.
        v = c->FormatAff().isEmpty() ? d.toString(QStringLiteral("dd/MM/yyyy")) : FormateValeurEdition(d, c->FormatAff());
        break;
    }
    default: v = editor_->text(); break;
    }
    if (enMemoire())
        memory_.setValue(curLig_, c->Corres(), v);
    else if (c->Corres() >= 1 && c->Corres() <= records_.cache.size()) {
        // The cache and its loaded flags run in parallel from 0, so column number 3 is in slot 2
        // of both.
        records_.cache[c->Corres() - 1] = v;
        records_.loaded[c->Corres() - 1] = true;
    }
    records_.holdsLines = true;
}

// The first call after the grid was left may choose a starting cell; later calls only repair the
// position. The line is then loaded before the host is told of it and before the cell is entered.
bool Scroll::GotFocus()
{
    if (modePlacementInitial_)
        return true;
    if (!dansScroll_) {
        dansScroll_ = true;
        const int c = cause_;
        // Under these causes the current column is kept. Any other cause starts again at the first
        // enterable column.
        if (c != cause::Repos && c != cause::Souris && c != cause::ModeSaisie && c != move::Insertion
            && c != move::Suppression) {
            if (curLig_ == 0)
                curLig_ = 1;
            // This test must come before curMaxLigne_ is raised to 1 below, or an empty grid could
            // no longer be recognised.
            if (curMaxLigne_ == 0 && hasStyle(gridstyle::LignesFixes)) {
                saisie_ = false;
                records_.holdsLines = false;
            }
            curCol_ = positionOf(GetFirstSaisissable());
        }
    }
    curLig_ = std::max(1, curLig_);
    curMaxLigne_ = std::max(1, curMaxLigne_);
    if (curCol_ == 0) {
        curCol_ = positionOf(GetFirstSaisissable());
        recalculeSaisie();
    }
    // Position 0 means that no column can be entered, and entry mode is then switched off.
    if (saisie_ && (!colonne(curCol_) || !colonne(curCol_)->enterable())) {
        curCol_ = positionOf(GetFirstSaisissable());
        if (curCol_ == 0)
            saisie_ = false;
    }
    // A modified line keeps its values until it is written.
    if (surRecordset() && !records_.lineModified)
        chargeLigne();
    if (hasStyle(gridstyle::FormatLigne))
        callHost([this](GridHost& h) { h.SetFormatLigne(nomScroll_, curLig_); });
    if (hasStyle(gridstyle::LigneEntree))
        callHost([this](GridHost& h) { h.LigneGotFocus(nomScroll_); });
    // setSaisie() enters the cell itself under cause::ModeSaisie, so it is not entered here as
    // well.
    if (saisie_ && cause_ != cause::ModeSaisie) {
        enterCell();
        if (hasStyle(gridstyle::CelluleEntree) && !celluleFocus_)
            callHost([this](GridHost& h) { h.CelluleGotFocus(nomScroll_); });
        celluleFocus_ = true;
    } else if (!saisie_) {
        setHighlight(true);
    }
    if (barre_ && surface_)
        surface_->enableScrollBar();
    if (saisie_ && editor_ && editor_->visibleAndEnabled())
        editor_->giveFocus();
    return true;
}

void Scroll::SetFocus()
{
    if (complementOpen_ && panel_) {
        panel_->SaisieSetFocus();
        return;
    }
    GotFocus();
    // GotFocus() gives no focus during the initial placement or when entry is off, so it is given
    // here as well.
    if (editor_ && editor_->visibleAndEnabled())
        editor_->giveFocus();
}

bool Scroll::SaisieLostFocus()
{
    // Focus that stays inside the grid, or a form that is not active, does not count as leaving:
    // nothing is taken back or validated.
    if (surface_ && (!surface_->formActive() || surface_->focusInGrid()))
        return false;
    const bool accepted = TraitementLostFocus();
    if (accepted) {
        if (editor_)
            editor_->beforeMove();
        callOptional([this](GridHost& h) { h.SortieScroll(nomScroll_); });
    }
    return accepted;
}

// Leaving goes through three steps: the value is taken back, the host may refuse to leave the
// cell, then the line is validated. A refusal at either of the last two enters the cell again and
// returns false, with dansScroll_ still set.
bool Scroll::TraitementLostFocus()
{
    if (saisie_) {
        // The line must be marked before takeBack(), after which the editor and the stored value
        // no longer differ.
        if (editor_ && colonne(curCol_) && editorDiffers() && surRecordset())
            records_.lineModified = true;
        takeBack();
        if (!modePlacementInitial_)
            drawCaret(false);
        if (hasStyle(gridstyle::CelluleSortie) && !modePlacementInitial_ && celluleFocus_ && host_
            && !host_->CelluleLostFocus(nomScroll_)) {
            if (editor_) {
                editor_->giveFocus();
                enterCell();
            }
            return false;
        }
        if (editor_)
            editor_->park();
        AffCellule(curLig_, curCol_);
        celluleFocus_ = false;
        if (!changeLigne(move::Validation)) {
            celluleFocus_ = true;
            if (editor_) {
                enterCell();
                editor_->giveFocus();
            }
            return false;
        }
    } else if (!changeLigne(move::Validation)) {
        return false;
    }
    setHighlight(true);
    // Under this cause the next GotFocus() keeps the current cell, unless a caller sets another
    // cause first.
    cause_ = cause::Repos;
    dansScroll_ = false;
    return true;
}

void Scroll::setSaisie(bool b)
{
    const bool wasSet = saisieSet_;
    const bool before = saisie_;
    saisieVoulue_ = b;
    // The first call goes on even when the value is already the same, since wasSet is then false.
    saisieSet_ = true;
    if (wasSet && saisie_ == b)
        return;
    recalculeSaisie();
    if (saisie_ != before)
        complementToRebuild_ = true;
    if (!finParamDone_ || saisie_ == before)
        return;
    const int kept = cause_;
    cause_ = cause::ModeSaisie;
    if (!saisie_) {
        // The cell entered until now is closed as a move would.
        saisie_ = true;
        takeBack();
        bool aborted = false;
        const bool left = leaveCell(aborted);
        saisie_ = false;
        if (!left && !aborted) {
            saisie_ = true;
            cause_ = kept;
            return;
        }
        setHighlight(true);
    } else {
        setHighlight(false);
        if (!colonne(curCol_) || !colonne(curCol_)->enterable())
            curCol_ = positionOf(GetFirstSaisissable());
        enterCell();
        if (hasStyle(gridstyle::CelluleEntree) && !celluleFocus_)
            callHost([this](GridHost& h) { h.CelluleGotFocus(nomScroll_); });
        celluleFocus_ = true;
    }
    cause_ = kept;
}

} // namespace grid
