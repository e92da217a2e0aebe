#pragma once

#include "lists/views/SavedViews.h"
#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the views dialog does to the views of one list type: its lines, the
// initial view, deletion, copies and the write of a new or changed view.
namespace lists {

struct ViewLine {
    qint32 id = 0;
    QString text;      // "> " before the initial view, three blanks otherwise
    bool modifiable = true;
    bool defaut = false;
};

// The views of the list type in the order of the "TypeVue" index; the
// standard view shows as "Standard".
QList<ViewLine> viewLines(dao::Database* db, const QString& typeVue);
// A line's view name: without its first character, trimmed.
QString viewLineName(const QString& line);

// The copy's name: " (Copie)" added only when it fits the field `Nom`.
QString copyName(const QString& nom, int fieldSize);
// Defined size of `SysVues.Nom`.
int viewNameSize(dao::Database* db);

// `Défaut` true for `chosen`, false for the other views of the lines; false
// when a write failed (reported).
bool markInitialView(dao::Database* db, const QList<qint32>& ids, qint32 chosen);
// False when the row could not be deleted (reported).
bool deleteView(dao::Database* db, qint32 id);

// A view row about to be written: a new one (no id) or an existing one.
struct PendingView {
    std::optional<qint32> id;
    QString storedName;   // the existing row's `Nom`
    QString table;
    QString typeVue;
    SavedView layout;     // the columns kept with it: widths, titles, formats...
};

// Tests the query (unless the name is a single blank), then writes the row.
// False, with a message, when the query does not translate, when the name
// "Standard" would make a second standard view, or when the write failed:
// the row then stays pending.
bool UpdateVue(dao::Database* db, PendingView& vue, const QString& NomVue, bool flModif, const QString& SQL);

// The column lists of a view after its query was edited: `shown` gives, for
// each column now shown, its 1-based place in the query as loaded (0 for a
// column added). A query rewritten by hand resets them.
void adaptColumnLists(SavedView& view, bool modeSql, bool sqlChanged, const QList<int>& shown);

} // namespace lists
