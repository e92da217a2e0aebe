// The complement panel seen from the grid: opening it on the current line
// and taking its values back.
#include "grid/model/Scroll.h"

#include "company/format/ValueFormat.h"
#include "grid/model/GridEditor.h"
#include "grid/model/GridHost.h"

#include <QDate>
#include <QDateTime>

namespace grid {

namespace {

// Dates travel as the text the column shows.
QVariant exchangeValue(const Colonne& c, const QVariant& v)
{
    // Only a real QDate or QDateTime in a column of type 2 is turned into text. A null, or a date
    // already held as a string, passes through unchanged.
    if (c.TypeSaisie() != 2 || (v.typeId() != QMetaType::QDate && v.typeId() != QMetaType::QDateTime))
        return v;
    const QDate d = v.toDate();
    // Without a display format, 5 March 2024 travels as "05/03/2024".
    return c.FormatAff().isEmpty() ? d.toString(QStringLiteral("dd/MM/yyyy")) : FormateValeurEdition(d, c.FormatAff());
}

} // namespace

QString Scroll::Curcol() const
{
    if (complementOpen_ && panel_)
        return panel_->Curcol();
    return GetIdentifiant(curCol_);
}

QObject* Scroll::FormeActive() const
{
    return complementOpen_ && panel_ ? panel_->forme() : nullptr;
}

QObject* Scroll::ControlActif() const
{
    return complementOpen_ && panel_ ? panel_->ControlActif() : nullptr;
}

void Scroll::ComplAReactiver()
{
    // ActiveComplement hands this flag to the panel as aReactiver and tests it again after the
    // wait, so a change made while the panel is open still takes effect.
    complementToRebuild_ = true;
    // The open panel is running its own wait: it goes once it is closed.
    if (!complementOpen_)
        panel_.reset();
}

void Scroll::ActualiseZoneComplement()
{
    // Rebuilt from the columns' current placement. Hidden columns (width 0) and image columns
    // never enter the list, and an empty list is reported to the button as false.
    complList_.clear();
    for (const auto& c : columns_)
        if (c->Largeur() != 0 && c->isAt(place::Complement) && !c->hasStyle(colstyle::Image))
            complList_ << c->Identifiant();
    if (complementButton_)
        complementButton_(!complList_.isEmpty());
}

void Scroll::formatCol(int line, Colonne& c)
{
    // The host gets the column by reference and may change it. Comparing signatures makes the
    // panel rebuild only when something it depends on really changed.
    const QString before = c.signature();
    callHost([&](GridHost& h) { h.SetFormatCol(nomScroll_, line, c); });
    if (hasStyle(gridstyle::Complement) && c.signature() != before)
        ComplAReactiver();
}

ExchangeTable Scroll::exchangeTable()
{
    ExchangeTable table;
    for (const auto& c : columns_) {
        QVariant v;
        if (enMemoire())
            v = memory_.value(curLig_, c->Corres());
        else if (surRecordset())
            v = DonneeL(curLig_, optimisation_ ? QVariant(c->Corres()) : QVariant(c->Identifiant()));
        table.append({c->Identifiant(), exchangeValue(*c, v)});
    }
    return table;
}

// Returns true only after the panel has been shown and closed again. Every refusal returns false;
// those that come after the cell was left also restore the cell, caret or highlight.
bool Scroll::ActiveComplement(const QString& zoneActive)
{
    if (!hasStyle(gridstyle::Complement) || complementOpen_ || !complementFactory_)
        return false;
    if (!dansScroll_ && !modePlacementInitial_)
        GotFocus();
    if (nouvelleVersion_) {
        for (const layout::Entry& e : layout::parseColonnes(listeColOrigine_))
            GetNumCol(e.identifiant, false);
        for (const QString& id : layout::parseComplement(listeComplOrigine_))
            GetNumCol(id, false);
    }
    // complList_ decides the placement: the bit is cleared on every column, then set again on the
    // listed ones. Identifiers that match no column are skipped.
    for (const auto& c : columns_)
        c->setLocalisation(c->Localisation() & ~place::Complement);
    for (const QString& id : complList_)
        if (Colonne* c = colonne(positionOf(id)))
            c->setLocalisation(c->Localisation() | place::Complement);

    // What was typed in the cell reaches the line first: entering the cell
    // again afterwards reads the line.
    const bool inCell = saisie_ && dansScroll_ && celluleFocus_ && editor_ && colonne(curCol_);
    if (inCell) {
        if (editorDiffers())
            records_.lineModified = true;
        takeBack();
    }
    if (!modePlacementInitial_)
        drawCaret(false);
    // The host may refuse to let the cell go. Nothing has been opened yet, so re-entering the cell
    // or redrawing the caret is enough to undo.
    if (hasStyle(gridstyle::CelluleSortie) && host_ && !host_->CelluleLostFocus(nomScroll_)) {
        if (inCell)
            enterCell();
        else if (!modePlacementInitial_)
            drawCaret(true);
        return false;
    }

    ExchangeTable table = exchangeTable();
    // Must run before the panel is created: a changed signature calls ComplAReactiver, which
    // destroys panel_ while complementOpen_ is still false. The test below then makes a new one.
    if (hasStyle(gridstyle::FormatCol))
        for (const QString& id : complList_)
            if (Colonne* c = colonne(positionOf(id)))
                formatCol(curLig_, *c);
    if (saisie_) {
        if (editor_)
            editor_->park();
    } else {
        setHighlight(false);
    }
    if (!panel_) {
        panel_ = complementFactory_();
        complementToRebuild_ = true;
    }
    // Cleared so that values from an earlier opening cannot be applied again.
    complementResult_.clear();
    ComplementCall call;
    call.host = host_;
    call.champsCompl = champsComplNow();
    call.colonnes = this;
    call.style = style_;
    // The panel receives the address of a local table, valid only until this function returns.
    call.tableau = &table;
    call.nomScroll = nomScroll_;
    call.aReactiver = complementToRebuild_;
    call.curLig = curLig_;
    call.saisie = saisieVoulue_ && cours_ == 0 && (!hasStyle(gridstyle::LignesFixes) || records_.holdsLines);
    call.optimisation = optimisation_;
    call.cours = cours_;
    call.tauxInverse = tauxInverse_;
    call.zoneActive = zoneActive;
    call.resultat = &complementResult_;
    if (!panel_ || !panel_->ActiveComplement(call)) {
        // A panel that failed while being rebuilt is dropped, and the next opening starts from a
        // new one. One that was merely reused is kept.
        if (call.aReactiver)
            panel_.reset();
        enterOrHighlight();
        if (saisie_ && editor_ && editor_->visibleAndEnabled())
            editor_->giveFocus();
        return false;
    }
    // During the wait this flag sends Curcol, DonneeL and setCell to the panel. It has to be false
    // again before the results are stored and the line redrawn.
    complementOpen_ = true;
    complementToRebuild_ = false;
    panel_->montreEtAttend();
    complementOpen_ = false;
    if (complementToRebuild_)
        panel_.reset();

    ActualiseZoneComplement();
    if (complementResult_.modifie) {
        for (const ExchangeEntry& e : complementResult_.table) {
            const Colonne* c = colonne(positionOf(e.identifiant));
            if (!c)
                continue;
            // Slots count from 1, so slot 3 is cache[2]. Marking it loaded keeps DonneeL from
            // reading the old field value over it.
            const int slot = c->Corres();
            if (enMemoire()) {
                memory_.setValue(curLig_, slot, e.valeur);
            } else if (slot >= 1 && slot <= records_.cache.size()) {
                records_.cache[slot - 1] = e.valeur;
                records_.loaded[slot - 1] = true;
            }
        }
        records_.lineModified = true;
        records_.holdsLines = true;
    }
    setMajEcran(true);
    AffLigne(curLig_);

    if (saisie_) {
        // The column may have become hidden or closed to entry meanwhile, so the first enterable
        // one takes over.
        if (!colonne(curCol_) || !colonne(curCol_)->enterable())
            curCol_ = positionOf(GetFirstSaisissable());
        focusEnteredCell();
    } else {
        if (editor_ && editor_->visibleAndEnabled())
            editor_->giveFocus();
        setHighlight(true);
    }
    return true;
}

void Scroll::closeComplementFromGrid()
{
    // complementOpen_ is left alone here; ActiveComplement clears it once montreEtAttend returns.
    if (complementOpen_ && panel_)
        panel_->Bouton_Click(1);
}

} // namespace grid
