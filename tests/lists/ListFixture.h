#pragma once

#include "core/tables/Tables.h"
#include "lists/views/SavedViews.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A company file with Client(Code key, Nom, Solde) holding C01..Cnn, named
// "DUPONT 01"... ordered by code, and the views tables.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto created = dao::CreateDatabase(path);
            dao::TableDef td = created->CreateTableDef(QStringLiteral("Client"));
            td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
            td.Fields().Append(td.CreateField(QStringLiteral("Nom"), dao::dbText, 30));
            td.Fields().Append(td.CreateField(QStringLiteral("Solde"), dao::dbDouble));
            dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
            ix.SetPrimary(true);
            ix.Fields().Append(ix.CreateField(QStringLiteral("Code")));
            td.Indexes().Append(ix);
            created->TableDefs().Append(td);
            created->Close();
        }
        db = OuvreBase({path});
        lists::CreeTablesVues(db.get());
    }
    void TearDown() override { FermeBase(db); }

    void addClients(int count)
    {
        db->BeginTrans();
        for (int i = 1; i <= count; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde) VALUES ('C%1', '%2 %1', %3)")
                            .arg(i, 2, 10, QLatin1Char('0'))
                            .arg(i % 2 ? QStringLiteral("DUPONT") : QStringLiteral("MARTIN"))
                            .arg(i * 10));
        db->CommitTrans();
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> db;
};
