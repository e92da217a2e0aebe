#include "WalkFixture.h"

#include "support/ErrorJournal.h"
#include "support/WaitUntil.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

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

// The program started on a company whose file lost a table: "Poursuivre"
// opens the reorganisation at once, the menus restricted until it has run.
// It started nothing, and the status line only said the company was closed.
TEST_F(OpeningErrorWalkTest, ContinuingAtTheStartOpensTheReorganisation)
{
    start();
    const QString dossier = currentFolderName();
    ASSERT_FALSE(dossier.isEmpty());
    {
        EscapeAnswers answers;
        ModalCloser closer;
        closeAllButMain();
        window->close();
        QCoreApplication::processEvents();
    }
    window.reset();
    setCurrentFolderName(QString());
    {
        auto db = dao::OpenDatabase(data + dossier + QStringLiteral("/Pradel.mdb"));
        db->Execute(QStringLiteral("DROP TABLE DefStePaye"));
        db->Close();
    }
    QStringList texts;
    modal::ScopedResponder<messages::MessageRequest> answers([&](const messages::MessageRequest& r) {
        texts << r.text();
        return r.text().contains(QStringLiteral("Choisissez 'Poursuivre'")) ? 1 : r.escapeIndex() + 1;
    });
    start();
    QWidget* reorg = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (reorg = shownWindow("frmUtiReorg")) != nullptr; }, 5000))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("Choisissez 'Poursuivre'"))) << texts.join('|').toStdString();
    EXPECT_EQ(currentFolderName(), dossier);
    EXPECT_FALSE(window->action(QStringLiteral("main"), 1001)->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("main"), 1007)->isEnabled());
    reorg->close();
    QCoreApplication::processEvents();
}
