/*
 * Rebuilds parts of existing databases: the rights table, the relations and the predefined query
 * parameters. InitialiseDroits() without a database and VerifieIntegrite() go through
 * inMainThenOpen(), which applies the same work to the main company file and then to the open
 * company. Rights and parameters are deleted and rewritten from the schema declarations within a
 * transaction; relations come from a table in this file and are recreated one by one. Row and
 * relation failures are mostly passed over so that the rest still gets done.
 */
#include "security/maintenance/Maintenance.h"

#include "platform/files/Paths.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/paramdef/ParamDefDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDir>
#include <QFile>

namespace security {

namespace {

// Tied to scope, so the status text is cleared and the pointer restored even when the work throws.
struct Busy {
    Busy() { windowhooks::busyPointer(true); }
    ~Busy()
    {
        AfficheEtat(QString());
        windowhooks::busyPointer(false);
    }
};

QString mainCompanyPath()
{
    return files::nativePath(QDir(startup::dataDirectory()).filePath(QStringLiteral("Pradel.mdb")));
}

// The main company database and then the open one, each rebuilt by `work`.
template <class Work>
void inMainThenOpen(const QString& mainText, const QString& openText, Work work)
{
    // Declared first so that it covers both passes.
    const Busy busy;
    AfficheEtat(mainText);
    if (QFile::exists(mainCompanyPath())) {
        // Opened here and therefore closed here, while the open company below is left open for the
        // rest of the program. Should both be the same company, the work runs on it twice; each
        // rebuild begins by deleting what it writes, so the second pass ends with the same
        // content.
        auto main = dao::OpenDatabase(mainCompanyPath());
        work(*main);
        main->Close();
    }
    AfficheEtat(openText);
    // A handle to the open company, null when there is none; not to be confused with
    // schema::companyDatabase(), which returns a declaration.
    if (auto open = companyDatabase())
        work(*open);
}

// Rows from the declaration, each on its own: a refused row is skipped.
void writeRows(dao::Database& base, const schema::TableDecl& table)
{
    auto rs = base.OpenRecordset(table.name);
    for (const schema::Row& row : table.rows) {
        try {
            rs->AddNew();
            for (auto it = row.begin(); it != row.end(); ++it)
                rs->Fields(it.key()).SetValue(it.value());
            rs->Update();
        } catch (const runtime::RuntimeError& e) {
            // One row refused costs that row only, as the rebuild promises;
            // a file that can no longer be written ends the rebuild.
            if (e.number() == dao::err::DiskFull || e.number() == dao::err::ReadOnly
                || e.number() == dao::err::DatabaseCorrupt)
                throw;
            // A failed Update() leaves the new record pending, and it must be dropped before the
            // next AddNew(). If AddNew() itself failed, the mode is 0 and there is nothing to
            // cancel.
            if (rs->EditMode() != 0)
                rs->CancelUpdate();
        }
    }
    rs->Close();
}

// One relation over a single field: in the first entry below, Devis.CodeClient refers to
// Client.Code.
struct RelationRow {
    const char* table;
    const char* field;
    const char* foreignTable;
    const char* foreignField;
    bool oneToOne;
};

// Each pair of tables occurs once, so after a full delete each relation gets its plain name, such
// as Client_Devis. A second relation between the same two tables would get a numbered one.
const RelationRow kRelations[] = {
    {"Client", "Code", "Devis", "CodeClient", false},
    {"Client", "Code", "Facture", "CodeClient", false},
    {"CmdFou", "Code", "CmdFouLigne", "Code", false},
    {"Devis", "Code", "DevisLigne", "Code", false},
    {"Devis", "Code", "DevisPoste", "Code", false},
    {"Devis", "Code", "Facture", "DevOrig", false},
    {"ElementArt", "Code", "ElementPrixAchat", "CodeElem", true},
    {"ElementArt", "Code", "ElementStock", "CodeElem", true},
    {"ElementArt", "Code", "ElementMvtStock", "CodeElem", false},
    {"ElementOuv", "Code", "ElementCompo", "CodeOuv", false},
    {"Facture", "Code", "FactureLigne", "Code", false},
    {"Facture", "Code", "FacturePoste", "Code", false},
    {"Facture", "Code", "HistoCompte", "Code", false},
    {"FactureFour", "Code", "FactureFourLigne", "Code", false},
    {"FamilleArticle", "Code", "ElementArt", "Famille", false},
    {"FamilleOuvrage", "Code", "ElementOuv", "Famille", false},
    {"Fournisseur", "Code", "CmdFou", "CodeFou", false},
    {"Fournisseur", "Code", "ElementArt", "CodeFour", false},
    {"Fournisseur", "Code", "ElementPrixAchat", "CodeFour", false},
    {"Fournisseur", "Code", "FactureFour", "CodeFou", false},
    {"FinancModeReg", "Code", "FinancModeRegLig", "Code", false},
    {"FinancModeReg", "Code", "Client", "ModeReg", false},
    {"FinancModeReg", "Code", "Devis", "ModReg", false},
    {"FinancModeReg", "Code", "Facture", "ModReg", false},
    {"FinancModeReg", "Code", "FactureFour", "ModeReg", false},
    {"FinancModeReg", "Code", "Fournisseur", "ModeReg", false},
    {"FinancModeReg", "Code", "SousTraitant", "ModeReg", false},
    {"Suivi", "Code", "SuiviConso", "CodeSuivi", false},
    {"Suivi", "Code", "SuiviConsoHisto", "CodeSuivi", false},
    {"Suivi", "Code", "SuiviConsoLib", "CodeSuivi", false},
    {"Suivi", "Code", "SuiviConsoPrev", "CodeSuivi", false},
    {"Suivi", "Code", "SuiviMo", "CodeSuivi", false},
    {"Suivi", "Code", "SuiviTranche", "CodeSuivi", false},
};

// Not enforced; one-to-one where marked.
constexpr int kNotEnforced = 2;
constexpr int kOneToOne = 1;

// Finds a free name by trying: Client_Devis, then Client_Devis_2, then Client_Devis_3. Only the
// error for an existing name leads to another round; any other one goes to the caller, which also
// keeps the loop from running on.
void createRelation(dao::Database& base, const RelationRow& r)
{
    const QString stem = QString::fromLatin1(r.table) + QLatin1Char('_') + QString::fromLatin1(r.foreignTable);
    for (int suffix = 1;; ++suffix) {
        const QString name = suffix == 1 ? stem : stem + QLatin1Char('_') + QString::number(suffix);
        // Built anew in each round because the name is given at creation. The flags are bits:
        // ElementArt to ElementStock gets 2 | 1 = 3, Client to Devis just 2.
        dao::Relation rel = base.CreateRelation(name, QString::fromLatin1(r.table), QString::fromLatin1(r.foreignTable),
                                                kNotEnforced | (r.oneToOne ? kOneToOne : 0));
        dao::Field f = rel.CreateField(QString::fromLatin1(r.field));
        f.SetForeignName(QString::fromLatin1(r.foreignField));
        rel.Fields().Append(f);
        try {
            base.Relations().Append(rel);
            return;
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != dao::err::RelationExists)
                throw;
        }
    }
}

} // namespace

void rebuildRightsTable(dao::Database& base)
{
    // A fault while writing must not leave a company without its rights.
    dao::Transaction transaction(base);
    // Removes all rights, including those changed since the company was created; what follows
    // restores the declared defaults.
    base.Execute(QStringLiteral("DELETE * FROM SysDroits"));
    const schema::DatabaseDecl company = schema::companyDatabase();
    // A refused row is skipped and the rest is committed. A full disk, a read-only file or a
    // corrupt database throws past Commit(), so the deletion is not committed either.
    writeRows(base, *company.table(QStringLiteral("SysDroits")));
    transaction.Commit();
}

// With a database given, only that one is rebuilt, without busy pointer or status text; with null,
// the main company and then the open one.
void InitialiseDroits(dao::Database* base)
{
    if (base) {
        rebuildRightsTable(*base);
        return;
    }
    inMainThenOpen(QStringLiteral("Initialisation des droits de la société principale ..."),
                   QStringLiteral("Initialisation des droits de la société courante ..."),
                   [](dao::Database& db) { rebuildRightsTable(db); });
}

void rebuildRelations(dao::Database& base)
{
    dao::Relations relations = base.Relations();
    // Deleting shifts the remaining entries down, so the first is taken until none is left. This
    // removes relations that kRelations does not list as well, and an error here goes to the
    // caller.
    while (relations.Count() > 0)
        relations.Delete(relations[0].Name());
    for (const RelationRow& r : kRelations) {
        // Caught per relation: one that cannot be created, for instance because its table is
        // absent, is reported by number and the next is tried.
        try {
            createRelation(base, r);
        } catch (const runtime::RuntimeError& e) {
            AfficheMessage(QStringLiteral("Erreur : ") + QString::number(e.number()));
        }
    }
}

// Tests no data: it deletes and recreates the relations, which are not enforced, so rows without a
// match are neither reported nor changed.
void VerifieIntegrite()
{
    inMainThenOpen(QStringLiteral("Initialisation des relations de la société principale ..."),
                   QStringLiteral("Initialisation des relations de la société courante ..."),
                   [](dao::Database& db) { rebuildRelations(db); });
}

// A missing file is created whole from the declaration. An existing one keeps its structure and
// has only its rows replaced, including any that were added to it later.
void CreeParamDefaut()
{
    try {
        const schema::DatabaseDecl decl = schema::paramDefDatabase();
        const QString path = files::nativePath(QDir(startup::dataDirectory()).filePath(decl.fileName));
        if (!QFile::exists(path)) {
            schema::writeDatabase(decl, path);
            return;
        }
        // The inner block ends the transaction before the database is closed.
        auto base = dao::OpenDatabase(path);
        {
            dao::Transaction transaction(*base);
            base->Execute(QStringLiteral("DELETE * FROM ParamDef"));
            // The first declared table has to be ParamDef, the one just emptied.
            writeRows(*base, decl.tables.first());
            transaction.Commit();
        }
        base->Close();
    } catch (const runtime::RuntimeError&) {
        // The parameters are a convenience of the query dialog: errors are ignored.
    }
}

} // namespace security
