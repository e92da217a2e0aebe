/*
 * Gives each fax test a fresh temporary directory and points the global paths of data, settings
 * and machine identity into it. SetUp also resets the shared fax state and the modem's simulated
 * answer, and TearDown undoes this after stopping the service. A derived fixture calls this SetUp
 * before its own work and this TearDown after it.
 */
#pragma once

#include "company/files/DataDirectory.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "fax/FaxService.h"
#include "fax/FaxSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/fax/FaxModem.h"
#include "schema/fax/FaxDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A data directory with its shared settings and a machine folder of its
// own (fax settings, fax server name), set back on exit. No fax server
// program is startable unless a test says so.
class FaxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
        QDir().mkpath(dir.filePath(QStringLiteral("machine")));
        company::useDataDirectory(data());
        setSharedSettingsPath(data() + QStringLiteral("Pradel.ini"));
        taskfile::setIdentityFilePath(dir.filePath(QStringLiteral("machine/Pradel.dat")));
        // This folder is never created, so a start of the server program finds nothing to run.
        fax::setServerProgram(dir.filePath(QStringLiteral("nowhere/zuvfax")));
        platformfax::FaxModem::setLineAnswer(0);
        faxState() = FaxState();
    }
    void TearDown() override
    {
        // The service is stopped while its paths still lead into the test directory.
        fax::stopFaxService();
        faxState() = FaxState();
        fax::setServerProgram(QString());
        platformfax::FaxModem::setLineAnswer(0);
        taskfile::setIdentityFilePath(QString());
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
    }
    // Ends with a slash, so callers can append a file name directly.
    QString data() const { return dir.filePath(QStringLiteral("data")) + QLatin1Char('/'); }
    QString faxDb() const { return data() + QStringLiteral("Fax.mdb"); }
    // The schema is written only when the file is absent; a second call within a test keeps the
    // rows.
    std::unique_ptr<dao::Database> openFaxDb()
    {
        if (!QFile::exists(faxDb()))
            schema::writeDatabase(schema::faxDatabase(), faxDb());
        return dao::OpenDatabase(faxDb());
    }
    // Reads the first field of the first row, so the statement must return one, as Count(*) does.
    static int count(dao::Database& db, const QString& sql)
    {
        auto rs = db.OpenRecordset(sql);
        return rs->Fields(0).Value().toInt();
    }

    QTemporaryDir dir;
};
