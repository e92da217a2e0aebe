// What the list's owner asks of the window: its view, query and clauses,
// the moves and marks over its records, and what a print reads from it.
#include "lists/window/frmZUVListe.h"

#include "lists/views/SavedViews.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmListeVues.h"

#include <QScrollBar>

namespace lists {

// The clause is kept here and handed to the engine, but no rows are read again: the list on screen
// stays as it is until something regenerates it.
void frmZUVListe::AddWherePrincipal(const QString& Clause)
{
    mainClause_ = Clause;
    engine_->setMainClause(Clause);
}

// The engine stores the clause in either case; rows are read again at once only when the window is
// visible and activated. Before that, the clause waits for the first reading.
void frmZUVListe::AddWhere(const QString& Clause, bool FlagDistinctRow)
{
    engine_->setClause(Clause, FlagDistinctRow);
    if (isVisible() && activated_) {
        const QString effective = engine_->effectiveClause();
        engine_->regenerate(&effective);
        afterMove();
    }
}

// Returns false when the engine refuses the view, before the title, scroll position or search
// column are touched.
bool frmZUVListe::SetVue(qint32 ID)
{
    // Runs before applyView, while the engine still holds the view being left.
    if (activated_)
        EnregPropListe();
    if (!engine_->applyView(ID, forceSqlVueStd_))
        return false;
    hscroll_->setValue(0);
    TitreListe(engine_->view().nom);
    showTotals(false);
    // A negative sorted column, meaning no sort column, falls back to column 0; setSearchColumn
    // ignores even that when the view has no columns.
    setSearchColumn(qMax(0, engine_->sortedColumn()));
    // showTotals(false) returns early if the totals were already off, so the line count is set
    // here in both cases, before the page is read.
    engine_->setPageLines(page_->linesFitting());
    engine_->refreshPage();
    page_->columnsMovable = !layoutsLocked() && !engine_->starQuery();
    enableButtons();
    afterMove();
    return true;
}

bool frmZUVListe::SetSql(const QString& Txt)
{
    if (!engine_->setSql(Txt))
        return false;
    engine_->refreshPage();
    enableButtons();
    afterMove();
    return true;
}

// With titre_ "Clients" and a view named "Paris", the caption is "Clients : Paris", plus the
// filter mention while one is active. An empty name, a single space or the list's own title adds
// nothing. viewTitle_ keeps the text so that TraiteFiltre can rebuild the caption.
void frmZUVListe::TitreListe(const QString& Txt)
{
    viewTitle_ = Txt;
    QString caption = titre_;
    if (Txt != QLatin1String(" ") && Txt != titre_ && !Txt.isEmpty())
        caption += QStringLiteral(" : ") + Txt;
    if (filterActive_)
        caption += QStringLiteral(" [Filtre en cours...]");
    setWindowTitle(caption);
}

void frmZUVListe::OuvreVues()
{
    if (simple_)
        return;
    setFocus();
    openViewsDialog(this);
}

QString frmZUVListe::GetRequete() const { return engine_->queryText(); }
QString frmZUVListe::OrderBy() const { return engine_->parts().orderBy; }
QVariant frmZUVListe::GetID(bool FlAff) const { return engine_->getId(FlAff); }
// Tests engine_ first, so it can be asked before the engine exists; the accessors around it need
// the engine.
bool frmZUVListe::EnregValide() const { return engine_ && engine_->hasCurrent(); }
long long frmZUVListe::NbrSelect() { return engine_->markedCount(); }

long long frmZUVListe::NbrTotal()
{
    const long long n = engine_->recordCount();
    updateCounters();
    return n;
}

QVariant frmZUVListe::MoveFirst() { const QVariant v = engine_->moveFirst(); afterMove(); return v; }
QVariant frmZUVListe::MoveNext() { const QVariant v = engine_->moveNext(); afterMove(); return v; }
QVariant frmZUVListe::MovePrevious() { const QVariant v = engine_->movePrevious(); afterMove(); return v; }
QVariant frmZUVListe::MoveLast() { const QVariant v = engine_->moveLast(); afterMove(); return v; }
bool frmZUVListe::EOF_() const { return engine_->eof(); }
bool frmZUVListe::BOF_() const { return engine_->bof(); }
int frmZUVListe::Delete() { const int e = engine_->deleteCurrent(); afterMove(); return e; }
int frmZUVListe::DeleteSelect() { const int e = engine_->deleteSelect(); afterMove(); return e; }
qint32 frmZUVListe::IdVue() const { return engine_->view().id; }

int frmZUVListe::Positionne(long long Saut, int TypePosit, const QByteArray& BookM)
{
    const int r = engine_->moveTo(Saut, TypePosit, BookM);
    afterMove();
    return r;
}

void frmZUVListe::Sélectionne(bool FlAff, bool flDésélection)
{
    engine_->toggleMark(flDésélection);
    updateCounters();
    if (FlAff)
        page_->update();
}

// With FlagMAJAffichage false the marks are gone but the counters and page still show them, so the
// caller has to refresh.
int frmZUVListe::DeselectionGlobale(bool FlagMAJAffichage)
{
    const int last = engine_->clearAllMarks();
    toutSelectionner_ = false;
    if (FlagMAJAffichage) {
        updateCounters();
        page_->update();
    }
    return last;
}

// An invalid variant regenerates without passing a clause, as TestRecordCount does; a valid one is
// passed on even when its text is empty.
void frmZUVListe::RegénèreRcs(const QVariant& NewAddWhere)
{
    if (NewAddWhere.isValid()) {
        const QString clause = NewAddWhere.toString();
        engine_->regenerate(&clause);
    } else {
        engine_->regenerate();
    }
    afterMove();
}

QVariant frmZUVListe::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    // The sort and filter are published before the owner is consulted, so a print gets them even
    // when there is no owner.
    if (Msg == 1) {
        printing::AffecteVariableEdition(QStringLiteral("Classement"), OrderBy());
        printing::AffecteVariableEdition(QStringLiteral("Filtre"), engine_->parts().where);
    }
    if (!owner_ || ARG.size() > 7)
        return 0;
    return owner_->FROMZUVIMPR(Msg, ARG);
}

// Suspensions nest (a form's print around the list's own): the display
// resumes at the outermost resume.
void frmZUVListe::SynchroAff(int X)
{
    if (X == 0) {
        // Only the outermost suspension records the bookmark; an inner one would record a row the
        // print has already moved to.
        if (syncDepth_++ == 0)
            syncBookmark_ = engine_->hasCurrent() ? engine_->page()[engine_->currentLine()].bookmark : QByteArray();
        suspended_ = true;
        return;
    }
    // For calls 0, 0, 1, 1 the depth goes 1, 2, 1, 0: the third call stops here and the fourth
    // restores the row. A resume without a suspension passes through and just refreshes.
    if (syncDepth_ > 0 && --syncDepth_ > 0)
        return;
    // Cleared before afterMove, which does nothing while the flag is set.
    suspended_ = false;
    if (!syncBookmark_.isEmpty())
        engine_->moveTo(0, PositBookmark, syncBookmark_);
    syncBookmark_.clear();
    afterMove();
}

frmZUVListe::ViewInfo frmZUVListe::GetInfosVueCourante() const
{
    ViewInfo infos;
    infos.idVue = engine_->view().id;
    infos.table = table_;
    infos.nomVue = engine_->view().nom;
    infos.columns = engine_->columns();
    return infos;
}

// The value MoveFirst returns is dropped; the answer is whether a row was reached, so an empty
// list gives false.
bool frmZUVListe::moveToFirst()
{
    MoveFirst();
    return !engine_->eof();
}

bool frmZUVListe::moveToNext()
{
    MoveNext();
    return !engine_->eof();
}

QVariant frmZUVListe::valeur(const QString& champ)
{
    return engine_->valueOf(champ);
}

} // namespace lists
