#pragma once

#include "core/errors/ErrorHooks.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Tests of the workstation identity: the task file context of workstation B,
// the shared settings (Pradel.ini) and the identity file (Pradel.dat) in a
// folder of their own, all set back on exit.
class StationFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.directory = dir.path() + QLatin1Char('/');
        context.own.letter = QLatin1Char('B');
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        taskfile::setIdentityFilePath(dir.filePath(QStringLiteral("Pradel.dat")));
        errors::setCommandLine({});
    }
    void TearDown() override
    {
        setSharedSettingsPath(QString());
        taskfile::setIdentityFilePath(QString());
        taskfile::setIdentityChooser({});
        errors::setCommandLine({});
    }
    QTemporaryDir dir;
    TaskFileContext context;
    ScopedTaskContext use{context};
};
