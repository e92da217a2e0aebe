// The column commands of the grid's title menu: columns added to or removed
// from the grid, moved, or sent to the complement.
#include "grid/model/Scroll.h"

#include "grid/model/GridEditor.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"

#include <vector>

namespace grid {

namespace {

// The width to which columns are narrowed when room has to be found for added ones.
constexpr int kMinWidth = 19;
constexpr int kDragPointer = 208;

bool& layoutRightFlag()
{
    // One value for the whole program, shared by the grids: setLayoutRight changes it for each of
    // them at once. It holds until told otherwise.
    static bool held = true;
    return held;
}

} // namespace

void Scroll::setLayoutRight(bool held)
{
    layoutRightFlag() = held;
}

bool Scroll::layoutRight()
{
    return layoutRightFlag();
}

bool Scroll::personnalisable() const
{
    return hasStyle(gridstyle::Personnalisable) && layoutRight();
}

QList<int> Scroll::hiddenColumns() const
{
    QList<int> out;
    // Width 0 marks a column that is not to be offered, so it is left out of the list.
    for (int i = 1; i <= NbCol(); ++i)
        if (colonne(i)->Largeur() != 0 && !colonne(i)->isAt(place::Grille))
            out << i;
    return out;
}

QList<int> Scroll::shownColumnsFor(int position) const
{
    QList<int> out;
    // A fixed column gets an empty list. A position without a column does not, and gives the shown
    // columns.
    if (const Colonne* c = colonne(position); c && c->isAt(place::Fixe))
        return out;
    for (int i = 1; i <= NbCol(); ++i)
        if (colonne(i)->shownInGrid())
            out << i;
    return out;
}

QList<int> Scroll::complementColumns(bool inside) const
{
    QList<int> out;
    if (!hasStyle(gridstyle::Complement))
        return out;
    for (int i = 1; i <= NbCol(); ++i) {
        const Colonne* c = colonne(i);
        // The same filter serves both lists: inside true gives the columns already in the
        // complement, false those that could be sent there.
        if (c->Largeur() != 0 && !c->hasStyle(colstyle::Image) && c->isAt(place::Complement) == inside)
            out << i;
    }
    return out;
}

// Validation makes changeLigne ask the host and write the line without moving. False means the
// line could not be given up, so the menu command should not go on.
bool Scroll::validerAvantMenu()
{
    if (!dansScroll_)
        GotFocus();
    return changeLigne(move::Validation);
}

// Takes the editor or the highlight off the grid while columns may change place; apresMenu is the
// counterpart that brings them back.
void Scroll::parkForMenu()
{
    if (saisie_ && editor_) {
        // The typed value is kept: the cell is entered again from the line.
        if (dansScroll_ && celluleFocus_ && colonne(curCol_))
            takeBack();
        drawCaret(false);
        editor_->park();
        AffCellule(curLig_, curCol_);
    } else {
        setHighlight(false);
    }
}

void Scroll::focusEnteredCell()
{
    enterCell();
    if (hasStyle(gridstyle::CelluleEntree))
        callHost([this](GridHost& h) { h.CelluleGotFocus(nomScroll_); });
    celluleFocus_ = true;
    if (editor_ && editor_->visibleAndEnabled())
        editor_->giveFocus();
}

// The layout is settled first, because the cell is then entered at the place its column has now.
void Scroll::apresMenu()
{
    afterLayoutCommand();
    if (saisie_) {
        focusEnteredCell();
    } else {
        if (editor_)
            editor_->park();
        setHighlight(true);
    }
}

// Makes room for columns that already carry the Grille mark, counting each as its width plus 1.
// False can leave widths already changed, so the caller must restore them.
bool Scroll::fitsAfterAdding(const QList<int>& added)
{
    const int room = usableWidth();
    int total = 0;
    for (const auto& c : columns_)
        if (c->shownInGrid() && !added.contains(positionOf(c->Identifiant())))
            total += c->Largeur() + 1;
    for (int at : added) {
        Colonne* a = colonne(at);
        total += a->Largeur() + 1;
        if (total <= room)
            continue;
        // The added column drops straight to 19, even if less would do. With room 170, 162 already
        // used and a new width of 50, the total is 213, then 182, and 12 are still missing.
        total -= a->Largeur() - kMinWidth;
        a->setLargeur(kMinWidth);
        int excess = total - room;
        if (excess <= 0)
            continue;
        Colonne* giver = nullptr;
        // One column that can give everything and stay above 19 is preferred: for an excess of 12,
        // the first one wider than 31, so 100 becomes 88.
        for (const auto& c : columns_)
            if (c->shownInGrid() && !c->hasStyle(colstyle::LargeurFixe) && c->Largeur() > excess + kMinWidth) {
                giver = c.get();
                break;
            }
        if (giver) {
            giver->setLargeur(giver->Largeur() - excess);
            total -= excess;
            continue;
        }
        // No single column is enough, so each gives what it can down to 19. For an excess of 30,
        // widths 40 and 35 give 21 and 9.
        for (const auto& c : columns_) {
            if (excess <= 0)
                break;
            if (!c->shownInGrid() || c->hasStyle(colstyle::LargeurFixe) || c->Largeur() <= kMinWidth)
                continue;
            const int given = std::min(excess, c->Largeur() - kMinWidth);
            c->setLargeur(c->Largeur() - given);
            excess -= given;
            total -= given;
        }
        if (excess > 0)
            return false;
    }
    return true;
}

bool Scroll::AjouteColonnes(const QList<int>& positions)
{
    struct Kept {
        int largeur;
        int localisation;
    };
    // All columns are saved, not just the added ones, since fitsAfterAdding may narrow any that is
    // not of fixed width.
    std::vector<Kept> kept;
    for (const auto& c : columns_)
        kept.push_back({c->Largeur(), c->Localisation()});
    QList<int> added;
    // A position listed twice is added once: the second time the column already has the Grille
    // mark.
    for (int at : positions)
        if (Colonne* c = colonne(at); c && c->Largeur() != 0 && !c->isAt(place::Grille)) {
            c->setLocalisation(c->Localisation() | place::Grille);
            added << at;
        }
    if (added.isEmpty())
        return false;
    if (!fitsAfterAdding(added) || !InitFnctTaille(true)) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            columns_[i]->setLargeur(kept[i].largeur);
            columns_[i]->setLocalisation(kept[i].localisation);
        }
        // The sizes were computed for the failed layout and have to be computed again from the
        // restored one.
        InitFnctTaille(true);
        return false;
    }
    redrawAll();
    return true;
}

bool Scroll::SupprimeColonne(int position)
{
    Colonne* c = colonne(position);
    if (!c || !c->shownInGrid())
        return false;
    const int localisation = c->Localisation();
    // Only the Grille mark is removed, so a column that is also in the complement stays there;
    // Connue is added. If the sizes cannot be computed, the saved value brings back all marks.
    c->setLocalisation((localisation & ~place::Grille) | place::Connue);
    if (!InitFnctTaille(true)) {
        c->setLocalisation(localisation);
        InitFnctTaille(true);
        return false;
    }
    redrawAll();
    return true;
}

void Scroll::AjouteDansComplement(const QList<int>& positions)
{
    for (int at : positions)
        if (Colonne* c = colonne(at))
            c->setLocalisation(c->Localisation() | place::Complement);
    ActualiseZoneComplement();
    ComplAReactiver();
}

void Scroll::DebutDeplacement(int position)
{
    if (!colonne(position))
        return;
    pressCol_ = position;
    numColSurvol_ = position;
    pressX_ = textRect(0, position).center().x();
    pressed_ = true;
    dragging_ = true;
    curMode_ = 101;
    if (surface_)
        surface_->setPointer(kDragPointer);
}

} // namespace grid
