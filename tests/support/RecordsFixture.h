/*
 * Gives each test its own database in a temporary folder, opened through OuvreBase and published
 * as the company's along with a settings path. The tables are defined on a first connection,
 * closed before the shared one opens, and table() and add() then work through the shared handle.
 * TearDown withdraws the published path and handle before FermeBase closes the base.
 */
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

// A company database with the tables the record helpers are tried on:
// Devis(Code text 8 key, Nom text 30), Salarie(Numero long key, Nom),
// Ligne(Code text 8, Num long; key of both) and a company settings file.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto db = dao::CreateDatabase(path);
            createTable(*db, QStringLiteral("Devis"), {{"Code", dao::dbText, 8}, {"Nom", dao::dbText, 30}}, {"Code"});
            createTable(*db, QStringLiteral("Salarie"), {{"Numero", dao::dbLong, 0}, {"Nom", dao::dbText, 30}},
                        {"Numero"});
            createTable(*db, QStringLiteral("Ligne"), {{"Code", dao::dbText, 8}, {"Num", dao::dbLong, 0}},
                        {"Code", "Num"});
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
        // Only the path is set here; nothing in SetUp creates the file.
        setCompanySettingsPath(dir.filePath(QStringLiteral("Ste.ini")));
    }
    void TearDown() override
    {
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    struct FieldDef {
        const char* name;
        int type;
        int size;
    };
    static void createTable(dao::Database& db, const QString& name, std::initializer_list<FieldDef> fields,
                            std::initializer_list<const char*> key)
    {
        dao::TableDef td = db.CreateTableDef(name);
        for (const FieldDef& f : fields)
            td.Fields().Append(td.CreateField(QString::fromLatin1(f.name), f.type, f.size));
        dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
        ix.SetPrimary(true);
        for (const char* k : key)
            ix.Fields().Append(ix.CreateField(QString::fromLatin1(k)));
        // The index and its fields go into the definition before the definition goes into the
        // database.
        td.Indexes().Append(ix);
        db.TableDefs().Append(td);
    }

    std::unique_ptr<dao::Recordset> table(const QString& name, dao::Database* db = nullptr)
    {
        // A test may pass another connection; null means the fixture's own.
        auto rs = OuvreTable(db ? db : base.get(), {name, dao::dbOpenTable});
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        return rs;
    }

    void add(const QString& name, const QVariantList& values)
    {
        auto rs = table(name);
        rs->AddNew();
        // Values are matched to fields by position, in the order createTable appended them: for
        // Ligne, Code then Num. A shorter list leaves the last fields unset.
        for (int i = 0; i < values.size(); ++i)
            rs->Fields(i).SetValue(values[i]);
        // A failed save ends add() only; the calling test runs on, though marked as failed.
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> base;
};
