// The one move operation of a grid, its refusal rules and the line change.
#include "grid/model/Scroll.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "grid/model/GridEditor.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"

#include <algorithm>

namespace grid {

// Tells whether a move code cannot start from the current position. Deplacement asks before it
// touches the cell, so a refusal here costs no redraw and raises no host event. Codes not listed,
// such as Suppression or Tri, go through and can still fail later in changeLigne.
bool Scroll::refused(int code)
{
    const bool fixes = hasStyle(gridstyle::LignesFixes);
    const bool haut = hasStyle(gridstyle::SortieHaut);
    switch (code) {
    case move::CelluleSuivante:
        return (fixes || curLig_ == maxLigne_) && (curLig_ == curMaxLigne_ || curLig_ == maxLigne_)
               && IsLastSaisissable(curCol_);
    case move::CellulePrecedente:
        return curLig_ == 1 && !haut && FirstSaisissable(curCol_);
    case move::PremiereLigne:
        return curLig_ == 1;
    case move::PremiereColonne:
        return curLig_ == 1 && editor_ && editor_->isActive() && FirstSaisissable(curCol_);
    case move::DerniereLigne:
    case move::PageBas:
        return curLig_ == curMaxLigne_;
    case move::PageHaut:
    case move::LigneHaut:
        return curLig_ == 1 && !haut;
    case move::LigneBas:
        // A grid with fixed lines stops at its last used line without a sound; another one goes on
        // to maxLigne_ and beeps there.
        if (fixes)
            return curLig_ == curMaxLigne_;
        if (curLig_ == maxLigne_) {
            windowhooks::beep();
            return true;
        }
        return false;
    case move::Insertion:
        if (fixes)
            return curLig_ == curMaxLigne_;
        if (curMaxLigne_ == maxLigne_) {
            AfficheMessage(QStringLiteral("i#Nombre de ligne maximum atteint !"), QStringLiteral("Attention"));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Scroll::setHighlight(bool on)
{
    if (highlightShown_ != on)
        AffCurseur();
}

// Looks from the position to the right first, then to the left, and gives 0 when no column can be
// entered. With columns 1 and 4 enterable out of 5, position 2 gives 4, and position 5 also gives
// 4 through the second loop. Positions below 1 or beyond NbCol() are accepted.
int Scroll::enterableFrom(int position) const
{
    for (int i = std::max(1, position); i <= NbCol(); ++i)
        if (colonne(i)->enterable())
            return i;
    for (int i = std::min(position, NbCol()); i >= 1; --i)
        if (colonne(i)->enterable())
            return i;
    return 0;
}

// In edit mode curCol_ must be on an enterable column before enterCell runs, hence the fallback to
// the first one; otherwise the highlight alone marks the place.
void Scroll::enterOrHighlight()
{
    if (saisie_) {
        if (!colonne(curCol_) || !colonne(curCol_)->enterable())
            curCol_ = positionOf(GetFirstSaisissable());
        enterCell();
    } else {
        setHighlight(true);
    }
}

void Scroll::afterRefusal()
{
    // leaveCell has cleared this flag, yet the user stays in the cell. It is set again without a
    // new CelluleGotFocus, since for the host the cell is simply still current.
    celluleFocus_ = true;
    enterOrHighlight();
}

// Gives up the current cell, with the host's consent when CelluleSortie is set. False means the
// cell is still the current one; aborted tells an error raised in the handler from a plain refusal
// by the host.
bool Scroll::leaveCell(bool& aborted)
{
    aborted = false;
    if (!modePlacementInitial_)
        drawCaret(false);
    if (hasStyle(gridstyle::CelluleSortie) && !modePlacementInitial_ && celluleFocus_ && host_) {
        const bool ok = host_->CelluleLostFocus(nomScroll_);
        // errScroll_ is tested before the answer: after an error the caret is left undrawn, while
        // a plain refusal draws it again and puts the editor back in place.
        if (errScroll_ != 0) {
            aborted = true;
            return false;
        }
        if (!ok) {
            if (!modePlacementInitial_)
                drawCaret(true);
            if (editor_)
                editor_->afterPlace();
            return false;
        }
    }
    // From here the cell is given up: the editor is parked first, then the cell is painted by the
    // grid itself.
    celluleFocus_ = false;
    if (editor_)
        editor_->park();
    AffCellule(curLig_, curCol_);
    return true;
}

// The steps run in a fixed order: refusal test, leaving the cell, line change, column choice,
// entering the new cell. An absent movement, line or column skips its step. False covers refusals
// and errors alike; moveAccepted_ turns false only when the line or cell change itself is refused,
// not for the early returns.
bool Scroll::Deplacement(std::optional<int> mouvement, std::optional<int> ligne, const QString& colonneId,
                         const QVariant& value)
{
    moveAccepted_ = true;
    if (mouvement) {
        if (refused(*mouvement))
            return false;
        cause_ = *mouvement;
        if (hasStyle(gridstyle::SortieHaut) && curLig_ == 1) {
            const int m = *mouvement;
            if (m == move::LigneHaut || m == move::PageHaut
                || (m == move::CellulePrecedente && (!saisie_ || FirstSaisissable(curCol_))))
                cause_ = cause::SortieHaut;
        }
    }
    // The host and editor calls made while leaving can change cause_, which setCurLig, setCurcol
    // and others also write, so the value is kept here and put back afterwards.
    const int kept = cause_;

    // In edit mode without the grid being entered, neither branch runs: there is no cell to leave
    // and no highlight to remove.
    if (saisie_ && dansScroll_) {
        // The entry is compared before takeBack runs. The flag it sets is what makes changeLigne
        // write the record; a deletion does not set it, as its line goes unwritten.
        if (editor_ && colonne(curCol_) && editorDiffers() && cause_ != move::Suppression)
            records_.lineModified = true;
        takeBack();
        bool aborted = false;
        // No afterRefusal is needed here, because a refused leaveCell has not given up the cell.
        if (!leaveCell(aborted))
            return false;
    } else if (!saisie_ && cause_ != cause::SortieHaut) {
        if (editor_) {
            editor_->beforeMove();
            if (editor_->typeSaisie() == 3)
                editor_->showList(false);
        }
        if (!modePlacementInitial_)
            setHighlight(false);
    }

    cause_ = kept;
    if (cause_ == cause::SortieHaut) {
        // The exit code has served its purpose, so cause_ shows the real movement again before the
        // host is called. changeLigne does not run on this path: the line is neither changed nor
        // written.
        if (mouvement)
            cause_ = *mouvement;
        if (!modePlacementInitial_)
            callHost([this](GridHost& h) { h.retourentete2(nomScroll_); });
        return true;
    }

    bool accepted = true;
    if (mouvement) {
        switch (*mouvement) {
        case move::CelluleSuivante:
            // Outside edit mode there is no current cell to step from, so next and previous cell
            // act as line down and line up.
            accepted = saisie_ ? celluleSuivante() : changeLigne(move::LigneBas);
            break;
        case move::CellulePrecedente:
            accepted = saisie_ ? cellulePrecedente() : changeLigne(move::LigneHaut);
            break;
        case move::PremiereColonne:
            accepted = changeLigne(move::PremiereColonne);
            if (accepted)
                curCol_ = positionOf(GetFirstSaisissable());
            break;
        case move::Tri:
            accepted = changeLigne(move::PremiereLigne);
            if (accepted && errScroll_ == 0)
                TriScroll(0, value.toInt());
            break;
        default:
            accepted = changeLigne(*mouvement);
            break;
        }
    }
    if (errScroll_ != 0)
        return false;
    // A line equal to curLig_ is skipped, so the line events are not raised and no record is
    // written for a move within the line.
    if (accepted && ligne && *ligne != curLig_)
        accepted = changeLigne(move::AllerLigne, *ligne);
    if (errScroll_ != 0)
        return false;
    // The cell was already left above, so it has to be entered or highlighted again on the line
    // where the user stays.
    if (!accepted) {
        moveAccepted_ = false;
        afterRefusal();
        return false;
    }

    // The answer of chooseColumn is not used: a column that cannot be chosen leaves curCol_ as it
    // is, and the move still succeeds.
    if (!colonneId.isNull() && saisie_)
        chooseColumn(colonneId);
    if (curCol_ == 0)
        curCol_ = NbCol() > 0 ? 1 : 0;

    // deleteLine has already lowered deleting_ again when its own move gets here, so this test
    // holds back only moves started from within a deletion.
    if (!modePlacementInitial_ && deleting_ == 0) {
        recalculeSaisie();
        if (saisie_) {
            // The column carried over may not be enterable here, so the nearest search starts from
            // it rather than from column 1.
            if (!colonne(curCol_) || !colonne(curCol_)->enterable())
                curCol_ = enterableFrom(curCol_);
            enterCell();
            if (hasStyle(gridstyle::CelluleEntree) && !celluleFocus_) {
                // Set before the host is called, so that a move started from the handler finds a
                // cell in focus and leaves it properly.
                celluleFocus_ = true;
                callHost([this](GridHost& h) { h.CelluleGotFocus(nomScroll_); });
                if (errScroll_ != 0)
                    return false;
            }
            celluleFocus_ = true;
        } else {
            if (editor_) {
                editor_->setTypeSaisie(0);
                editor_->afterPlace();
            }
            setHighlight(true);
        }
    }
    if (hasStyle(gridstyle::ForcerSortie))
        callHost([this](GridHost& h) { h.ForcerSortie(nomScroll_); });
    return true;
}

// Sets curCol_ only on success. An enterable column is taken as it is; a shown one that is not
// enterable passes the choice to the next enterable column on its right, never to the left. Asked
// for column 2 with only 1 and 4 enterable, it takes 4.
bool Scroll::chooseColumn(const QString& identifiant)
{
    const int at = positionOf(identifiant);
    Colonne* c = colonne(at);
    if (!c)
        return false;
    if (c->enterable()) {
        curCol_ = at;
        return true;
    }
    if (c->shownInGrid()) {
        for (int i = at + 1; i <= NbCol(); ++i)
            if (colonne(i)->enterable()) {
                curCol_ = i;
                return true;
            }
        return false;
    }
    if (c->Largeur() != 0)
        AfficheMessage(QStringLiteral("i#La colonne '") + c->TitreLong()
                           + QStringLiteral("'@n'est pas gérée !@Pour cela veuillez revoir votre paramétrage."),
                       QStringLiteral("Attention"));
    else
        AfficheMessage(QStringLiteral("i#Colonne : non accessible (Largeur 0)!"), QStringLiteral("Attention"));
    return false;
}

// Steps to the next enterable column on the right and, past the last, to the first one of the line
// below. When changeLigne refuses, curCol_ is left unchanged.
bool Scroll::celluleSuivante()
{
    for (int i = curCol_ + 1; i <= NbCol(); ++i)
        if (colonne(i)->enterable()) {
            curCol_ = i;
            return true;
        }
    if (!changeLigne(move::LigneBas))
        return false;
    curCol_ = positionOf(GetFirstSaisissable());
    return true;
}

bool Scroll::cellulePrecedente()
{
    // The bound lets a curCol_ beyond the last column start at NbCol() instead of reading a column
    // that does not exist.
    for (int i = std::min(curCol_, NbCol() + 1) - 1; i >= 1; --i)
        if (colonne(i)->enterable()) {
            curCol_ = i;
            return true;
        }
    if (!changeLigne(move::LigneHaut))
        return false;
    // The edit state is worked out again for the line just reached before the last enterable
    // column is looked for; without edit mode the column stays.
    recalculeSaisie();
    if (saisie_)
        for (int i = NbCol(); i >= 1; --i)
            if (colonne(i)->enterable()) {
                curCol_ = i;
                break;
            }
    return true;
}

// Leaves the current line, with the host's consent and its record written, then computes, shows
// and loads the target. It returns false before moving when any of these steps refuses, and the
// callers then stay where they were.
bool Scroll::changeLigne(int code, int ligne)
{
    bool answer = true;
    if (hasStyle(gridstyle::LigneSortie) && !modePlacementInitial_ && host_) {
        answer = host_->LigneLostFocus(nomScroll_);
        if (errScroll_ != 0 || !answer)
            return false;
    }
    // A line that cannot be written keeps the user on it, entries intact,
    // unless its record is gone.
    if (surRecordset() && records_.lineModified && code != move::Suppression && !EcritLigne()
        && !records_.bookmarkFailed)
        return false;
    // The entries are now written, or dropped with a deleted or vanished record, so the next line
    // starts unmodified.
    records_.lineModified = false;

    int target = curLig_;
    switch (code) {
    case move::LigneHaut: target = curLig_ - 1; break;
    case move::LigneBas: target = curLig_ + 1; break;
    case move::PageHaut: target = curLig_ - nbLigne_ + 1; break;
    case move::PageBas: target = curLig_ + nbLigne_ - 1; break;
    case move::PremiereLigne: target = 1; break;
    case move::DerniereLigne: target = curMaxLigne_; break;
    case move::AllerLigne: target = ligne; break;
    case move::Insertion: insertLine(); break;
    case move::Suppression:
        if (!deleteLine())
            return false;
        break;
    // Only the host's consent and the writing are wanted here; line and display stay as they are.
    // validerAvantMenu relies on this.
    case move::Validation: return answer;
    default: break;
    }
    // The inner max keeps the upper bound at 1 or more, as std::clamp is undefined when its bounds
    // cross.
    target = std::clamp(target, 1, std::max(1, maxLigne_));

    if (target > curMaxLigne_) {
        const bool creates = (code == move::LigneBas && curMaxLigne_ < maxLigne_)
                             || (code == move::AllerLigne && hasStyle(gridstyle::LigneSuivante)
                                 && target == curMaxLigne_ + 1);
        if (creates && hasStyle(gridstyle::LignesFixes)) {
            target = std::max(1, curMaxLigne_);
        } else if (creates) {
            // An empty bookmark keeps the list in step with the lines, which deleteLine relies on
            // when it removes entry curLig_ - 1.
            if (surRecordset())
                records_.bookmarks.append(QByteArray());
            curMaxLigne_ = target;
        } else {
            target = std::max(1, curMaxLigne_);
        }
    }

    // The line is shown before it is loaded, and the steps after this read curLig_ instead of
    // target.
    montreLigne(target, code);
    chargeLigne();
    if (hasStyle(gridstyle::FormatLigne) && curLig_ <= curMaxLigne_)
        callHost([this](GridHost& h) { h.SetFormatLigne(nomScroll_, curLig_); });
    if (hasStyle(gridstyle::LigneEntree) && !modePlacementInitial_)
        callHost([this](GridHost& h) { h.LigneGotFocus(nomScroll_); });
    // Done quietly, since a change of value reaching VScrollChange would start another move.
    setScrollBarQuietly(std::max(1, curMaxLigne_), curLig_);
    return true;
}

void Scroll::setCurLig(int n)
{
    if (n == curLig_)
        return;
    // The complement is closed while curLig_ still names the old line.
    closeComplementFromGrid();
    if (curCol_ == 0 && saisie_)
        curCol_ = positionOf(GetFirstSaisissable());
    cause_ = cause::LigneHote;
    Deplacement(std::nullopt, n);
}

void Scroll::setCurcol(const QString& identifiant)
{
    cause_ = cause::ColonneHote;
    // An open complement gets the first chance to take the column. Only a column shown in the grid
    // closes it; for another one the call ends without a move.
    if (complementOpen_ && panel_) {
        if (panel_->CurColonne(identifiant))
            return;
        const Colonne* c = colonne(positionOf(identifiant));
        if (!c || !c->shownInGrid())
            return;
        closeComplementFromGrid();
    } else {
        // With curCol_ at 0 no column is current, so equal positions do not count as already being
        // there.
        if (positionOf(identifiant) == curCol_ && curCol_ != 0)
            return;
        const Colonne* c = colonne(positionOf(identifiant));
        // A field kept in the complement only is entered there.
        if (c && hasStyle(gridstyle::Complement) && !c->shownInGrid() && c->hasStyle(colstyle::Saisissable)
            && complList_.contains(c->Identifiant(), Qt::CaseInsensitive)) {
            ActiveComplement(c->Identifiant());
            return;
        }
    }
    Deplacement(std::nullopt, std::nullopt, identifiant);
}

void Scroll::MoveCellule(int ligne, const QString& colonneId)
{
    cause_ = cause::MoveCellule;
    const bool sameColumn = positionOf(colonneId) == curCol_ && curCol_ != 0;
    // Unchanged parts are left out, so that a move within one line does not run changeLigne. Line
    // and column both unchanged still leave the cell and enter it again.
    if (sameColumn)
        Deplacement(std::nullopt, ligne);
    else if (ligne == curLig_)
        Deplacement(std::nullopt, std::nullopt, colonneId);
    else
        Deplacement(std::nullopt, ligne, colonneId);
}

void Scroll::VScrollChange(int value)
{
    // Values that arrive before the grid is set up, or while Insere and Supprime hold
    // ignoreScrollBar_, are not moves by the user.
    if (!finParamDone_ || ignoreScrollBar_)
        return;
    if (!dansScroll_)
        GotFocus();
    cause_ = cause::BarreDefilement;
    Deplacement(std::nullopt, value);
}

} // namespace grid
