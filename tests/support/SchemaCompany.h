#pragma once

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

// An open company made of some tables of the company database as declared,
// empty but for what a test adds, with its settings file. Link with
// schema_company, schema_writer and core_tables.
class SchemaCompanyTest : public ::testing::Test {
protected:
    explicit SchemaCompanyTest(QStringList tables) : tables_(std::move(tables)) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto db = dao::CreateDatabase(path);
            const schema::DatabaseDecl company = schema::companyDatabase();
            for (const QString& name : tables_)
                schema::createTable(*db, *company.table(name));
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
        setCompanySettingsPath(dir.filePath(QStringLiteral("Ste.ini")));
    }
    void TearDown() override
    {
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    // A table recordset on the named index ("PrimaryKey" by default).
    std::unique_ptr<dao::Recordset> table(const QString& name, const QString& index = QStringLiteral("PrimaryKey"))
    {
        auto rs = base->OpenRecordset(name, dao::dbOpenTable);
        rs->SetIndex(index);
        return rs;
    }

    void add(const QString& name, const QVariantMap& values)
    {
        auto rs = base->OpenRecordset(name, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }

    // One value of the first row the SQL selects; Null when none.
    QVariant value(const QString& sql, const QString& field = QString())
    {
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        if (rs->Eof())
            return QVariant();
        return field.isEmpty() ? rs->Fields(0).Value() : rs->Fields(field).Value();
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;

private:
    QStringList tables_;
};
