#pragma once

#include "core/tables/Tables.h"
#include "lists/views/SavedViews.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"

#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>

// A company file in a temporary folder: one table keyed on its first column,
// opened with the views tables. The list tests and the list benchmarks share
// it; `fill` writes rows before the file is opened.
struct ListDatabase {
    struct Column {
        QString name;
        int type = 0;
        int size = 0;
    };

    ListDatabase(const QString& table, std::initializer_list<Column> columns,
                 const std::function<void(const QString& path)>& fill = {})
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto created = dao::CreateDatabase(path);
            dao::TableDef td = created->CreateTableDef(table);
            for (const Column& c : columns)
                td.Fields().Append(td.CreateField(c.name, c.type, c.size));
            dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
            ix.SetPrimary(true);
            ix.Fields().Append(ix.CreateField(columns.begin()->name));
            td.Indexes().Append(ix);
            created->TableDefs().Append(td);
            created->Close();
        }
        if (fill)
            fill(path);
        db = OuvreBase({path});
        lists::CreeTablesVues(db.get());
    }
    ~ListDatabase() { FermeBase(db); }
    ListDatabase(const ListDatabase&) = delete;
    ListDatabase& operator=(const ListDatabase&) = delete;

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> db;
};
