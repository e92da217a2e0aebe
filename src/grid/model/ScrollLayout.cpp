// Loading, applying and saving the saved layouts of a grid, and the layout
// commands of its title menu.
#include "grid/model/Scroll.h"

#include "core/messages/AfficheMessage.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"
#include "grid/model/LayoutStore.h"
#include "platform/dao/ReadSnapshot.h"

namespace grid {

// The order of columns_ is saved along with the widths, and applyColumns() rebuilds it from the
// order of the entries. Columns of width 0 or outside the grid are left out.
QString Scroll::champsScrollNow() const
{
    QList<layout::Entry> entries;
    for (const auto& c : columns_)
        if (c->Largeur() != 0 && (c->isAt(place::Grille) || c->isAt(place::Fixe)))
            entries.append({c->Identifiant(), c->Largeur()});
    return layout::colonnesText(entries);
}

QString Scroll::champsComplNow() const
{
    return layout::complementText(complList_);
}

// The form is measured in twips, the surface in its own units. applyEnvironment() reads them back
// the same way, so the two must not be mixed.
QString Scroll::environnementNow() const
{
    if (!surface_)
        return QString();
    layout::Environment env;
    const QSize form = surface_->formSizeTwips();
    env.formHeightTwips = form.height();
    env.formWidthTwips = form.width();
    const QRect s = surface_->surfaceRect();
    env.surfaceHeight = s.height();
    env.surfaceWidth = s.width();
    env.usableWidth = usableWidth();
    env.surfaceTop = s.top();
    return layout::environmentText(env);
}

std::unique_ptr<LayoutStore> Scroll::openStore()
{
    auto store = std::make_unique<LayoutStore>(db_);
    if (!store->open())
        return nullptr;
    return store;
}

// A returned store guarantees that record is filled, so callers use it without a test. A null
// result covers both a store that does not open and a current layout that is no longer there.
std::unique_ptr<LayoutStore> Scroll::openStoreOnCurrent(std::optional<LayoutRecord>& record)
{
    // The snapshot lives until the return, so it spans both the opening and the read of the
    // record.
    const dao::ReadSnapshot once(db_);
    auto store = openStore();
    if (!store)
        return nullptr;
    record = store->byId(layoutId_);
    if (!record)
        return nullptr;
    return store;
}

void Scroll::loadLayout()
{
    auto store = openStore();
    if (!store)
        return;
    // A type with no layout yet gets a standard one, marked as default and not modifiable, so that
    // the search below has something to find.
    if (!store->firstOf(typeParametrage_)) {
        LayoutRecord standard;
        standard.typeVue = typeParametrage_;
        standard.nom = standardLayoutName();
        standard.defaut = true;
        standard.modifiable = false;
        standard.environnement = environnementNow();
        standard.champsScroll = layout::stored(nouvelleVersion_ ? listeColOrigine_ : origin_.champsScroll);
        standard.champsCompl = layout::stored(nouvelleVersion_ ? listeComplOrigine_ : origin_.champsCompl);
        store->add(standard);
    }
    // The default layout comes first, then the first of the type. If neither can be read, the grid
    // stays as it is.
    std::optional<LayoutRecord> chosen = store->defaultOf(typeParametrage_);
    if (!chosen)
        chosen = store->firstOf(typeParametrage_);
    if (!chosen)
        return;
    applyLayout(chosen->environnement, chosen->champsScroll, chosen->champsCompl);
    // The id is set after the layout is applied, so the host's ParamCharge() is called while
    // layoutId_ still holds the previous one.
    layoutId_ = chosen->id;
}

void Scroll::applyEnvironment(const QString& environnement)
{
    const std::optional<layout::Environment> env = layout::parseEnvironment(environnement);
    if (!env || !surface_)
        return;
    surface_->setFormSizeTwips(QSize(env->formWidthTwips, env->formHeightTwips));
    // The size is read back rather than copied from the text, so the field holds what the surface
    // reports after the change.
    formSizeTwips_ = surface_->formSizeTwips();
    QRect s = surface_->surfaceRect();
    // A top of 0 means that the surface keeps its present top.
    if (env->surfaceTop != 0)
        s.moveTop(env->surfaceTop);
    s.setSize(QSize(env->surfaceWidth, env->surfaceHeight));
    surface_->setSurfaceRect(s);
    if (surface_->hasHeaderSurface())
        surface_->setHeaderWidth(env->surfaceWidth);
    // The margins depend on the form and the surface together, so they are measured once both have
    // their new size. Resize() works from them.
    measureMargins();
}

// With nouvelleVersion_ the list is emptied and rebuilt from the host's descriptions. Otherwise
// the existing columns are kept, and are given their width, place and order from the text.
void Scroll::applyColumns(const QString& champsScroll)
{
    if (nouvelleVersion_) {
        columns_.clear();
        curCol_ = 0;
    } else {
        // The grid mark is first taken off the columns that have a width, keeping only
        // place::Fixe. The loop below puts it back on those the text names, so the others drop out
        // of the grid.
        for (const auto& c : columns_)
            if (c->Largeur() != 0)
                c->setLocalisation(c->isAt(place::Fixe) ? place::Fixe : place::Connue);
    }
    int rank = 1;
    for (const layout::Entry& e : layout::parseColonnes(champsScroll)) {
        if (nouvelleVersion_) {
            auto c = std::make_unique<Colonne>();
            // A column the host does not describe is skipped without using up a rank, so the
            // indexes stay continuous.
            if (!host_ || !host_->DescriptionColonne(nomScroll_, *c, e.identifiant))
                continue;
            c->setLargeur(e.largeur);
            c->setLocalisation(c->Localisation() | place::Grille);
            c->setCorres(c->Numero());
            c->setIdentifiant(e.identifiant);
            c->setIndex(rank);
            // Storage is sized by the column's number, which is also its Corres(), and not by its
            // rank on the screen.
            growStorage(c->Numero());
            columns_.push_back(std::move(c));
        } else if (const int at = positionOf(e.identifiant)) {
            Colonne* c = colonne(at);
            c->setLargeur(e.largeur);
            c->setLocalisation(c->Localisation() | place::Grille);
            if (at != rank) {
                auto moved = std::move(columns_[size_t(at - 1)]);
                columns_.erase(columns_.begin() + (at - 1));
                // A column found at position 5 for rank 2 leaves index 4 and goes in at index 1,
                // pushing those between one place right. An unknown name still uses up a rank
                // here, so rank - 1 can pass the end and has to be held to the size.
                const size_t to = std::min(size_t(rank - 1), columns_.size());
                columns_.insert(columns_.begin() + qsizetype(to), std::move(moved));
            }
        }
        ++rank;
    }
}

void Scroll::applyComplement(const QString& champsCompl)
{
    complList_ = layout::parseComplement(champsCompl);
    if (nouvelleVersion_)
        return;
    // Image columns stay in complList_ but are never marked for the complement.
    for (const QString& id : complList_)
        if (Colonne* c = colonne(positionOf(id)); c && !c->hasStyle(colstyle::Image))
            c->setLocalisation(c->Localisation() | place::Complement);
    // This must follow applyColumns(), whose moves leave the indexes out of step with the
    // positions. With optimisation_ the Corres() values are left alone.
    for (int i = 1; i <= NbCol(); ++i) {
        Colonne* c = colonne(i);
        if (!optimisation_)
            c->setCorres(c->Numero());
        c->setIndex(i);
    }
}

// Only the form, the surface and the columns are changed here. The layout commands call
// InitFnctTaille() and redrawAll() afterwards to rebuild the rectangles and the picture.
void Scroll::applyLayout(const QString& environnement, const QString& champsScroll, const QString& champsCompl)
{
    // Applying the environment changes the form's size; the flag keeps Resize() from spreading
    // that change over the columns.
    applyingLayout_ = true;
    // The current column is kept by name because its position may change. If it is gone from the
    // list, the position found is 0, and the layout commands then choose another column.
    const QString current = Curcol();
    applyEnvironment(environnement.trimmed());
    applyColumns(champsScroll.trimmed());
    applyComplement(champsCompl.trimmed());
    curCol_ = positionOf(current);
    applyingLayout_ = false;
    callOptional([this](GridHost& h) { h.ParamCharge(nomScroll_); });
}

void Scroll::StockerParametrage(bool flagMes)
{
    if (!finParamDone_ || layoutId_ == 0)
        return;
    // The size of a minimized or maximized form is not one to come back to, so nothing is saved in
    // those states.
    if (surface_ && (surface_->formMinimized() || surface_->formMaximized()))
        return;
    std::optional<LayoutRecord> record;
    auto store = openStoreOnCurrent(record);
    if (!store)
        return;
    // The texts go through layout::stored() as they do when written, so that they compare equal
    // with the record when nothing has changed.
    const QString scroll = layout::stored(champsScrollNow());
    const QString complement = layout::stored(champsComplNow());
    const QString env = environnementNow();
    if (scroll == record->champsScroll && complement == record->champsCompl && env == record->environnement)
        return;
    // Answer 2 is the second button, Non. Without flagMes the changes are saved with no question.
    if (flagMes
        && AfficheMessage(QStringLiteral("?#Le paramétrage courant a été modifié.@Voulez-vous enregistrer les changements ?"),
                          QStringLiteral("Paramétrage"), QStringLiteral("+&Oui;-&Non"))
               == 2)
        return;
    store->writeTexts(layoutId_, scroll, complement, env);
}

QList<LayoutMenuEntry> Scroll::layoutMenu()
{
    QList<LayoutMenuEntry> out;
    auto store = openStore();
    if (!store)
        return out;
    int k = 0;
    for (const LayoutRecord& r : store->menuList(typeParametrage_)) {
        ++k;
        out.append({QStringLiteral("&%1 - %2").arg(k).arg(layoutCaption(r)), r.id, r.id == layoutId_});
    }
    return out;
}

void Scroll::ChoisirParametrage(qint32 id)
{
    auto store = openStore();
    if (!store)
        return;
    const std::optional<LayoutRecord> record = store->byId(id);
    // Choosing the layout already in use does not reapply it, so changes made since it was loaded
    // are kept.
    if (record && record->id != layoutId_) {
        complementToRebuild_ = true;
        applyLayout(record->environnement, record->champsScroll, record->champsCompl);
        layoutId_ = record->id;
        InitFnctTaille();
        redrawAll();
    }
    afterLayoutCommand();
}

void Scroll::EnregistrerParametrage(const LayoutNameAsker& ask)
{
    std::optional<LayoutRecord> record;
    auto store = openStoreOnCurrent(record);
    if (!store)
        return;
    const auto answer = ask(QStringLiteral("Enregistrer..."), QStringLiteral("Nom du paramétrage"),
                            layoutCaption(*record), record->defaut);
    // A cancelled question or a blank name leaves the record as it was; the texts are not saved
    // either.
    if (answer && !answer->nom.trimmed().isEmpty()) {
        store->writeName(layoutId_, answer->nom.left(50), answer->defaut);
        store->writeTexts(layoutId_, layout::stored(champsScrollNow()), layout::stored(champsComplNow()),
                          environnementNow());
        // The other defaults are cleared after this one is written, so the type keeps a single
        // default.
        if (answer->defaut)
            store->clearOtherDefaults(typeParametrage_, layoutId_);
    }
    afterLayoutCommand();
}

void Scroll::EnregistrerParametrageSous(const LayoutNameAsker& ask)
{
    auto store = openStore();
    if (!store)
        return;
    const auto answer = ask(QStringLiteral("Enregistrer sous..."), QStringLiteral("Nom du paramétrage"), QString(), false);
    if (answer && !answer->nom.trimmed().isEmpty()) {
        LayoutRecord r;
        r.typeVue = typeParametrage_;
        r.nom = answer->nom.left(50);
        r.modifiable = true;
        r.defaut = answer->defaut;
        // The record is added first because its id is needed to write the texts. An id of 0 means
        // that nothing was added, and the current layout then stays current.
        if (const qint32 id = store->add(r)) {
            layoutId_ = id;
            store->writeTexts(layoutId_, layout::stored(champsScrollNow()), layout::stored(champsComplNow()),
                              environnementNow());
            if (answer->defaut)
                store->clearOtherDefaults(typeParametrage_, layoutId_);
        }
    }
    afterLayoutCommand();
}

void Scroll::SupprimerParametrage()
{
    auto store = openStore();
    if (!store || !store->remove(layoutId_)) {
        afterLayoutCommand();
        return;
    }
    std::optional<LayoutRecord> next = store->defaultOf(typeParametrage_);
    if (!next) {
        next = store->firstOf(typeParametrage_);
        if (next) {
            // When the default was the one removed, the first remaining layout takes its place,
            // both in the store and in the copy held here.
            store->writeName(next->id, next->nom, true);
            next->defaut = true;
        }
    }
    if (next) {
        applyLayout(next->environnement, next->champsScroll, next->champsCompl);
        layoutId_ = next->id;
    } else {
        // No layout is left, so loadLayout() creates the standard one again and makes it current.
        layoutId_ = 0;
        loadLayout();
    }
    InitFnctTaille();
    redrawAll();
    afterLayoutCommand();
}

// A layout may hide the current column or make it display only. Entry is worked out again after
// the column is settled.
void Scroll::afterLayoutCommand()
{
    const Colonne* c = colonne(curCol_);
    if (!c || !c->shownInGrid() || c->hasStyle(colstyle::Affichage))
        curCol_ = positionOf(GetFirstSaisissable());
    recalculeSaisie();
}

void Scroll::RestitutionEnvironnementOrigine()
{
    // The current line has to be accepted before the columns change under it.
    if (complementOpen_ || !validerLigne())
        return;
    // layoutId_ is not changed, so a later StockerParametrage() compares the restored state with
    // the layout that is still current.
    applyLayout(origin_.environnement, origin_.champsScroll, origin_.champsCompl);
    InitFnctTaille();
    redrawAll();
    const Colonne* c = colonne(curCol_);
    if (!c || !c->enterable())
        curCol_ = positionOf(GetFirstSaisissable());
    recalculeSaisie();
    complementToRebuild_ = true;
}

} // namespace grid
