// Cell values in both storages, and the binding, writing and direct
// handling of a recordset's lines.
#include "grid/model/Scroll.h"

#include "core/format/Numbers.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "grid/model/GridEditor.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace grid {

namespace {

// Stands in for the values of a line whose record can no longer be reached.
const QString kSupprime = QStringLiteral("<Elément supprimé>");

bool isText(int type)
{
    return type == dao::dbText || type == dao::dbMemo;
}

// A field's value as LitChamp gives it: Null as 0, Null or "" by type.
QVariant fieldValue(const QVariant& v, int type)
{
    if (!v.isNull())
        return v;
    // Relies on the DAO numbering, where the types from dbBoolean to dbDouble are consecutive and
    // numeric. A Null Long gives 0, a Null date stays invalid, and a Null text gives "".
    if (type >= dao::dbBoolean && type <= dao::dbDouble)
        return 0;
    if (type == dao::dbDate)
        return QVariant();
    return QString(QLatin1String(""));
}

} // namespace

// Lines count from 1. A line out of range and a new line not yet written both give an empty
// bookmark, so callers that must tell them apart check the range first.
QByteArray Scroll::bookmark(int ligne) const
{
    return ligne >= 1 && ligne <= records_.bookmarks.size() ? records_.bookmarks[ligne - 1] : QByteArray();
}

// Under optimisation_ the argument is the slot itself, and it is returned even when no column owns
// it: callers can then work on a slot with a null column. Otherwise an unknown column leaves slot
// at 0, which makes DonneeL and setCell stop.
Colonne* Scroll::resolve(const QVariant& colonneArg, int& slot)
{
    slot = 0;
    if (optimisation_) {
        slot = colonneArg.toInt();
        for (const auto& c : columns_)
            if (c->Corres() == slot)
                return c.get();
        return nullptr;
    }
    Colonne* c = GetCol(colonneArg);
    if (c)
        slot = c->Corres();
    return c;
}

bool Scroll::positionOn(const QByteArray& bm)
{
    if (bm.isEmpty() || !records_.recordset)
        return false;
    try {
        records_.recordset->SetBookmark(bm);
    } catch (const runtime::RuntimeError&) {
        // Deleted by another workstation since it was bound.
        onLine_ = 0;
        return false;
    }
    return true;
}

bool Scroll::standOn(int line)
{
    // onLine_ remembers the line the recordset stands on and saves a move. Callers set it to 0 to
    // force a real repositioning, for instance to notice a record deleted meanwhile; 0 therefore
    // never counts as a match.
    if (line == onLine_ && line != 0)
        return true;
    records_.rowLine = 0;
    if (!positionOn(bookmark(line)))
        return false;
    onLine_ = line;
    return true;
}

bool Scroll::isAutoIncrement(const QString& champ) const
{
    if (!records_.recordset)
        return false;
    const dao::Field f = records_.recordset->Fields(champ);
    return f.Type() == dao::dbLong && (f.Attributes() & dao::dbAutoIncrField) != 0;
}

// Positions the recordset on curLig_ and refills the cache, which holds one line at a time. Under
// cause::Dessin it stops after positioning and leaves the cache alone, which is why callers that
// need the values set cause_ to Repos first.
void Scroll::chargeLigne()
{
    if (!surRecordset())
        return;
    records_.bookmarkFailed = false;
    onLine_ = 0;
    const bool exists = curLig_ >= 1 && curLig_ <= curMaxLigne_ && !bookmark(curLig_).isEmpty()
                        && records_.recordset;
    // Only a line that has a bookmark can fail here. A new line has none and is simply treated as
    // empty.
    if (exists && !standOn(curLig_))
        records_.bookmarkFailed = true;
    if (cause_ == cause::Dessin)
        return;
    records_.clearCache();
    const int slotCount = int(records_.cache.size());
    if (!exists) {
        // Every slot of a new line counts as loaded, so later reads stay in the cache.
        records_.cache.fill(QString());
        records_.loaded.fill(true);
    } else {
        // The record is read whole once; each field then reads as LitChamp
        // reads it.
        QVector<QVariant> values;
        bool read = false;
        for (const auto& c : columns_) {
            const int slot = c->Corres();
            if (slot < 1 || slot > slotCount)
                continue;
            const int field = fieldOf(*c);
            if (field == RecordsetStorage::kNoField)
                continue;
            if (records_.bookmarkFailed) {
                records_.cache[slot - 1] = kSupprime;
            } else {
                if (!read && field >= 0) {
                    values = records_.recordset->Values();
                    read = true;
                }
                // By name when the table's fields changed since binding.
                records_.cache[slot - 1] = field >= 0 && values.size() == records_.fieldTypes.size()
                                               ? fieldValue(values.at(field), records_.fieldTypes.at(field))
                                               : LitChamp(records_.recordset.get(), c->Champ());
            }
            records_.loaded[slot - 1] = true;
        }
    }
    records_.line = curLig_;
    // The editor shows a copy of the current cell, so it is refreshed along with the cache.
    if (const Colonne* c = colonne(curCol_); c && editor_ && c->Corres() >= 1 && c->Corres() <= slotCount)
        putInEditor(*c, records_.cache[c->Corres() - 1]);
}

QVariant Scroll::Donnee(const QVariant& colonneArg)
{
    return DonneeL(curLig_, colonneArg);
}

// The sources are tried in order: the open panel for the current line, memory, the drawing path,
// then the cache and the record behind it. A line of 0 or less means the current one.
QVariant Scroll::DonneeL(int ligne, const QVariant& colonneArg)
{
    int slot = 0;
    Colonne* c = resolve(colonneArg, slot);
    if (slot < 1)
        return {};
    if (ligne <= 0)
        ligne = curLig_;
    // While the panel is open, its values for this line are ahead of the storage. Drawing still
    // reads the storage.
    if (complementOpen_ && panel_ && ligne == curLig_ && cause_ != cause::Dessin)
        return c ? panel_->GetDonnee(c->Identifiant()) : QVariant(QString());
    if (enMemoire())
        return memory_.value(ligne, slot);
    if (!surRecordset())
        return {};
    // Drawing goes through valeurDessin because the path below would change the current line for
    // each line drawn.
    if (cause_ == cause::Dessin)
        return c ? valeurDessin(ligne, *c) : QVariant();
    if (ligne > curMaxLigne_)
        return {};
    if (ligne != curLig_) {
        setCurLig(ligne);
        if (curLig_ != ligne)
            return {};
    }
    if (slot > records_.cache.size())
        return {};
    const QString champ = c ? c->Champ() : QString();
    const bool fromRecord = !champ.isEmpty() && !bookmark(curLig_).isEmpty() && records_.recordset
                            && !records_.bookmarkFailed;
    // An auto-increment value is assigned by the database, so for an existing record it is read
    // again even when the cache has one.
    if (records_.loaded[slot - 1] && !(fromRecord && isAutoIncrement(champ)))
        return records_.cache[slot - 1];
    if (fromRecord) {
        if (!standOn(curLig_)) {
            records_.bookmarkFailed = true;
            return kSupprime;
        }
        records_.cache[slot - 1] = LitChamp(records_.recordset.get(), champ);
        records_.loaded[slot - 1] = true;
    }
    return records_.cache[slot - 1];
}

void Scroll::setDonnee(const QVariant& colonneArg, const QVariant& valeur)
{
    setDonneeL(curLig_, colonneArg, valeur);
}

void Scroll::setDonneeL(int ligne, const QVariant& colonneArg, const QVariant& valeur)
{
    int slot = 0;
    Colonne* c = resolve(colonneArg, slot);
    setCell(ligne, c, slot, valeur);
}

void Scroll::setDonneeL(int ligne, Colonne& colonne, const QVariant& valeur)
{
    setCell(ligne, &colonne, colonne.Corres(), valeur);
}

// Stores several cells of one line with a single access to memory. The values may be swapped into
// the cells, leaving the old contents in valeurs, so the caller must not use that span afterwards.
void Scroll::setDonneesL(int ligne, std::span<Colonne* const> colonnes, std::span<QVariant> valeurs)
{
    if (ligne <= 0)
        ligne = curLig_;
    int lastSlot = 0;
    // The highest slot sizes the write: for slots 2, 5 and 3 it is 5, and the value for slot 5
    // goes to cells[4].
    for (const Colonne* c : colonnes)
        if (c)
            lastSlot = std::max(lastSlot, c->Corres());
    // Cell by cell where a write does more than store: the complement panel's
    // line, a line shown on screen, or recordset storage.
    const bool stored = enMemoire() && !(complementOpen_ && panel_ && ligne == curLig_)
                        && !(majEcran_ && onScreen(ligne));
    if (!stored || lastSlot < 1) {
        for (size_t i = 0; i < colonnes.size() && i < valeurs.size(); ++i)
            if (colonnes[i])
                setCell(ligne, colonnes[i], colonnes[i]->Corres(), valeurs[i]);
        return;
    }
    records_.holdsLines = true;
    if (ligne > curMaxLigne_) {
        curMaxLigne_ = ligne;
        setScrollBarQuietly(curMaxLigne_, std::max(1, curLig_));
    }
    QVariant* cells = memory_.cellsForWrite(ligne, lastSlot);
    for (size_t i = 0; i < colonnes.size() && i < valeurs.size(); ++i)
        if (colonnes[i] && colonnes[i]->Corres() >= 1)
            cells[colonnes[i]->Corres() - 1].swap(valeurs[i]);
}

void Scroll::setCell(int ligne, Colonne* c, int slot, const QVariant& valeur)
{
    if (slot < 1)
        return;
    if (ligne <= 0)
        ligne = curLig_;
    // The panel takes the value and the storage stays untouched; ActiveComplement writes the
    // panel's results back after it closes.
    if (complementOpen_ && panel_ && ligne == curLig_) {
        if (c)
            panel_->ModificationDonnee(c->Identifiant(), valeur);
        return;
    }
    records_.holdsLines = true;
    if (ligne > curMaxLigne_) {
        if (surRecordset()) {
            AfficheMessage(QString(optimisation_ ? QStringLiteral("i#") : QStringLiteral("!#"))
                               + QStringLiteral("Affectation non autorisée : Ligne inexistante"),
                           QStringLiteral("Attention"));
            return;
        }
        curMaxLigne_ = ligne;
        setScrollBarQuietly(curMaxLigne_, std::max(1, curLig_));
    }
    if (enMemoire()) {
        memory_.setValue(ligne, slot, valeur);
    } else if (surRecordset()) {
        // The cache belongs to curLig_ alone, so writing elsewhere must first move there, and is
        // given up if the move fails.
        if (ligne != curLig_) {
            setCurLig(ligne);
            if (curLig_ != ligne)
                return;
        }
        if (slot > records_.cache.size())
            return;
        const QString champ = c ? c->Champ() : QString();
        // The old value is fetched before the comparison. Without it an unread slot would look
        // different from the value being set, and the line would be marked modified for nothing.
        if (!records_.loaded[slot - 1] && !champ.isEmpty() && !bookmark(curLig_).isEmpty()
            && !records_.bookmarkFailed && standOn(curLig_)) {
            records_.cache[slot - 1] = LitChamp(records_.recordset.get(), champ);
            records_.loaded[slot - 1] = true;
        }
        if (records_.cache[slot - 1] != valeur)
            records_.lineModified = true;
        records_.cache[slot - 1] = valeur;
        records_.loaded[slot - 1] = true;
    } else {
        return;
    }
    if (c && majEcran_ && onScreen(ligne))
        showValue(ligne, positionOf(c->Identifiant()), *c, valeur);
}

void Scroll::showValue(int line, int position, const Colonne& c, const QVariant& v)
{
    if (position < 1)
        return;
    const bool pictureCell = c.hasStyle(colstyle::Image) && position == curCol_ && line == curLig_;
    const bool editorOnCell
        = editor_ && editor_->geometry().topLeft() == editRect(line - premiereLigne_ + 1, position).topLeft();
    if (editor_ && (pictureCell || editorOnCell)) {
        putInEditor(c, v);
        return;
    }
    // The highlight is taken off before the cell is redrawn and put back only if it was showing.
    const bool shown = highlightShown_;
    if (shown)
        setHighlight(false);
    AffCellule(line, position);
    if (shown)
        setHighlight(true);
}

// Drops the former binding first, so without a database the grid is left with no recordset.
// Unwritten changes to the former line are discarded.
void Scroll::setJeuEnregistrement(const QString& source)
{
    records_.recordset.reset();
    records_.bookmarks.clear();
    records_.clearCache();
    records_.lineModified = false;
    onLine_ = 0;
    if (editor_)
        editor_->park();
    if (!db_)
        return;
    records_.recordset = db_->OpenRecordset(source);
    // False selects DAO's optimistic locking: a record is locked while it is being updated, not
    // from the moment Edit is called.
    records_.recordset->SetLockEdits(false);
    records_.fieldIndex.clear();
    records_.fieldTypes.clear();
    records_.fieldOf.clear();
    records_.rowLine = 0;
    const dao::Fields fields = records_.recordset->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        // As spelt too: the columns mostly name their field so.
        records_.fieldIndex.insert(fields[i].Name(), i);
        records_.fieldIndex.insert(fields[i].Name().toLower(), i);
        records_.fieldTypes.append(fields[i].Type());
    }
    curLig_ = 1;
    premiereLigne_ = 1;
    curMaxLigne_ = 0;
    records_.holdsLines = false;

    // Only the bookmarks: each line's values are read when it is shown.
    records_.bookmarks = records_.recordset->Bookmarks(kMaxRecordsetLines + 1);
    if (records_.bookmarks.size() > kMaxRecordsetLines) {
        records_.bookmarks.resize(kMaxRecordsetLines);
        AfficheMessage(
            QStringLiteral("i#Le nombre maximum de ligne affichable est atteint.@Votre feuille de données ne "
                           "contiendra pas toutes@les informations en relation aux critères spécifés.@Pour "
                           "avoir toutes ces informations veuillez affiner vos choix."),
            QStringLiteral("Avertissement"));
    }
    curMaxLigne_ = int(records_.bookmarks.size());
    records_.holdsLines = curMaxLigne_ > 0;

    curLig_ = 1;
    premiereLigne_ = 1;
    curCol_ = 0;
    // The first column with a width becomes current; curCol_ stays 0 when all are hidden.
    for (int i = 1; i <= NbCol() && curCol_ == 0; ++i)
        if (colonne(i)->Largeur() != 0)
            curCol_ = i;
    // An empty source still gets one line, with an empty bookmark that marks it as new. holdsLines
    // was set before this and stays false.
    if (records_.bookmarks.isEmpty())
        records_.bookmarks.append(QByteArray());
    curMaxLigne_ = std::max(1, curMaxLigne_);
    maxLigne_ = std::max(maxLigne_, curMaxLigne_);
    setScrollBarQuietly(curMaxLigne_, 1);
    // The lines that fit are drawn, each announced to the host.
    if (finParamDone_)
        redrawLines();
    // Must precede chargeLigne, which would not fill the cache under cause::Dessin.
    cause_ = cause::Repos;
    chargeLigne();
    if (hasStyle(gridstyle::FormatLigne))
        callHost([this](GridHost& h) { h.SetFormatLigne(nomScroll_, curLig_); });
    if (hasStyle(gridstyle::LigneEntree) && !modePlacementInitial_)
        callHost([this](GridHost& h) { h.LigneGotFocus(nomScroll_); });
    if (const Colonne* c = colonne(curCol_); c && editor_) {
        editor_->setTypeSaisie(c->TypeSaisie());
        editor_->setFormat(c->Format());
        editor_->setHelpId(c->HelpId());
        // chargeLigne already filled the editor, but before the type and format of this column
        // were set, so the value is put in again.
        if (c->Corres() >= 1 && c->Corres() <= records_.cache.size())
            putInEditor(*c, records_.cache[c->Corres() - 1]);
    }
}

// Writes the cached line to its record, or only the column named by colonneId when that is not
// empty. Returns false when there is nothing to write or the update fails; other errors are thrown
// on after the pending edit is cancelled.
bool Scroll::EcritLigne(const QString& colonneId)
{
    dao::Recordset* rs = records_.recordset.get();
    if (!surRecordset() || !rs || curLig_ < 1 || curLig_ > curMaxLigne_)
        return false;
    const bool nouvelle = bookmark(curLig_).isEmpty();
    // Forces standOn to set the bookmark again, so a record deleted elsewhere is noticed before
    // Edit.
    onLine_ = 0;
    if (!nouvelle && !standOn(curLig_)) {
        // Nothing left to write: another workstation deleted the record.
        records_.bookmarkFailed = true;
        return false;
    }
    try {
        if (nouvelle) {
            rs->AddNew();
            // Fields that no column shows would otherwise stay as AddNew left them. Text gets ""
            // and numbers get 0, while dates are left alone.
            const dao::Fields fields = rs->Fields();
            for (int i = 0; i < fields.Count(); ++i) {
                dao::Field f = fields[i];
                if ((f.Attributes() & dao::dbUpdatableField) == 0 || f.Type() == dao::dbDate)
                    continue;
                if (isText(f.Type()))
                    f.SetValue(QString());
                else if (f.Type() >= dao::dbBoolean && f.Type() <= dao::dbDouble)
                    f.SetValue(0);
            }
        } else {
            rs->Edit();
        }
        for (const auto& c : columns_) {
            if (c->Champ().isEmpty() || c->hasStyle(colstyle::NonEcrite))
                continue;
            if (!colonneId.isEmpty() && c->Identifiant().compare(colonneId, Qt::CaseInsensitive) != 0)
                continue;
            dao::Field f = rs->Fields(c->Champ());
            if ((f.Attributes() & dao::dbUpdatableField) == 0)
                continue;
            const int slot = c->Corres();
            const bool cached = slot >= 1 && slot <= records_.cache.size() && records_.loaded[slot - 1];
            // A slot that was never loaded keeps the record's own value, which still goes through
            // the rules for empty values below.
            QVariant v = cached ? records_.cache[slot - 1] : f.Value();
            // An empty value becomes 0 for entry type 1 and Null for type 2. For other types the
            // field decides: a Null text stays Null unless the field is required, in which case it
            // becomes "".
            if (EstVide(v)) {
                if (c->TypeSaisie() == 1)
                    v = 0;
                else if (c->TypeSaisie() == 2)
                    v = QVariant();
                else if (!isText(f.Type()))
                    v = ConvertitNombre(v);
                else if (f.Required() || !v.isNull())
                    v = QString();
            }
            f.SetValue(v);
        }
    } catch (...) {
        if (rs->EditMode() != dao::dbEditNone)
            rs->CancelUpdate();
        throw;
    }
    // On failure lineModified stays set, so the line still counts as unwritten.
    if (EnregistreModif(rs) != 0) {
        if (rs->EditMode() != dao::dbEditNone)
            rs->CancelUpdate();
        return false;
    }
    if (nouvelle) {
        // After an insert DAO does not move to the new record; LastModified gives its bookmark.
        // Storing it turns the line into an existing one, so the next call edits it instead of
        // adding a second record.
        records_.bookmarks[curLig_ - 1] = rs->LastModified();
        standOn(curLig_);
        records_.holdsLines = true;
    }
    records_.lineModified = false;
    return true;
}

// Deletes the record only. Unlike SupprimeDirect, it leaves the bookmark list and the line count
// to the caller. A line with no record counts as success.
bool Scroll::deleteRecord(int line)
{
    if (bookmark(line).isEmpty())
        return true;
    onLine_ = 0;
    // A record already deleted elsewhere has nothing left to delete.
    if (!standOn(line))
        return true;
    // Once the record is deleted, the remembered position no longer holds.
    onLine_ = 0;
    return SupprimeEnregistrement(records_.recordset.get()) == 0;
}

// Makes ligne current and loads it without redrawing. Unwritten changes to the previous line are
// lost with the cache, so EcritLigne has to come first if they matter. For a new line the result
// is false although the move took place.
bool Scroll::PositDirect(int ligne)
{
    if (!surRecordset() || ligne < 1 || ligne > curMaxLigne_)
        return false;
    curLig_ = ligne;
    const bool positioned = !bookmark(ligne).isEmpty() && standOn(ligne);
    // Donnee reads this line from now on.
    const int kept = cause_;
    cause_ = cause::Repos;
    chargeLigne();
    cause_ = kept;
    records_.lineModified = false;
    return positioned;
}

bool Scroll::SupprimeDirect(int ligne)
{
    if (!surRecordset() || ligne < 1 || ligne > curMaxLigne_ || bookmark(ligne).isEmpty())
        return false;
    onLine_ = 0;
    if (!standOn(ligne) || SupprimeEnregistrement(records_.recordset.get()) != 0)
        return false;
    // The lines below move up by one, so a remembered line number could point to another record.
    onLine_ = 0;
    const bool current = ligne == curLig_;
    records_.bookmarks.removeAt(ligne - 1);
    if (current)
        records_.clearCache();
    --curMaxLigne_;
    // Like Supprime, a grid never holds less than one line.
    if (records_.bookmarks.isEmpty()) {
        records_.bookmarks.append(QByteArray());
        curMaxLigne_ = 1;
        records_.holdsLines = false;
    }
    if (ligne < curLig_)
        --curLig_;
    curLig_ = std::clamp(curLig_, 1, curMaxLigne_);
    if (current) {
        const int kept = cause_;
        cause_ = cause::Repos;
        chargeLigne();
        cause_ = kept;
    }
    return true;
}

void Scroll::EffaceDonnee(int debLig, int finLig, bool mode)
{
    const bool quiet = ignoreScrollBar_;
    ignoreScrollBar_ = true;
    const int deb = std::max(1, debLig);
    int fin = finLig <= 0 ? maxLigne_ : finLig;
    fin = std::min(fin, curMaxLigne_);
    if (!mode && curLig_ != 1) {
        cause_ = cause::LigneHote;
        Deplacement(std::nullopt, 1);
    }
    const bool all = deb <= 1 && fin >= curMaxLigne_;
    bool onScreenCleared = all;
    if (all) {
        records_.bookmarks.clear();
        records_.clearCache();
        memory_.clear();
        curMaxLigne_ = 1;
        records_.holdsLines = false;
    } else if (deb <= fin) {
        onScreenCleared = deb <= premiereLigne_ + nbLigne_ - 1;
        const int count = fin - deb + 1;
        if (fin == curMaxLigne_)
            memory_.clearLines(deb, fin);
        else
            memory_.removeLines(deb, count);
        // The bookmark list can be shorter than the line count, as in a memory grid, so the
        // removal is limited to what it holds.
        if (deb - 1 < records_.bookmarks.size())
            records_.bookmarks.remove(deb - 1, std::min<qsizetype>(count, records_.bookmarks.size() - deb + 1));
        curMaxLigne_ -= count;
    }
    if (surRecordset() && records_.bookmarks.isEmpty())
        records_.bookmarks.append(QByteArray());
    curMaxLigne_ = std::max(1, curMaxLigne_);
    curLig_ = std::clamp(curLig_, 1, curMaxLigne_);
    onLine_ = 0;
    if (surRecordset()) {
        // The current line may now be another record, so it is loaded again under Repos, and the
        // caller's cause is put back.
        const int kept = cause_;
        cause_ = cause::Repos;
        chargeLigne();
        cause_ = kept;
        records_.lineModified = false;
    }
    if (!mode && onScreenCleared)
        Refresh(false);
    // Restores the earlier state rather than false, so a caller that had already silenced the
    // scroll bar keeps it silent.
    ignoreScrollBar_ = quiet;
}

} // namespace grid
