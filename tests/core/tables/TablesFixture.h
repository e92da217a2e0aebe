/*
 * Gives each test a new database in a temporary folder, opened through two separate connections,
 * with helpers that add and look up customers by way of the same table wrappers the program uses.
 * SetUp has to run first, since it sets the path and both handles that the helpers and derived
 * fixtures rely on. The retry pause is set for the whole process, so TearDown sets it again for
 * the tests that follow.
 */
#pragma once

#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "support/FakeWait.h"
#include "support/RecordingPanel.h"
#include "support/MessageRecorder.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Two workstations on one company database: `mine` and `theirs` are two
// connections to the same file. Table Client(Code text 8 key, Nom text 30).
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            // The handle that creates the file is closed and released before the two workstations
            // open it.
            auto db = dao::CreateDatabase(path);
            dao::TableDef td = db->CreateTableDef(QStringLiteral("Client"));
            td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 8));
            td.Fields().Append(td.CreateField(QStringLiteral("Nom"), dao::dbText, 30));
            // seek and nameOf select this index by its name, so the two have to change together.
            dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
            ix.SetPrimary(true);
            ix.Fields().Append(ix.CreateField(QStringLiteral("Code")));
            td.Indexes().Append(ix);
            db->TableDefs().Append(td);
            db->Close();
        }
        mine = OuvreBase({path});
        theirs = OuvreBase({path});
        tables::setRetryPause(30);
    }
    void TearDown() override
    {
        // A test may have made one of these handles the company database; that is cleared before
        // they are closed.
        setCompanyDatabase(nullptr);
        FermeBase(theirs);
        FermeBase(mine);
        tables::setRetryPause(2);
    }
    void addClient(dao::Database* db, const QString& code, const QString& nom)
    {
        auto rs = OuvreTable(db, {QStringLiteral("Client"), dao::dbOpenTable});
        rs->AddNew();
        rs->Fields("Code").SetValue(code);
        rs->Fields("Nom").SetValue(nom);
        // An ASSERT in a helper leaves only the helper: the test goes on after a refused save,
        // marked as failed.
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }
    // Optimistic: a conflict shows at the update, where the wrapper waits.
    std::unique_ptr<dao::Recordset> seek(dao::Database* db, const QString& code)
    {
        auto rs = OuvreTable(db, {QStringLiteral("Client"), dao::dbOpenTable});
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs->SetLockEdits(false);
        EXPECT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {code}));
        return rs;
    }
    // Reads through `mine`, so it also sees rows of a transaction still open there.
    QString nameOf(const QString& code)
    {
        auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        if (!ChercheCle(rs.get(), QStringLiteral("="), {code}))
            return QString();
        return LitChamp(rs.get(), QStringLiteral("Nom")).toString();
    }

    // Declared first and so destroyed last: the folder is removed after the handles are released.
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> mine;
    std::shared_ptr<dao::Database> theirs;
    FakeWait clock;
    RecordingPanel panel;
};
