/*
 * Keeps saved grid layouts as table rows, reached through one recordset that open() must obtain
 * first; until then lookups give nothing and writes fail. Each lookup picks an index and seeks,
 * which moves the shared cursor, so no method may rely on the position an earlier call left. Reads
 * copy the current row into a LayoutRecord. Writes go through Edit or AddNew, the fields, then
 * update(), which drops a pending edit when the write fails.
 */
#include "grid/model/LayoutStore.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace grid {

namespace {

const QString kTable = QStringLiteral("SysScroll");
const QString kPrimaire = QStringLiteral("Primaire");
const QString kTypeVue = QStringLiteral("TypeVue");
const QString kDefaut = QStringLiteral("Défaut");
constexpr int kMenuLayouts = 9;

QString text(const dao::Recordset& rs, const QString& field)
{
    return rs.Fields(field).Value().toString();
}

} // namespace

QString standardLayoutName()
{
    // The text has length 1, so this name is distinct from an empty one.
    return QString(QChar(0));
}

QString layoutCaption(const LayoutRecord& record)
{
    return record.nom == standardLayoutName() ? QStringLiteral("Standard") : record.nom;
}

// The database is borrowed and must outlive the recordset opened on it.
LayoutStore::LayoutStore(dao::Database* db) : db_(db) {}

LayoutStore::~LayoutStore() = default;

bool LayoutStore::open()
{
    if (!db_)
        return false;
    // At most two passes: a first failure because the table is missing leads to its creation and a
    // second opening. Any other error, or a second failure, gives false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            rs_ = OuvreTable(db_, {kTable, dao::dbOpenTable});
            // Optimistic locking in DAO: a record is locked while Update runs, not from Edit on,
            // so a conflict shows up as a failed update().
            rs_->SetLockEdits(false);
            return true;
        } catch (const runtime::RuntimeError& e) {
            if (attempt > 0 || (e.number() != dao::err::ObjectNotFound && e.number() != dao::err::TableNotFound))
                return false;
        }
        try {
            const schema::DatabaseDecl company = schema::companyDatabase();
            schema::createTable(*db_, *company.table(kTable));
        } catch (const runtime::RuntimeError&) {
            // Another workstation may have created it meanwhile: the second opening says.
        }
    }
    return false;
}

bool LayoutStore::sameKind(const QString& typeVue) const
{
    // Eof is tested first because DAO raises an error when a field is read without a current
    // record.
    return !rs_->Eof() && text(*rs_, kTypeVue).compare(typeVue, Qt::CaseInsensitive) == 0;
}

LayoutRecord LayoutStore::current() const
{
    LayoutRecord r;
    r.id = rs_->Fields(QStringLiteral("ID")).Value().toInt();
    r.typeVue = text(*rs_, kTypeVue);
    r.nom = text(*rs_, QStringLiteral("Nom"));
    r.defaut = rs_->Fields(kDefaut).Value().toBool();
    r.modifiable = rs_->Fields(QStringLiteral("Modifiable")).Value().toBool();
    r.champsScroll = text(*rs_, QStringLiteral("ChampsScroll"));
    r.champsCompl = text(*rs_, QStringLiteral("ChampsCompl"));
    r.environnement = text(*rs_, QStringLiteral("Environnement"));
    return r;
}

bool LayoutStore::seekId(qint32 id)
{
    // In DAO, setting the index changes the row order and loses the position, so this must not be
    // called while walking another index.
    rs_->SetIndex(kPrimaire);
    rs_->Seek(QStringLiteral("="), {id});
    return !rs_->NoMatch();
}

std::optional<LayoutRecord> LayoutStore::byId(qint32 id)
{
    if (!rs_ || !seekId(id))
        return std::nullopt;
    return current();
}

std::optional<LayoutRecord> LayoutStore::firstOf(const QString& typeVue)
{
    if (!rs_)
        return std::nullopt;
    rs_->SetIndex(kTypeVue);
    // ">=" may land on another kind when this one has no rows: asking for "ARTICLE" can stop on
    // "CLIENT", which sameKind then turns down.
    rs_->Seek(QStringLiteral(">="), {typeVue, standardLayoutName()});
    if (rs_->NoMatch() || !sameKind(typeVue))
        return std::nullopt;
    return current();
}

std::optional<LayoutRecord> LayoutStore::defaultOf(const QString& typeVue)
{
    if (!rs_)
        return std::nullopt;
    rs_->SetIndex(kDefaut);
    rs_->Seek(QStringLiteral("="), {typeVue, true});
    if (rs_->NoMatch())
        return std::nullopt;
    return current();
}

QList<LayoutRecord> LayoutStore::menuList(const QString& typeVue)
{
    QList<LayoutRecord> out;
    if (!rs_)
        return out;
    rs_->SetIndex(kDefaut);
    // True sorts ahead of false in this index, so starting there meets the default first and then
    // the other layouts of the kind.
    rs_->Seek(QStringLiteral(">="), {typeVue, true});
    if (rs_->NoMatch())
        return out;
    while (out.size() < kMenuLayouts && sameKind(typeVue)) {
        out.append(current());
        rs_->MoveNext();
    }
    return out;
}

bool LayoutStore::update()
{
    const bool done = EnregistreModif(rs_.get()) == 0;
    // A failed write can leave the edit pending; it is dropped so that the next Edit or AddNew
    // does not start on top of it.
    if (!done && rs_->EditMode() != dao::dbEditNone)
        rs_->CancelUpdate();
    return done;
}

qint32 LayoutStore::add(const LayoutRecord& r)
{
    if (!rs_)
        return 0;
    rs_->AddNew();
    // Lookups must pass the same ten characters; the grid cuts its own key to that length too.
    rs_->Fields(kTypeVue).SetValue(r.typeVue.left(10));
    rs_->Fields(QStringLiteral("Nom")).SetValue(r.nom.left(50));
    rs_->Fields(kDefaut).SetValue(r.defaut);
    rs_->Fields(QStringLiteral("Modifiable")).SetValue(r.modifiable);
    rs_->Fields(QStringLiteral("ChampsScroll")).SetValue(r.champsScroll);
    rs_->Fields(QStringLiteral("ChampsCompl")).SetValue(r.champsCompl);
    rs_->Fields(QStringLiteral("Environnement")).SetValue(r.environnement.left(50));
    if (!update())
        return 0;
    // After AddNew and Update, DAO stays on the record that was current before, so the cursor is
    // moved to the new row before its ID is read.
    rs_->SetBookmark(rs_->LastModified());
    return rs_->Fields(QStringLiteral("ID")).Value().toInt();
}

bool LayoutStore::writeTexts(qint32 id, const QString& champsScroll, const QString& champsCompl,
                             const QString& environnement)
{
    if (!rs_ || !seekId(id))
        return false;
    rs_->Edit();
    rs_->Fields(QStringLiteral("ChampsScroll")).SetValue(champsScroll);
    rs_->Fields(QStringLiteral("ChampsCompl")).SetValue(champsCompl);
    // Six usual numbers fit: "9000//12000//400//600//580//40" takes 30 characters.
    rs_->Fields(QStringLiteral("Environnement")).SetValue(environnement.left(50));
    return update();
}

bool LayoutStore::writeName(qint32 id, const QString& nom, bool defaut)
{
    if (!rs_ || !seekId(id))
        return false;
    rs_->Edit();
    rs_->Fields(QStringLiteral("Nom")).SetValue(nom.left(50));
    // Other defaults of the kind are not touched here; clearOtherDefaults is the separate step for
    // that.
    rs_->Fields(kDefaut).SetValue(defaut);
    return update();
}

bool LayoutStore::clearOtherDefaults(const QString& typeVue, qint32 keptId)
{
    if (!rs_)
        return false;
    // The IDs are collected before any write: clearing the default changes the key of the index
    // being walked, and seekId switches to another index.
    QList<qint32> others;
    rs_->SetIndex(kDefaut);
    rs_->Seek(QStringLiteral("="), {typeVue, true});
    while (!rs_->NoMatch() && sameKind(typeVue) && rs_->Fields(kDefaut).Value().toBool()) {
        const qint32 id = rs_->Fields(QStringLiteral("ID")).Value().toInt();
        if (id != keptId)
            others << id;
        rs_->MoveNext();
        if (rs_->Eof())
            break;
    }
    bool done = true;
    for (qint32 id : others) {
        // A row deleted since it was collected has no default left to clear, so it is not a
        // failure.
        if (!seekId(id))
            continue;
        rs_->Edit();
        rs_->Fields(kDefaut).SetValue(false);
        // update() stands left of && so that it still runs after an earlier row has failed.
        done = update() && done;
    }
    return done;
}

bool LayoutStore::remove(qint32 id)
{
    if (!rs_ || !seekId(id))
        return false;
    return SupprimeEnregistrement(rs_.get()) == 0;
}

} // namespace grid
