/*
 * Lists, marks, deletes and writes the views of a list type directly in the views table, one row
 * at a time. The functions that change rows gather returned and thrown engine errors into one
 * number, which is reported through VerifieVueModifiable. UpdateVue takes a PendingView and
 * updates its id and stored name after a successful write, so the same object can be written
 * again. The standard view is stored under a single blank and shown under a caption, and the two
 * forms are converted here.
 */
#include "lists/views/ViewCatalogue.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

namespace {

const QString kViewsTable = QStringLiteral("SysVues");
const QString kStandardCaption = QStringLiteral("Standard");

// Gives null when the row has gone, which callers must test: markInitialView skips such a row,
// while deleteView and UpdateVue report it as deleted.
std::unique_ptr<dao::Recordset> viewRow(dao::Database* db, qint32 id)
{
    auto rs = openTableOnIndex(db, kViewsTable, QStringLiteral("Primaire"), QStringLiteral("="), {id});
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

// The write of a row through the lock wait; 0 when written.
int writeRow(dao::Recordset* rs, const std::function<void()>& operation)
{
    const int error = runLockedWrite(WriteKind::RecordUpdate, operation, true).error;
    // An edit still open after a failure is abandoned, so the recordset is not left with pending
    // changes.
    if (error != 0 && rs->EditMode() != dao::dbEditNone)
        rs->CancelUpdate();
    return error;
}

bool reported(int error, const QString& description)
{
    if (error == 0)
        return true;
    VerifieVueModifiable(error, description);
    return false;
}

} // namespace

// Starts at the first key not below the type and walks the index until the type changes, which
// relies on the rows of one type being adjacent. A type without views gives an empty list, either
// by NoMatch or by the break on the first row.
QList<ViewLine> viewLines(dao::Database* db, const QString& typeVue)
{
    QList<ViewLine> lines;
    auto rs = openTableOnIndex(db, kViewsTable, QStringLiteral("TypeVue"), QStringLiteral(">="), {typeVue});
    for (bool found = !rs->NoMatch(); found && !rs->Eof(); rs->MoveNext()) {
        if (rs->Fields(QStringLiteral("TypeVue")).Value().toString().compare(typeVue, Qt::CaseInsensitive) != 0)
            break;
        ViewLine line;
        line.id = rs->Fields(QStringLiteral("ID")).Value().toInt();
        line.defaut = rs->Fields(QStringLiteral("Défaut")).Value().toBool();
        line.modifiable = rs->Fields(QStringLiteral("Modifiable")).Value().toBool();
        const QString nom = rs->Fields(QStringLiteral("Nom")).Value().toString();
        // The mark and the blanks differ in length, which does not matter to viewLineName since it
        // trims what follows the first character.
        line.text = (line.defaut ? QStringLiteral("> ") : QStringLiteral("   "))
            + (nom == kStandardViewName ? kStandardCaption : nom);
        lines << line;
    }
    return lines;
}

// Both "> Stock" and "   Stock" give "Stock": the first character goes, then the blanks. The
// standard view comes out as its caption, not as the blank stored in the table.
QString viewLineName(const QString& line)
{
    return line.mid(1).trimmed();
}

// The suffix takes 8 characters. With a field of 30, a name of 22 gets it and fills the field,
// while a name of 23 comes back unchanged, so the caller cannot count on a different name.
QString copyName(const QString& nom, int fieldSize)
{
    const QString suffix = QStringLiteral(" (Copie)");
    return nom.size() + suffix.size() <= fieldSize ? nom + suffix : nom;
}

// Read from the table definition, so the limit follows the field as it exists in this database.
int viewNameSize(dao::Database* db)
{
    return db->TableDefs()[kViewsTable].Fields()[QStringLiteral("Nom")].Size();
}

// Rows are written one by one, and the first failure stops the loop; rows already done keep their
// new mark. Only the ids given are touched, so they must include the former initial view for its
// mark to be removed.
bool markInitialView(dao::Database* db, const QList<qint32>& ids, qint32 chosen)
{
    for (qint32 id : ids) {
        int error = 0;
        QString description;
        try {
            auto rs = viewRow(db, id);
            // A view deleted meanwhile has no mark to change, so it does not count as a failure.
            if (!rs)
                continue;
            rs->Edit();
            rs->Fields(QStringLiteral("Défaut")).SetValue(id == chosen);
            error = writeRow(rs.get(), [&rs] { rs->Update(); });
        } catch (const runtime::RuntimeError& e) {
            error = e.number();
            description = e.description();
        }
        if (!reported(error, description))
            return false;
    }
    return true;
}

// A row that is already gone counts as a failure here, and the user is told of it, unlike in
// markInitialView.
bool deleteView(dao::Database* db, qint32 id)
{
    int error = 0;
    QString description;
    try {
        auto rs = viewRow(db, id);
        if (!rs)
            error = dao::err::RecordDeleted;
        else
            error = runLockedWrite(WriteKind::RecordDelete, [&rs] { rs->Delete(); }, true).error;
    } catch (const runtime::RuntimeError& e) {
        error = e.number();
        description = e.description();
    }
    return reported(error, description);
}

// Checks the name, then tries the query, and opens the row only after both, so a refusal leaves
// the table untouched. An id in the pending view means an edit, its absence an addition.
bool UpdateVue(dao::Database* db, PendingView& vue, const QString& NomVue, bool flModif, const QString& SQL)
{
    // Blanks around the name and its case are ignored, so " standard " is held to be the reserved
    // name too.
    const bool standardName = NomVue.trimmed().compare(kStandardCaption, Qt::CaseInsensitive) == 0;
    // Only the standard view itself may carry its name.
    if (standardName && !(vue.id && vue.storedName == kStandardViewName)) {
        AfficheMessage(QStringLiteral("!#Le nom \"Standard\" est réservé à la vue standard."), QStringLiteral("Vues"));
        return false;
    }
    if (NomVue != kStandardViewName) {
        tables::releaseReadLocks();
        try {
            // The definition is created only for the error it may raise and its result is dropped.
            // The message then shows the engine's number and text.
            db->CreateQueryDef(QString(), SQL);
        } catch (const runtime::RuntimeError& e) {
            AfficheMessage(QStringLiteral("!#Erreur dans la formulation de la requête.\r\rRéférence ") + QString::number(e.number())
                               + QLatin1Char('\r') + e.description(),
                           QStringLiteral("Formulation incorrecte"));
            return false;
        }
    }
    int error = 0;
    QString description;
    try {
        std::unique_ptr<dao::Recordset> rs;
        if (vue.id) {
            rs = viewRow(db, *vue.id);
            // Leaves at once, no edit having been opened that would need cancelling.
            if (!rs)
                return reported(dao::err::RecordDeleted, QString());
            rs->Edit();
        } else {
            rs = openTableOnIndex(db, kViewsTable, QStringLiteral("Primaire"));
            rs->AddNew();
        }
        rs->Fields(QStringLiteral("Table")).SetValue(vue.table.left(30));
        rs->Fields(QStringLiteral("TypeVue")).SetValue(vue.typeVue.left(10));
        // The caption typed by the user is turned back into the blank, the form by which the
        // standard view is found elsewhere.
        rs->Fields(QStringLiteral("Nom")).SetValue(standardName ? kStandardViewName : NomVue);
        rs->Fields(QStringLiteral("Modifiable")).SetValue(flModif);
        rs->Fields(QStringLiteral("Sql")).SetValue(SQL.isEmpty() ? QVariant() : QVariant(SQL));
        const SavedView& l = vue.layout;
        rs->Fields(QStringLiteral("Largeurs")).SetValue(joinTabList(l.largeurs));
        rs->Fields(QStringLiteral("Titres")).SetValue(joinTabList(l.titres));
        rs->Fields(QStringLiteral("Formats")).SetValue(joinTabList(l.formats));
        // These columns are filled for a new row only. On an existing one they keep their stored
        // values, whatever the pending layout holds.
        if (!vue.id) {
            // Stored one higher, as in writeView, so that -1 for no fixed column becomes 0.
            rs->Fields(QStringLiteral("ColFixe")).SetValue(qBound(0, l.colFixe + 1, 255));
            rs->Fields(QStringLiteral("Couleurs")).SetValue(joinTabList(l.couleurs));
            if (rs->Fields().Contains(QStringLiteral("nLigParEnreg")))
                rs->Fields(QStringLiteral("nLigParEnreg")).SetValue(qBound(0, l.linesPerRecord, 255));
            if (!l.paramType.isEmpty())
                rs->Fields(QStringLiteral("ParamType")).SetValue(l.paramType.left(10));
        }
        error = writeRow(rs.get(), [&rs] { rs->Update(); });
        if (error == 0 && !vue.id) {
            // After an added row is updated, the recordset does not stand on it. The bookmark of
            // the last change leads there, and the ID can then be read. With the id set, the next
            // call edits this row instead of adding another.
            rs->SetBookmark(rs->LastModified());
            vue.id = rs->Fields(QStringLiteral("ID")).Value().toInt();
        }
    } catch (const runtime::RuntimeError& e) {
        error = e.number();
        description = e.description();
    }
    // Changed on success only, since the test of the reserved name relies on it matching the row.
    if (error == 0)
        vue.storedName = standardName ? kStandardViewName : NomVue;
    // Any failed write is a failure, whatever its number.
    return reported(error, description);
}

// Rebuilds the three lists in the order of the columns now shown. With titles A and B and shown 2,
// 0, 1, the titles become B, empty, A. The added column gets the format "Défaut" and an empty
// width, and a place beyond the end of a list gives an empty item.
void adaptColumnLists(SavedView& view, bool modeSql, bool sqlChanged, const QList<int>& shown)
{
    if (modeSql && sqlChanged) {
        // The old places mean nothing for a query rewritten by hand. Each list is left with one
        // empty item, which is stored as a single tab.
        view.titres = {QString()};
        view.formats = {QString()};
        view.largeurs = {QString()};
        return;
    }
    // Built apart from the view, because the places refer to the old order and must be read from
    // lists not yet changed.
    QStringList titres, formats, largeurs;
    for (int place : shown) {
        const bool kept = place > 0;
        titres << (kept ? view.titres.value(place - 1) : QString());
        formats << (kept ? view.formats.value(place - 1) : QStringLiteral("Défaut"));
        largeurs << (kept ? view.largeurs.value(place - 1) : QString());
    }
    view.titres = titres;
    view.formats = formats;
    view.largeurs = largeurs;
}

} // namespace lists
