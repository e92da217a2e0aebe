/*
 * Creates a database with the chosen tables of the company schema, and copies it aside and back so
 * that several runs start from the same content. keepAsStart must come before backToStart, which
 * deletes the current file before copying.
 */
#include "support/CompanyFile.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QFile>
#include <QStringList>

namespace bench {

CompanyFile::CompanyFile(std::initializer_list<const char*> tables)
    : path(dir.filePath(QStringLiteral("Pradel.mdb")))
{
    auto db = dao::CreateDatabase(path);
    const schema::DatabaseDecl company = schema::companyDatabase();
    for (const char* name : tables)
        schema::createTable(*db, *company.table(QString::fromLatin1(name)));
    db->Close();
}

namespace {

const QStringList kSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

void copyFile(const QString& from, const QString& to)
{
    for (const QString& suffix : kSuffixes) {
        // Removed even when the source has no such file: a leftover log would belong to another
        // state of the database.
        QFile::remove(to + suffix);
        if (QFile::exists(from + suffix))
            QFile::copy(from + suffix, to + suffix);
    }
}

} // namespace

void CompanyFile::keepAsStart() const
{
    copyFile(path, dir.filePath(QStringLiteral("Start.mdb")));
}

void CompanyFile::backToStart() const
{
    copyFile(dir.filePath(QStringLiteral("Start.mdb")), path);
}

} // namespace bench
