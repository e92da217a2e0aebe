/*
 * Stores list view layouts and list window places in two company tables, reached through indexed
 * recordsets. A view is looked for among the copies in KeptViews first, under a stamp of the views
 * table, and read from its row only when no copy answers. Updates of an existing view share one
 * path: seek the row, edit it, update it through the lock wait, then report the error number.
 * Per-column settings travel as tab-terminated text between the row and the string lists of
 * SavedView. The tables must exist before the other calls are of use, which CreeTablesVues sees
 * to.
 */
#include "lists/views/SavedViews.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "grid/model/Scroll.h"
#include "lists/views/KeptViews.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace lists {

namespace {

const QString kViews = QStringLiteral("SysVues");
const QString kPlaces = QStringLiteral("SysPositListes");
// Upper limit, in characters, of the key built by parentKey, workstation part included.
constexpr int kParentKeySize = 30;
// Bounds the retries of CreeTablesVues, so an error that keeps coming back ends in a message and
// not in an endless loop.
constexpr int kCreationAttempts = 5;

// Holds the one flag of the process behind a function, so it is initialised on first use whatever
// the order in which other files' statics are built. setLayoutsLocked writes it and writeView
// consults it before opening the table.
bool& lockedFlag()
{
    static bool locked = false;
    return locked;
}

// Callers that give no comparison get a recordset on the index alone and do their own Seek or
// AddNew. With a comparison, they must test NoMatch before reading a field.
std::unique_ptr<dao::Recordset> openIndexed(dao::Database* db, const QString& table, const QString& index,
                                            const QString& comparison = {}, const QVariantList& keys = {})
{
    return openTableOnIndex(db, table, index, comparison, keys);
}

// Guards the columns that a views table may lack, such as TotalisableCol, which would otherwise be
// asked for by name and not be there.
bool hasField(dao::Recordset& rs, const QString& name)
{
    return rs.Fields().Contains(name);
}

// An empty variant reads as an empty string, so a column holding no value needs no test of its
// own. The name goes through UTF-8 because some column names carry accents.
QString text(const dao::Fields& fields, const char* field)
{
    return fields[QString::fromUtf8(field)].Value().toString();
}

int number(const dao::Fields& fields, const char* field)
{
    return fields[QString::fromUtf8(field)].Value().toInt();
}

// The fields are taken once: each look-up by name then finds the one made.
SavedView readRow(dao::Recordset& rs)
{
    const dao::Fields fields = rs.Fields();
    SavedView v;
    v.found = true;
    v.id = number(fields, "ID");
    v.typeVue = text(fields, "TypeVue");
    v.table = text(fields, "Table");
    v.nom = text(fields, "Nom");
    v.sql = text(fields, "Sql");
    v.modifiable = fields[QStringLiteral("Modifiable")].Value().toBool();
    v.defaut = fields[QStringLiteral("Défaut")].Value().toBool();
    v.largeurs = splitTabList(text(fields, "Largeurs"));
    v.titres = splitTabList(text(fields, "Titres"));
    v.formats = splitTabList(text(fields, "Formats"));
    v.couleurs = splitTabList(text(fields, "Couleurs"));
    if (fields.Contains(QStringLiteral("TotalisableCol")))
        v.totalledFlags = splitTabList(text(fields, "TotalisableCol"));
    // The column is stored one higher than it is used, so that "none" fits an unsigned byte: a
    // stored 0 gives -1 and a stored 3 gives 2. The writes add the 1 back.
    v.colFixe = number(fields, "ColFixe") - 1;
    if (fields.Contains(QStringLiteral("nLigParEnreg")))
        v.linesPerRecord = number(fields, "nLigParEnreg");
    v.paramType = text(fields, "ParamType");
    v.paramNum = number(fields, "ParamNum");
    return v;
}

// A negative id searches by list type, any other id by primary key alone, in which case typeVue
// plays no part. A view that is not there comes back with found false, without an exception.
SavedView readStoredView(dao::Database* db, const QString& typeVue, qint32 id)
{
    std::unique_ptr<dao::Recordset> rs;
    if (id < 0) {
        rs = openIndexed(db, kViews, QStringLiteral("Défaut"), QStringLiteral("="), {typeVue, true});
        if (rs->NoMatch()) {
            // No row is marked as default, so the same index is searched again on the type alone.
            // The seek accepts a greater key: for a type "ART" without views it may stop on a row
            // of "CLI", hence the comparison of the type before the row is accepted.
            rs->Seek(QStringLiteral(">="), {typeVue});
            if (rs->NoMatch() || rs->Fields(QStringLiteral("TypeVue")).Value().toString().compare(typeVue, Qt::CaseInsensitive) != 0)
                return SavedView();
        }
    } else {
        rs = openIndexed(db, kViews, QStringLiteral("Primaire"), QStringLiteral("="), {id});
        if (rs->NoMatch())
            return SavedView();
    }
    return readRow(*rs);
}

// The edit of a row made through the locked write; its engine error, 0
// when written.
int lockedUpdate(dao::Recordset* rs)
{
    // The engine error comes back as a number here, while errors raised by Edit or SetValue reach
    // the callers as exceptions. Callers have to handle both.
    const int error = runLockedWrite(WriteKind::RecordUpdate, [rs] { rs->Update(); }, true).error;
    // A failed update can leave the edit open. It is dropped so that the recordset does not keep
    // half-made changes, and the mode is tested first because there may be no edit left to cancel.
    if (error != 0 && rs->EditMode() != dao::dbEditNone)
        rs->CancelUpdate();
    return error;
}

// A failed write of a view is said, never taken for success.
bool reportViewWrite(dao::Database* db, int error, const QString& description)
{
    // Runs after successes and failures alike, and before the message, which may stay on screen
    // for as long as the user leaves it there.
    db->Idle();
    if (error == 0)
        return true;
    VerifieVueModifiable(error, description);
    return false;
}

} // namespace

// The text "a<tab>b<tab>" splits into "a", "b" and an empty tail, and the tail is removed. An
// empty text splits into one empty item, so removeLast has something to take and the result is an
// empty list.
QStringList splitTabList(const QString& texte)
{
    QStringList items = texte.split(QLatin1Char('\t'));
    items.removeLast();   // what follows the last tab
    return items;
}

// Ends each item with a tab, the last one too, because splitTabList drops whatever follows the
// last tab. One empty item gives a single tab and reads back as one empty item, distinct from the
// empty list. An item must not contain a tab, or it would read back as two.
QString joinTabList(const QStringList& items)
{
    QString out;
    for (const QString& item : items)
        out += item + QLatin1Char('\t');
    return out;
}

void setLayoutsLocked(bool locked)
{
    lockedFlag() = locked;
    // The same right lets the user customise the columns of entry grids.
    grid::Scroll::setLayoutRight(!locked);
}

bool layoutsLocked()
{
    return lockedFlag();
}

namespace {

// The collection is refreshed first so that tables made by another workstation since the last look
// are counted. The field test comes last, since it needs the views table to exist.
bool viewTablesComplete(dao::Database& db)
{
    db.TableDefs().Refresh();
    return db.TableDefs().Contains(kViews) && db.TableDefs().Contains(kPlaces)
           && db.TableDefs()[kViews].Fields().Contains(QStringLiteral("nLigParEnreg"));
}

// Each step tests for what it makes, so a second call after a partial failure resumes where the
// first one stopped and leaves existing tables and their rows alone.
void createViewTables(dao::Database& db)
{
    const schema::DatabaseDecl company = schema::companyDatabase();
    db.TableDefs().Refresh();
    if (!db.TableDefs().Contains(kViews))
        schema::createTable(db, *company.table(kViews));
    dao::TableDef views = db.TableDefs()[kViews];
    // A byte column holds 0 to 255, the range to which writeView limits the value before storing
    // it.
    if (!views.Fields().Contains(QStringLiteral("nLigParEnreg")))
        views.Fields().Append(views.CreateField(QStringLiteral("nLigParEnreg"), dao::dbByte));
    if (!db.TableDefs().Contains(kPlaces))
        schema::createTable(db, *company.table(kPlaces));
}

} // namespace

// The inner handler absorbs collisions with another workstation and loops; anything else goes on
// to the outer handler, which reports it. Each new turn checks the tables afresh, so it can end at
// once if the other workstation has finished.
bool CreeTablesVues(dao::Database* db)
{
    if (!db)
        return false;
    try {
        // Another workstation opening its first list may be making them at
        // the same moment: what it made is taken, what is left is made.
        for (int attempt = 1;; ++attempt) {
            if (viewTablesComplete(*db))
                return true;
            try {
                createViewTables(*db);
                return true;
            } catch (const runtime::RuntimeError& e) {
                // These three errors mean that a table or field appeared between the test and its
                // creation. They are the only ones worth another turn.
                const bool madeElsewhere = e.number() == dao::err::TableExists || e.number() == dao::err::ObjectExists
                                           || e.number() == dao::err::FieldDefinedTwice;
                // The fifth collision in a row is treated as a real failure and rethrown to the
                // outer handler.
                if (!madeElsewhere || attempt == kCreationAttempts)
                    throw;
            }
        }
    } catch (const runtime::RuntimeError& e) {
        GereErreur(tables::applicationTitle() + QStringLiteral(" (CTV)"), e);
        return false;
    }
}

SavedView readView(dao::Database* db, const QString& typeVue, qint32 id)
{
    try {
        // Taken before the read: a write that comes in between makes the
        // copy kept be read again next time.
        const dao::TableStamp stamp = dao::StampOf(*db, kViews);
        // A copy is looked up by database, list type, id and stamp together. The type matters
        // because a negative id stands for a different view in each list type.
        if (std::optional<SavedView> known = KeptViews::find(*db, typeVue, id, stamp))
            return *std::move(known);
        SavedView view = readStoredView(db, typeVue, id);
        // An absent view is kept as well, with found false, so repeated requests for it can be
        // answered under the same stamp without searching the table again.
        KeptViews::keep(*db, typeVue, id, stamp, view);
        return view;
    } catch (const runtime::RuntimeError&) {
        // Not found (found false): the caller falls back on the standard view.
        return SavedView();
    }
}

namespace {

// The standard view is recognised by its stored name, a single blank, not by its default mark,
// which the user can move to another view.
bool hasStandardView(dao::Database* db, const QString& typeVue)
{
    auto rs = openIndexed(db, kViews, QStringLiteral("TypeVue"), QStringLiteral("="), {typeVue, kStandardViewName});
    return !rs->NoMatch();
}

} // namespace

// The first test spares the lock in the usual case where the view exists. The second, under the
// lock, decides: of two workstations that both found nothing, the later one sees the row of the
// earlier one and adds none.
bool ensureStandardView(dao::Database* db, const QString& typeVue, const QString& table, const QString& sqlDefaut)
{
    try {
        if (hasStandardView(db, typeVue))
            return true;
        // Looked for again under the write lock: workstations opening the
        // list type for the first time at once add it once.
        tables::LockedTransaction transaction(*db);
        if (!transaction.started())
            return false;
        if (hasStandardView(db, typeVue))
            return true;
        auto rs = openIndexed(db, kViews, QStringLiteral("TypeVue"));
        rs->AddNew();
        // Texts are cut to the lengths given here, 10 for the type and 30 for the table, before
        // they reach the row.
        rs->Fields(QStringLiteral("TypeVue")).SetValue(typeVue.left(10));
        rs->Fields(QStringLiteral("Table")).SetValue(table.left(30));
        rs->Fields(QStringLiteral("Nom")).SetValue(kStandardViewName);
        if (!sqlDefaut.isEmpty())
            rs->Fields(QStringLiteral("Sql")).SetValue(sqlDefaut);
        rs->Fields(QStringLiteral("Modifiable")).SetValue(true);
        rs->Fields(QStringLiteral("Défaut")).SetValue(true);
        // The commit is reached only when the row was written without error, and true needs both
        // to succeed.
        return EnregistreModif(rs.get()) == 0 && transaction.commit() == 0;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(tables::applicationTitle() + QStringLiteral(" (ESV)"), e);
        return false;
    }
}

// Finds the row by vue.id and changes its layout columns only; name, type, table and default mark
// are left as stored. Returned and thrown errors end in the same error and description, so one
// report at the end covers both.
bool writeView(dao::Database* db, const SavedView& vue, bool sqlModifie)
{
    if (layoutsLocked())
        return false;
    int error = 0;
    QString description;
    try {
        auto rs = openIndexed(db, kViews, QStringLiteral("Primaire"));
        rs->Seek(QStringLiteral("="), {vue.id});
        if (rs->NoMatch()) {
            // The row was there when the view was read, so its absence is reported as a deletion
            // by another workstation.
            error = dao::err::RecordDeleted;
        } else {
            rs->Edit();
            // The query is rewritten on request only. An empty one is stored as Null and reads
            // back as an empty string.
            if (sqlModifie)
                rs->Fields(QStringLiteral("Sql")).SetValue(vue.sql.isEmpty() ? QVariant() : QVariant(vue.sql));
            rs->Fields(QStringLiteral("Largeurs")).SetValue(joinTabList(vue.largeurs));
            rs->Fields(QStringLiteral("Titres")).SetValue(joinTabList(vue.titres));
            rs->Fields(QStringLiteral("Formats")).SetValue(joinTabList(vue.formats));
            if (hasField(*rs, QStringLiteral("TotalisableCol")))
                rs->Fields(QStringLiteral("TotalisableCol")).SetValue(joinTabList(vue.totalledFlags));
            // Reverses the shift made in readRow and stays within a byte: -1 is stored as 0, 2 as
            // 3, and anything from 254 up as 255.
            rs->Fields(QStringLiteral("ColFixe")).SetValue(qBound(0, vue.colFixe + 1, 255));
            rs->Fields(QStringLiteral("Couleurs")).SetValue(joinTabList(vue.couleurs));
            if (hasField(*rs, QStringLiteral("nLigParEnreg")))
                rs->Fields(QStringLiteral("nLigParEnreg")).SetValue(qBound(0, vue.linesPerRecord, 255));
            rs->Fields(QStringLiteral("ParamType")).SetValue(vue.paramType.isEmpty() ? QVariant() : QVariant(vue.paramType.left(10)));
            error = lockedUpdate(rs.get());
        }
    } catch (const runtime::RuntimeError& e) {
        error = e.number();
        description = e.description();
    }
    return reportViewWrite(db, error, description);
}

// Follows the same path as writeView but touches only the link to the print layout. Without
// paramNum the stored number stays as it is.
bool writeViewParameter(dao::Database* db, qint32 id, const QString& paramType, std::optional<int> paramNum)
{
    int error = 0;
    QString description;
    try {
        auto rs = openIndexed(db, kViews, QStringLiteral("Primaire"));
        rs->Seek(QStringLiteral("="), {id});
        if (rs->NoMatch()) {
            error = dao::err::RecordDeleted;
        } else {
            rs->Edit();
            rs->Fields(QStringLiteral("ParamType")).SetValue(paramType.left(10));
            if (paramNum)
                rs->Fields(QStringLiteral("ParamNum")).SetValue(qBound(0, *paramNum, 255));
            error = lockedUpdate(rs.get());
        }
    } catch (const runtime::RuntimeError& e) {
        error = e.number();
        description = e.description();
    }
    return reportViewWrite(db, error, description);
}

// Zero shows nothing, so it can be called with any result. A deleted row is tested first, then the
// conflict numbers, and the rest fall to the engine's own text.
void VerifieVueModifiable(int erreur, const QString& description)
{
    // Done before any message, so that read locks are not held while the user has the box open.
    tables::releaseReadLocks();
    static const QList<int> conflicts = {3046, 3158, 3186, 3187, 3188, 3189, 3197, 3202,
                                         3211, 3212, 3218, 3260, 3261, 3262, 3263};
    const QString title = QStringLiteral("Mise à jour");
    if (erreur == dao::err::RecordDeleted)
        AfficheMessage(QStringLiteral("!# Cette vue vient d'être supprimée par un autre poste !"), title);
    else if (conflicts.contains(erreur))
        AfficheMessage(QStringLiteral("!# Attention, un autre poste est en modification@sur cette vue !"), title);
    else if (erreur != 0)
        // Any other failure is still a failure: the view was not written.
        AfficheMessage(QStringLiteral("!#") + (description.isEmpty() ? dao::errorText(erreur) : description), title);
}

// The name is cut first, then the whole key, so the workstation gets what room is left: a name of
// 25 characters leaves 4 after the separator. Reading and writing must both build the key here to
// meet on the same row.
QString parentKey(const QString& nomParent, const QString& identifiantPoste, bool debug)
{
    const QString name = nomParent.left(kParentKeySize);
    if (debug)
        return name;
    return (name + QChar(0) + identifiantPoste).left(kParentKeySize);
}

std::optional<ListPlace> readListPlace(dao::Database* db, const QString& typeVue, const QString& nomParent,
                                        const QString& identifiantPoste, bool debug)
{
    try {
        auto rs = openIndexed(db, kPlaces, QStringLiteral("ID"));
        rs->Seek(QStringLiteral("="), {typeVue, parentKey(nomParent, identifiantPoste, debug)});
        // Without a place of its own, the workstation takes the one stored under the name alone.
        // In debug mode the first search already used that key.
        if (rs->NoMatch() && !debug)
            rs->Seek(QStringLiteral("="), {typeVue, parentKey(nomParent, identifiantPoste, true)});
        if (rs->NoMatch())
            return std::nullopt;
        ListPlace p;
        p.left = rs->Fields(QStringLiteral("Left")).Value().toInt();
        p.top = rs->Fields(QStringLiteral("Top")).Value().toInt();
        p.width = rs->Fields(QStringLiteral("Width")).Value().toInt();
        p.height = rs->Fields(QStringLiteral("Height")).Value().toInt();
        return p;
    } catch (const runtime::RuntimeError&) {
        // No place kept: the list opens where the window puts it.
        return std::nullopt;
    }
}

// Writes under the exact key, without the fallback of readListPlace. A place first read from the
// shared row is therefore saved as the workstation's own row, and the shared one stays unchanged.
bool writeListPlace(dao::Database* db, const QString& typeVue, const QString& nomParent,
                     const QString& identifiantPoste, bool debug, const ListPlace& place)
{
    try {
        const QString key = parentKey(nomParent, identifiantPoste, debug);
        auto rs = openIndexed(db, kPlaces, QStringLiteral("ID"));
        rs->Seek(QStringLiteral("="), {typeVue, key});
        if (rs->NoMatch()) {
            rs->AddNew();
            rs->Fields(QStringLiteral("TypeVue")).SetValue(typeVue.left(10));
            // The key needs no cut here, parentKey having limited it already.
            rs->Fields(QStringLiteral("NomParent")).SetValue(key);
        } else {
            rs->Edit();
        }
        rs->Fields(QStringLiteral("Left")).SetValue(place.left);
        rs->Fields(QStringLiteral("Top")).SetValue(place.top);
        rs->Fields(QStringLiteral("Width")).SetValue(place.width);
        rs->Fields(QStringLiteral("Height")).SetValue(place.height);
        return EnregistreModif(rs.get()) == 0;
    } catch (const runtime::RuntimeError&) {
        // False tells the caller the place was not kept; it costs nothing else.
        return false;
    }
}

} // namespace lists
