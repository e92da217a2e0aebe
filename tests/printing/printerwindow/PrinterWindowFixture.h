/*
 * Points the Windows settings and the text sequences of a test at files in a temporary folder, and
 * clears the printer chosen for editions before and after. These are global settings, so TearDown
 * undoes each of them; the two helpers fill the files before a test opens its window.
 */
#pragma once

#include "core/startup/StartState.h"
#include "platform/profile/Profile.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/printers/PrinterSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The Windows settings and the sequences file of a test's folder.
class PrinterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        printing::setWindowsSettingsPath(dir.filePath(QStringLiteral("win.ini")));
        sequences = dir.filePath(QStringLiteral("SeqTexte.ini"));
        startup::printEngine().sequenceFile = sequences;
        printing::setEditionPrinter({});
    }
    void TearDown() override
    {
        // Windows waiting for deletion go first, while the paths still lead to the test's folder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        printing::setEditionPrinter({});
        startup::printEngine().sequenceFile.clear();
        printing::setWindowsSettingsPath(QString());
    }
    // Takes UTF-8, so printer names may hold accents.
    void device(const char* name, const char* value)
    {
        profile::writeString(printing::windowsSettingsPath(), QStringLiteral("Devices"), QString::fromUtf8(name),
                             QString::fromUtf8(value));
    }
    void sequence(const QString& printer, const char* key, const QString& value)
    {
        profile::writeString(sequences, printer, QString::fromLatin1(key), value);
    }

    QTemporaryDir dir;
    QString sequences;
};
