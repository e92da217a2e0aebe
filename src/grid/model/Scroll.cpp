/*
 * Holds the columns of a grid and carries out its set-up. The host adds or describes columns, then
 * FinParam fills in unset sizes, measures margins, creates storage, applies the saved layout and
 * settles the geometry, in an order that depends on its flag. Columns are owned here and addressed
 * by position from 1, with 0 for none. GetNumCol has the host describe an unknown column and
 * widens the storage for it, while recalculeSaisie derives whether entry is possible from the
 * columns, the rate and the wanted state.
 */
#include "grid/model/Scroll.h"
#include "grid/model/GridEditor.h"

#include "core/messages/AfficheMessage.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"
#include "grid/model/LayoutStore.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace grid {

namespace {

constexpr int kDefaultLineHeight = 16;
constexpr int kDefaultMaxLines = 500;
constexpr int kScrollBarWidth = 16;

} // namespace

Scroll::Scroll() = default;

Scroll::~Scroll()
{
    // Saving happens in the destructor's body because the columns and other members still exist
    // there.
    try {
        StockerParametrage(false);
    } catch (...) {
        // A destructor throws nothing; the layout was already reported or is only lost for this change.
    }
}

void Scroll::callHost(const std::function<void(GridHost&)>& call)
{
    // Unlike callOptional, an error raised by the host goes on to the caller.
    if (host_)
        call(*host_);
}

void Scroll::callOptional(const std::function<void(GridHost&)>& call)
{
    if (!host_)
        return;
    try {
        call(*host_);
    } catch (...) {
        // The optional callbacks are called under an error trap: their failure leaves the grid as it is.
    }
}

// --- Columns -----------------------------------------------------------------

int Scroll::positionOf(const QString& identifiant) const
{
    // Texts equal but for case have the same length: the others are passed
    // over without comparing, and the usual spelling is matched exactly.
    for (size_t i = 0; i < columns_.size(); ++i) {
        const QString& id = columns_[i]->Identifiant();
        if (id.size() == identifiant.size()
            && (id == identifiant || id.compare(identifiant, Qt::CaseInsensitive) == 0))
            return int(i) + 1;
    }
    return 0;
}

Colonne* Scroll::colonne(int position) const
{
    // Position 0, meaning no column, fails the range test. The pointer is not owned by the caller
    // and dies when DeleteCol removes the column.
    if (position < 1 || position > NbCol())
        return nullptr;
    return columns_[size_t(position - 1)].get();
}

QString Scroll::GetIdentifiant(int i) const
{
    const Colonne* c = colonne(i);
    return c ? c->Identifiant() : QString();
}

QString Scroll::GetFirstSaisissable() const
{
    for (const auto& c : columns_)
        if (c->enterable())
            return c->Identifiant();
    return QString();
}

bool Scroll::FirstSaisissable(int position) const
{
    // The position itself is not tested. With columns 2 and 4 enterable, positions 1 and 2 give
    // true and 3 gives false.
    for (int i = 1; i < position && i <= NbCol(); ++i)
        if (colonne(i)->enterable())
            return false;
    return true;
}

bool Scroll::IsLastSaisissable(int position) const
{
    for (int i = position + 1; i <= NbCol(); ++i)
        if (colonne(i)->enterable())
            return false;
    return true;
}

void Scroll::AddCol(std::unique_ptr<Colonne> c, const QVariant& before)
{
    if (!c)
        return;
    if (c->Style() == 0)
        c->setStyle(colstyle::Saisissable | 8);
    // Both checks come before the insertion, so an error leaves the list unchanged. Identifiers
    // differing only in case count as duplicates.
    if (positionOf(c->Identifiant()) != 0)
        throw runtime::RuntimeError(457, QStringLiteral("Cette clé est déjà associée à un élément de cette collection"));
    int at = NbCol() + 1;
    if (before.isValid() && !before.isNull()) {
        // A text is looked up as an identifier, even "2"; an unknown one gives position 0 and so
        // raises error 5.
        at = before.typeId() == QMetaType::QString ? positionOf(before.toString()) : before.toInt();
        if (at < 1 || at > NbCol())
            throw runtime::RuntimeError(5, QStringLiteral("Argument ou appel de procédure incorrect"));
    }
    columns_.insert(columns_.begin() + (at - 1), std::move(c));
}

void Scroll::DeleteCol(const QVariant& v)
{
    const int at = v.typeId() == QMetaType::QString ? positionOf(v.toString()) : v.toInt();
    if (at < 1 || at > NbCol())
        return;
    columns_.erase(columns_.begin() + (at - 1));
    // The current position must keep naming the same column: with 3 current, deleting 1 makes it
    // 2, and deleting 3 leaves none.
    if (curCol_ == at)
        curCol_ = 0;
    else if (curCol_ > at)
        --curCol_;
}

int Scroll::storageSlots() const
{
    return enMemoire() ? memory_.slotCount() : int(records_.cache.size());
}

void Scroll::growStorage(int slotCount)
{
    // Slots are only ever added, and both storages are widened whichever one is in use.
    if (slotCount <= storageSlots())
        return;
    memory_.growSlots(slotCount);
    records_.growSlots(slotCount);
}

Colonne* Scroll::GetCol(const QVariant& v)
{
    const QString id = v.toString();
    if (const int at = positionOf(id))
        return colonne(at);
    // The message is silenced here because this method shows its own, which would otherwise appear
    // twice.
    const int at = GetNumCol(id, false);
    if (at < 0) {
        AfficheMessage(QStringLiteral("!#Colonne : ") + id + QStringLiteral(" non référencée !"), QStringLiteral("Attention"));
        return nullptr;
    }
    return colonne(at);
}

int Scroll::GetNumCol(const QString& s, bool bAffMes)
{
    if (const int at = positionOf(s))
        return at;
    auto c = std::make_unique<Colonne>();
    const bool described = host_ && host_->DescriptionColonne(nomScroll_, *c, s);
    if (!described) {
        if (bAffMes)
            AfficheMessage(QStringLiteral("!#Colonne : ") + s + QStringLiteral(" non référencée !"), QStringLiteral("Attention"));
        return -1;
    }
    // The host's number is also the storage slot, so storage grows to that number and not to the
    // column count: a fourth column numbered 12 needs 12 slots.
    c->setCorres(c->Numero());
    c->setIdentifiant(s);
    c->setIndex(NbCol() + 1);
    const bool inComplement = std::any_of(complList_.begin(), complList_.end(), [&](const QString& id) {
        return id.compare(s, Qt::CaseInsensitive) == 0;
    });
    // A complement column gains that place and loses the grid one, keeping its other bits; a
    // column not in the list is only known.
    c->setLocalisation(inComplement ? (c->Localisation() | place::Complement) & ~place::Grille : place::Connue);
    // Read before the column is moved into the list, after which `c` is null.
    const int numero = c->Numero();
    columns_.push_back(std::move(c));
    growStorage(numero);
    return NbCol();
}

// --- Set-up ------------------------------------------------------------------

// Hosts all pass the same section, so the entry (the host's own name) is the
// key when given: else their layouts and sort tables would overwrite each
// other's.
bool Scroll::ChargeTaille(const QString& section, const QString& entree)
{
    // A key set earlier wins. Otherwise an entry " CommandesClients " gives "CommandesC", cut to
    // the length the layout table keeps.
    if (typeParametrage_.isEmpty())
        typeParametrage_ = (entree.trimmed().isEmpty() ? section : entree.trimmed()).left(10);
    return true;
}

void Scroll::measureMargins()
{
    if (!surface_)
        return;
    const QRect s = surface_->surfaceRect();
    const QSize inner = surface_->formInnerSize();
    // Negative when the surface stops short of the form's edge: top 40 and height 300 in a form
    // 400 high give -60.
    margeBas_ = s.top() + s.height() - inner.height();
    margeDroite_ = s.left() + s.width() - inner.width();
}

void Scroll::numberColumns()
{
    for (int i = 1; i <= NbCol(); ++i) {
        Colonne* c = colonne(i);
        c->setNumero(i);
        // Under Optimisation callers address cells by slot, so a column must keep its slot when
        // its position changes.
        if (!optimisation_)
            c->setCorres(i);
    }
}

void Scroll::keepEnvironment()
{
    // Snapshot of the state before a saved layout is applied, so FinParam calls this ahead of
    // loadLayout.
    origin_.environnement = environnementNow();
    if (nouvelleVersion_) {
        origin_.champsScroll = listeColOrigine_;
        origin_.champsCompl = listeComplOrigine_;
        return;
    }
    origin_.champsScroll = champsScrollNow();
    QStringList complement;
    for (const auto& c : columns_)
        if (c->Largeur() != 0 && c->isAt(place::Complement) && !c->hasStyle(colstyle::Image))
            complement << c->Identifiant();
    origin_.champsCompl = layout::complementText(complement);
    complList_ = complement;
    numberColumns();
}

void Scroll::FinParam(bool bFlagNouvelleVersion)
{
    // Scroll bar events stay ignored until the end of set-up, so they cannot act on a half-built
    // grid.
    ignoreScrollBar_ = true;
    nouvelleVersion_ = bFlagNouvelleVersion;
    // The line height comes first because the titles copy it: with neither set both are 16, with
    // lines at 20 the titles are 20 too.
    if (hauteurLigne_ == 0)
        hauteurLigne_ = kDefaultLineHeight;
    if (hauteurTitre_ == 0)
        hauteurTitre_ = hauteurLigne_;
    if (!saisieSet_)
        setSaisieSansTraite(true);
    // Until a cell is entered the field is out of sight, not an empty box
    // over the titles.
    if (editor_) {
        editor_->setText(QString());
        editor_->park();
    }
    // Done after the defaults, so the separate header receives a filled-in height. The grid's own
    // title height then drops to 0.
    if (surface_ && surface_->hasHeaderSurface()) {
        headerHeight_ = hauteurTitre_;
        hauteurTitre_ = 0;
    }
    if (!titleFontTaken_ && canvas_) {
        const TitleFont surfaceFont = canvas_->surfaceFont();
        titleFont_ = TitleFont{surfaceFont.name, surfaceFont.size, 0, false, false, false};
        titleFontTaken_ = true;
    }
    if (surface_ && surface_->hasScrollBar()) {
        surface_->setScrollBarWidth(kScrollBarWidth);
        barre_ = true;
    }
    measureMargins();
    // Here the layout is loaded before the storage exists, because the slot count is the highest
    // number among the columns then present: 2, 5 and 9 need 9 slots.
    if (nouvelleVersion_) {
        keepEnvironment();
        loadLayout();
    }
    if (maxLigne_ == 0)
        maxLigne_ = kDefaultMaxLines;
    int slotCount = NbCol();
    if (nouvelleVersion_) {
        slotCount = 0;
        for (const auto& c : columns_)
            slotCount = std::max(slotCount, c->Numero());
    }
    memory_.create(enMemoire() ? maxLigne_ : 0, slotCount);
    records_.createCache(slotCount);
    // Here the columns were added beforehand, so their count sizes the storage. They are numbered
    // again after loading so that numbers and indexes follow the order the layout leaves.
    if (!nouvelleVersion_) {
        keepEnvironment();
        loadLayout();
        numberColumns();
        for (int i = 1; i <= NbCol(); ++i)
            colonne(i)->setIndex(i);
    }
    complementToRebuild_ = hasStyle(gridstyle::Complement);
    // From here on setHauteurTitre sets the separate header's height, and recalculeSaisie takes
    // fixed lines into account.
    finParamDone_ = true;
    InitFnctTaille();
    premiereLigne_ = 1;
    curLig_ = 1;
    if (surface_ && barre_)
        surface_->setScrollBarRange(1, 1);
    if (surface_)
        formSizeTwips_ = surface_->formSizeTwips();
    cause_ = cause::Repos;
    ignoreScrollBar_ = false;
}

void Scroll::setHauteurTitre(int v)
{
    if (finParamDone_ && surface_ && surface_->hasHeaderSurface())
        headerHeight_ = v;
    else
        hauteurTitre_ = v;
}

void Scroll::setCours(double v)
{
    // Setting the same rate again recomputes the entry state but does not mark the complement for
    // rebuilding.
    if (v != cours_)
        complementToRebuild_ = true;
    cours_ = v;
    recalculeSaisie();
}

void Scroll::setMajEcran(bool v)
{
    majEcran_ = v;
    if (barre_ && cause_ != move::Insertion && cause_ != move::Suppression)
        ignoreScrollBar_ = !v;
}

// --- Entry state ---------------------------------------------------------------

void Scroll::recalculeSaisie()
{
    bool enterable = false;
    for (const auto& c : columns_)
        enterable = enterable || c->enterable();
    // A rate such as 1.2 blocks entry; only 0 and 1 allow it. The wanted state is kept apart, so
    // entry comes back once the conditions hold again.
    bool possible = saisieVoulue_ && enterable && (cours_ == 0 || cours_ == 1);
    // With fixed lines, entry also needs a recordset that holds lines, which is checked only once
    // set-up is done.
    if (possible && finParamDone_ && hasStyle(gridstyle::LignesFixes))
        possible = records_.holdsLines;
    saisie_ = possible;
}

bool Scroll::validerLigne()
{
    // Without the line-exit style, during initial placement or without a host, the line is
    // accepted unasked.
    if (hasStyle(gridstyle::LigneSortie) && !modePlacementInitial_ && host_)
        return host_->LigneLostFocus(nomScroll_);
    return true;
}

} // namespace grid
