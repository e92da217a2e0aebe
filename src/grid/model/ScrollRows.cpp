// Inserting, deleting and sorting the lines of a grid held in memory.
#include "grid/model/Scroll.h"

#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "core/messages/StatusPanel.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Types.h"
#include "grid/model/GridEditor.h"
#include "platform/dao/Transaction.h"
#include "grid/model/GridHost.h"
#include "platform/runtime/Conversions.h"

#include <QDate>
#include <QDateTime>

namespace grid {

bool Scroll::Insere()
{
    // The grid is entered first, because Deplacement takes the typed value back only while
    // dansScroll_ is set.
    if (!dansScroll_)
        GotFocus();
    cause_ = move::Insertion;
    // The former value is put back rather than false, so a call made while the bar is already
    // ignored does not end that state too early.
    const bool quiet = ignoreScrollBar_;
    ignoreScrollBar_ = true;
    const bool done = Deplacement(move::Insertion);
    ignoreScrollBar_ = quiet;
    return done;
}

// Runs the deletion as a move, so the cell is left and the next line entered by the same path as
// elsewhere. False leaves the line in place, for instance when the host or the database refuses.
bool Scroll::Supprime()
{
    if (!dansScroll_)
        GotFocus();
    cause_ = move::Suppression;
    const bool quiet = ignoreScrollBar_;
    ignoreScrollBar_ = true;
    const bool done = Deplacement(move::Suppression);
    ignoreScrollBar_ = quiet;
    return done;
}

void Scroll::insertLine()
{
    ++curMaxLigne_;
    if (enMemoire()) {
        memory_.insertLine(curLig_);
    } else {
        // Line n is entry n - 1. The clamp keeps the position valid when the list is shorter than
        // curLig_ suggests.
        records_.bookmarks.insert(std::clamp(curLig_ - 1, 0, int(records_.bookmarks.size())), QByteArray());
        // The lines below have changed number, so anything cached by line number would now belong
        // to its neighbour; onLine_ is reset for the same reason.
        records_.clearCache();
        onLine_ = 0;
    }
    redrawLines();
}

bool Scroll::deleteLine()
{
    // The line goes unwritten; a record the database refuses to delete stays.
    if (surRecordset() && !deleteRecord(curLig_))
        return false;
    // Raised while the lines are taken out and redrawn, so that a Deplacement started meanwhile
    // does not enter a cell. A counter, not a flag, lets deletions nest.
    ++deleting_;
    --curMaxLigne_;
    // A grid keeps at least one line. Deleting the only one takes the count from 1 to 0 and back
    // to 1, and holdsLines records that this line is just an empty place, which also makes
    // TriScroll return at once.
    if (curMaxLigne_ <= 0) {
        curMaxLigne_ = 1;
        records_.holdsLines = false;
    }
    if (enMemoire()) {
        memory_.removeLine(curLig_);
    } else {
        if (curLig_ >= 1 && curLig_ <= records_.bookmarks.size())
            records_.bookmarks.removeAt(curLig_ - 1);
        records_.clearCache();
        // Keeps one empty bookmark for the single line that remains.
        if (records_.bookmarks.isEmpty())
            records_.bookmarks.append(QByteArray());
        onLine_ = 0;
    }
    // Lowered only after the removal, which needs the number of the deleted line.
    curLig_ = std::min(curLig_, curMaxLigne_);
    redrawLines();
    --deleting_;
    return true;
}

namespace {

// The key a line is sorted on, by the column's entry type.
QVariant sortKey(const QVariant& v, int typeSaisie)
{
    switch (typeSaisie) {
    case 0: return runtime::CStr(v);
    case 1: return ConvertitNombre(v);
    case 2: {
        // A value that is no date gets key 0, which sorts before real dates in ascending order: 1
        // January 2000, for example, has day number 2451545.
        const QVariant d = ValideDate(v);
        return d.isNull() ? QVariant(qint64(0)) : QVariant(d.toDate().toJulianDay());
    }
    default: return v;
    }
}

// Two texts are compared by the rules of the user's locale. Any other pair is compared as numbers,
// where a value that cannot be converted counts as 0.
int compareKeys(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().localeAwareCompare(b.toString());
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// Sorts on the given column or, with colTri 0 or less, on the one in numColSurvol_; ordre 1 is
// descending and anything else ascending. A single line, an unknown column or a grid without lines
// returns before the pointer or status is touched.
void Scroll::TriScroll(int colTri, int ordre)
{
    const int position = colTri > 0 ? colTri : numColSurvol_;
    const Colonne* c = colonne(position);
    if (curMaxLigne_ <= 1 || !c || !records_.holdsLines)
        return;
    messages::StatusPanel* panel = messages::statusPanel();
    const QString status = panel ? panel->caption() : QString();
    windowhooks::busyPointer(true);
    if (panel)
        panel->setCaption(QStringLiteral("Tri en cours ..."));
    const bool descending = ordre == 1;
    // The pointer and the status come back however the sort ends.
    struct Restore {
        messages::StatusPanel* panel;
        QString status;
        ~Restore()
        {
            windowhooks::busyPointer(false);
            if (panel)
                panel->setCaption(status);
        }
    } restore{panel, status};

    if (surRecordset()) {
        // With a recordset the order belongs to the host's query, so the host is asked to sort.
        // The last argument is true for ascending, the opposite sense of descending.
        callOptional([&](GridHost& h) { h.TriScroll(nomScroll_, c->Identifiant(), c->Champ(), !descending); });
        if (editor_ && editor_->visibleAndEnabled())
            editor_->giveFocus();
    } else {
        // Insertion in memory compares each line with those already placed, which grows costly
        // with many lines. From kSortTableFrom lines on, the database sorts instead, if there is
        // one.
        if (curMaxLigne_ < kSortTableFrom || !db_)
            sortInMemory(*c, descending);
        else
            sortThroughTable(*c, descending);
        redrawLines();
    }
    callOptional([&](GridHost& h) { h.AvertirTriScroll(nomScroll_, c->Identifiant()); });
}

// A column of width 0 does not count: a line with a value only there is still blank. Columns
// outside the grid do count when they have a width.
bool Scroll::lineBlank(int line) const
{
    for (int i = 1; i <= NbCol(); ++i)
        if (colonne(i)->Largeur() != 0 && !EstVide(memory_.value(line, colonne(i)->Corres())))
            return false;
    return true;
}

void Scroll::sortInMemory(const Colonne& c, bool descending)
{
    // Each line, from the last, goes before the first listed line whose
    // key is at least its own (at most, descending); lines with nothing
    // shown go to the end. Equal keys keep their order.
    QList<int> order;
    QList<QVariant> keys;
    for (int line = curMaxLigne_; line >= 1; --line) {
        // Blank lines get no entry in keys. They stay behind the others, so the first keys.size()
        // entries of order always match keys one for one.
        if (lineBlank(line)) {
            order.append(line);
            continue;
        }
        const QVariant key = sortKey(memory_.value(line, c.Corres()), c.TypeSaisie());
        qsizetype at = 0;
        while (at < keys.size()) {
            const int cmp = compareKeys(keys[at], key);
            if (descending ? cmp <= 0 : cmp >= 0)
                break;
            ++at;
        }
        order.insert(at, line);
        keys.insert(at, key);
    }
    memory_.reorder(order);
}

// The letter of the active task is part of the name, so tasks with different letters do not share
// a sort table. Without a letter the name is typeParametrage_ alone.
QString Scroll::sortTableName() const
{
    const QChar letter = taskContext().active().letter;
    return typeParametrage_ + (letter.isNull() ? QString() : QString(letter));
}

// Writes line numbers and keys to a work table, lets the database order them, and reads the
// numbers back as the new order. The lines in memory are only read until the last step, so a
// failure leaves them in their old order.
void Scroll::sortThroughTable(const Colonne& c, bool descending)
{
    const QString name = sortTableName();
    // Called before, after and on failure. The first call clears a table left under the same name,
    // which would make the creation fail; the list is refreshed so that the test sees the current
    // tables.
    const auto drop = [&] {
        db_->TableDefs().Refresh();
        if (db_->TableDefs().Contains(name))
            db_->TableDefs().Delete(name);
    };
    // Every key that is neither a number nor a date is text cut to the
    // key field's size, so that no key can fail the sort half done.
    const int typeSaisie = c.TypeSaisie();
    const int keyType = typeSaisie == 1 ? dao::dbDouble : (typeSaisie == 2 ? dao::dbDate : dao::dbText);
    QList<int> order;
    drop();
    try {
        dao::TableDef def = db_->CreateTableDef(name);
        def.Fields().Append(def.CreateField(QStringLiteral("NumLigne"), dao::dbLong));
        dao::Field key = def.CreateField(QStringLiteral("Champs"), keyType, keyType == dao::dbText ? kSortKeySize : 0);
        // An empty value converts to an empty text, which a text field without this setting would
        // reject.
        if (keyType == dao::dbText)
            key.SetAllowZeroLength(true);
        def.Fields().Append(key);
        def.Fields().Append(def.CreateField(QStringLiteral("Type"), dao::dbText, 1));
        // Type comes before Champs, as in the ORDER BY of the query below, so the index can serve
        // that order.
        dao::Index index = def.CreateIndex(QStringLiteral("Champs"));
        index.Fields().Append(index.CreateField(QStringLiteral("Type")));
        index.Fields().Append(index.CreateField(QStringLiteral("Champs")));
        def.Indexes().Append(index);
        db_->TableDefs().Append(def);

        {
            // One transaction covers the whole filling, and its block ends before the table is
            // read back.
            dao::Transaction writing(*db_);
            std::unique_ptr<dao::Recordset> rs = db_->OpenRecordset(name, dao::dbOpenTable);
            dao::Field numLigne = rs->Fields(QStringLiteral("NumLigne"));
            dao::Field champs = rs->Fields(QStringLiteral("Champs"));
            dao::Field type = rs->Fields(QStringLiteral("Type"));
            for (int line = 1; line <= curMaxLigne_; ++line) {
                rs->AddNew();
                numLigne.SetValue(line);
                if (lineBlank(line)) {
                    // Marks a line with nothing shown and leaves its key null; in ascending order
                    // the mark puts it after the lines marked A.
                    type.SetValue(QStringLiteral("B"));
                } else {
                    type.SetValue(QStringLiteral("A"));
                    const QVariant v = memory_.value(line, c.Corres());
                    if (keyType == dao::dbDouble) {
                        champs.SetValue(ConvertitNombre(v));
                    } else if (keyType == dao::dbDate) {
                        const QVariant d = ValideDate(v);
                        // A value that is no date leaves the key null instead of failing the
                        // insertion.
                        if (!d.isNull())
                            champs.SetValue(QDateTime(d.toDate(), QTime(0, 0)));
                    } else {
                        champs.SetValue(runtime::CStr(v).left(kSortKeySize));
                    }
                }
                rs->Update();
            }
            rs->Close();
            writing.Commit();
        }

        // The order of index Champs, read forward once; backward, equal keys
        // come in the reverse of their lines.
        const QString sql = descending
                                ? QStringLiteral("SELECT NumLigne FROM [%1] ORDER BY Type DESC, Champs DESC").arg(name)
                                : QStringLiteral("SELECT NumLigne FROM [%1] ORDER BY Type, Champs").arg(name);
        std::unique_ptr<dao::Recordset> rs = db_->OpenRecordset(sql, dao::dbOpenForwardOnly);
        order.reserve(curMaxLigne_);
        for (; !rs->Eof(); rs->MoveNext())
            order.append(rs->Values().at(0).toInt());
        rs->Close();
    } catch (...) {
        // The recordsets opened inside the try block are already destroyed here, so they no longer
        // hold the table when it is deleted. The error then goes on to the caller, where TriScroll
        // restores pointer and status.
        drop();
        throw;
    }
    drop();
    memory_.reorder(order);
}

} // namespace grid
