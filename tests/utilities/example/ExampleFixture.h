#pragma once

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "utilities/example/ExampleCompany.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A field of the current row, as the tests compare it.
inline double num(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toDouble();
}

inline QString text(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toString();
}

// The example company written afresh from the built template, open as the
// company for the test.
class ExampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("RefExemple/Pradel.mdb"));
        example::writeExampleCompany(QStringLiteral(BUILT_TEMPLATES "Pradel.mdb"), path);
        base = OuvreBase({path});
        setCompanyDatabase(base);
        setCompanySettingsPath(dir.filePath(QStringLiteral("Ste.ini")));
        // As the program reads them on opening the company.
        ChargeParametresSociete();
        ListeCodesTva();
    }
    void TearDown() override
    {
        resetCompanyParameters();
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    std::unique_ptr<dao::Recordset> rows(const QString& sql)
    {
        return base->OpenRecordset(sql, dao::dbOpenSnapshot);
    }
    long long count(const QString& sql)
    {
        auto rs = rows(sql);
        return rs->Eof() ? 0 : rs->Fields(0).Value().toLongLong();
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> base;
};
