#pragma once

#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"

#include <QVariantMap>

#include <memory>

// An open company of an old structure: the current tables the conversion
// writes, widened by the old fields they carried, and the old tables it
// reads, all declared here. The data directory's reference database holds
// import models.
class OldCompanyTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void add(const QString& table, const QVariantMap& values);
    void addReference(const QString& table, const QVariantMap& values);
    qint64 count(const QString& sql);
    QVariant value(const QString& sql);
    bool hasField(const QString& table, const QString& field);
    QString caption(const QString& table, const QString& field);

    std::shared_ptr<dao::Database> base;
};
