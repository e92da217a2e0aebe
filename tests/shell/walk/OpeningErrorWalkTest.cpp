#include "WalkFixture.h"

#include "support/ErrorJournal.h"
#include "support/WaitUntil.h"

#include <QFile>

// The program started with "/DEBUG" on the demonstration company whose
// database lost its header: the developer reads SQLite's words below the
// message, and the company's journal keeps them for whoever reads it later.
using OpeningErrorWalkTest = WalkTest;

TEST_F(OpeningErrorWalkTest, AnOpeningErrorShowsSqlitesWordsUnderDebugAndLeavesThemInTheJournal)
{
    start();
    const QString dossier = currentFolderName();
    ASSERT_FALSE(dossier.isEmpty());
    const QString folder = data + dossier + QLatin1Char('/');
    {
        EscapeAnswers answers;
        ModalCloser closer;
        closeAllButMain();
        window->close();
        QCoreApplication::processEvents();
    }
    window.reset();
    setCurrentFolderName(QString()); // as a new run of the program starts
    {
        QFile db(folder + QStringLiteral("Pradel.mdb"));
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        db.write(QByteArray(100, char(0x5A)));
    }
    QFile::remove(folder + QStringLiteral("STE.JNL"));

    errors::setCommandLine({QStringLiteral("/CH:") + data, QStringLiteral("/DEBUG")});
    EscapeAnswers answers;
    ModalCloser closer;
    start();
    QString shown;
    waitUntil(
        [&] {
            for (const QString& t : answers.texts)
                if (t.contains(QStringLiteral("réf. 3343")))
                    shown = t;
            return !shown.isEmpty();
        },
        5000);
    ASSERT_FALSE(shown.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    // The header is read before any statement runs: SQLite's code and
    // message, no statement.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\n\nSQLite:26(file is not a database)"))) << shown.toStdString();

    const QStringList journal = errorJournalLines(folder);
    ASSERT_EQ(journal.size(), 6) << journal.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(journal[0].contains(QStringLiteral(" ERREUR 3343("))) << journal[0].toStdString();
    EXPECT_TRUE(journal[1].endsWith(QStringLiteral("       Txt:Ouverture du dossier (OS)"))) << journal[1].toStdString();
    EXPECT_TRUE(journal[5].endsWith(QStringLiteral("       SQLite:26(file is not a database)"))) << journal[5].toStdString();
}
