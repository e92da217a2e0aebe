/*
 * Follows the calculator launch through its two outcomes: nothing to start, which gives a message,
 * then a program named in the settings, which is passed to the starter. The settings path, PATH
 * and the starter are shared by the whole process, so the test sets its own and puts them back at
 * the end.
 */
#include "core/system/Calculatrice.h"
#include "core/system/ProgramStarter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/MessageRecorder.h"
#include "core/settings/Parametres.h"

namespace {

// Records the programs started instead of starting them.
struct RecordingStarter {
    QList<systemhelpers::ProgramLaunch> started;
    RecordingStarter()
    {
        systemhelpers::setStarter([this](const systemhelpers::ProgramLaunch& l) {
            started << l;
            return true;
        });
    }
    // The installed lambda holds this, so it must be taken out before the object is gone.
    ~RecordingStarter() { systemhelpers::setStarter(nullptr); }
};

} // namespace

TEST(ProgrammesTest, TheSettingsProgramOrTheMessage)
{
    QTemporaryDir dir;
    setSharedSettingsPath(dir.filePath("Pradel.ini"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8()); // no desktop calculator here
    RecordingStarter starter;
    MessageRecorder messages;

    EXPECT_FALSE(LanceCalculatrice());
    // The test wrote neither value: after the failed launch the settings read back these defaults.
    EXPECT_EQ(LitParametre("Calculatrice", "Nom"), QStringLiteral("Calc.exe"));
    EXPECT_EQ(LitParametre("Calculatrice", "Titre"), QStringLiteral("Calculatrice"));
    ASSERT_EQ(messages.texts.size(), 1);
    // Said as it is here: no Windows calculator, what to install or set.
    EXPECT_EQ(messages.texts[0], QStringLiteral("Aucune calculatrice n'a été trouvée sur ce poste.\n\nInstallez une "
                                                "calculatrice de bureau (gnome-calculator, kcalc, galculator...)\nou "
                                                "indiquez son programme dans Pradel.ini,\nsection [Calculatrice], clé Nom."));
    EXPECT_FALSE(messages.texts[0].contains(QStringLiteral("Windows")));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Calculatrice"));

    const QString program = dir.filePath("macalc");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        // The execute bit is what lets a Unix system treat the script as a program.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    EcritParametre("Calculatrice", "Nom", program);
    EXPECT_TRUE(LanceCalculatrice());
    // A single entry shows that the failed first call never reached the starter.
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0].program, program);

    qputenv("PATH", path);
    setSharedSettingsPath(QString());
}
