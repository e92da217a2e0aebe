/*
 * Checks how GereErreur turns an error number, or the exception in flight, into a message, a
 * journal entry and a result of 0 or 1. The fixture points the shared error hooks at a temporary
 * company folder before a test and clears them afterwards, because that state outlives the test
 * object. A test sets up a MessageRecorder first, then calls GereErreur, and reads back what the
 * recorder caught or what reached STE.JNL.
 */
#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/errors/GereErreur.h"
#include "support/ErrorJournal.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GereErreurTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The closing slash belongs to the folder's value: the journal's "Rep:" line is expected
        // to end with the path and this slash.
        errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
        errors::setCommandLine({});
        errors::setTransactionRollback({});
    }
    void TearDown() override
    {
        errors::setCompanyFolder(QString());
        errors::setCommandLine({});
        // The rollback hook of one test captures that test's local variables by reference. Left in
        // place, it would touch dead variables when a later test reported an error.
        errors::setTransactionRollback({});
    }
    QStringList journalLines() const { return errorJournalLines(dir.path()); }
    QTemporaryDir dir;
};

struct ErrorCase {
    int number;
    const char* description;
    const char* firstLine;
    const char* explanation;
    int result;
};

TEST_F(GereErreurTest, ChoosesTextAndResultByNumber)
{
    // Result 0 goes with "Erreur en cours d'exécution", result 1 with the text saying the program
    // cannot go on. Number 9999 shows the fallback: its description is used and gets a full stop
    // ("Quelque chose" becomes "Quelque chose."), and without a description a general text takes
    // its place. The description for 3078 already ends in a full stop and gets no second one.
    const ErrorCase cases[] = {
        {3021, "", "Erreur en cours d'exécution :", "Pas d'enregistrement courant.", 0},
        {3186, "", "Erreur en cours d'exécution :", "L'enregistrement a déjà été réservé. Opération rejetée.", 0},
        {53, "", "L'exécution du logiciel ne peut être poursuivie.", "Fichier non trouvé.", 1},
        {3034, "", "L'exécution du logiciel ne peut être poursuivie.", "Opération non autorisée.", 1},
        {9999, "Quelque chose", "L'exécution du logiciel ne peut être poursuivie.", "Quelque chose.", 1},
        {9999, "", "L'exécution du logiciel ne peut être poursuivie.", "Problème de fichiers ou de matériel.", 1},
        {3078, "Table 'X' introuvable.", "L'exécution du logiciel ne peut être poursuivie.", "Table 'X' introuvable.", 1},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.number);
        // A new recorder for each case, so that shown[0] is this case's message and not an earlier
        // one.
        MessageRecorder recorder;
        const int result = GereErreur(QStringLiteral(" (FL)"), c.number, QString::fromUtf8(c.description));
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(recorder.shown.size(), 1);
        const messages::MessageRequest& m = recorder.shown[0];
        EXPECT_EQ(m.title, QStringLiteral("Erreur"));
        EXPECT_EQ(m.icon, 0);
        EXPECT_EQ(m.beeps, 2);
        // The tag brings its own leading space and the reference line adds another, so number 53
        // reads "Référence : 53  (FL)" with two spaces.
        const QStringList expected = {QString::fromUtf8(c.firstLine), QString(), QString::fromUtf8(c.explanation),
                                      QString(),
                                      QStringLiteral("Référence : %1  (FL)").arg(c.number)};
        EXPECT_EQ(m.lines, expected);
    }
}

TEST_F(GereErreurTest, DebugSwitchGoesOnOnlyForTheSwitchItself)
{
    MessageRecorder recorder;
    errors::setCommandLine({QStringLiteral("/debug")});
    // Number 53 gives 1 in the table above. The switch, here in lower case, turns that into 0 but
    // leaves the message as it was.
    EXPECT_EQ(GereErreur(QStringLiteral(" (BC)"), 53, QString()), 0);
    EXPECT_TRUE(recorder.shown.back().lines.first().startsWith(QStringLiteral("L'exécution du logiciel")));

    // The word DEBUG inside a folder argument must not count as the switch, so the result is 1
    // again.
    errors::setCommandLine({QStringLiteral("/CH:/srv/DEBUG/")});
    EXPECT_EQ(GereErreur(QStringLiteral(" (BC)"), 53, QString()), 1);
}

TEST_F(GereErreurTest, NoCurrentErrorDoesNothing)
{
    MessageRecorder recorder;
    // Called without a number and outside any catch block, there is no error to find: the result
    // is 0, and neither a message nor a journal file may appear.
    EXPECT_EQ(GereErreur(QStringLiteral(" (FL)")), 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("STE.JNL"))));
}

TEST_F(GereErreurTest, ReportsTheExceptionInFlight)
{
    MessageRecorder recorder;
    // Neither 0 nor 1, so the check below fails if the catch block was never entered.
    int result = -1;
    try {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    } catch (...) {
        // Without a number the handler relies on the current exception, which exists only while
        // the catch block runs; the call cannot move below it.
        result = GereErreur(QStringLiteral(" (FL)"));
    }
    EXPECT_EQ(result, 0);
    const QStringList lines = journalLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ERREUR 3021(Aucun enregistrement en cours.)")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("        Txt: (FL)")));
    // The machine's memory, read: a report of none was all it ever gave.
    const QRegularExpression memory(QStringLiteral("        MemPhys:[1-9]\\d* KO, MemDispo:[1-9]\\d* KO, MemUtil:\\d+ KO$"));
    EXPECT_TRUE(memory.match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("        Rep:") + dir.path() + QLatin1Char('/')));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("        Forms:")));
    // Each line of the entry carries its own stamp, six digits, a colon and four digits, not just
    // the first one.
    const QRegularExpression stamp(QStringLiteral("^\\d{6}:\\d{4} "));
    for (const QString& l : lines)
        EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
}

TEST_F(GereErreurTest, RollsBackOpenTransactionsNeverCommits)
{
    MessageRecorder recorder;
    int open = 2;
    int rollbacks = 0;
    // The hook answers true when it closed a transaction and false when none was left, and that
    // answer tells the handler whether to call again.
    errors::setTransactionRollback([&] {
        ++rollbacks;
        if (open == 0)
            return false;
        --open;
        return true;
    });
    GereErreur(QStringLiteral(" (T_UA)"), 3022, QString());
    EXPECT_EQ(open, 0);
    EXPECT_EQ(rollbacks, 3); // two transactions, then the attempt that finds none

    open = 9;
    rollbacks = 0;
    GereErreur(QStringLiteral(" (T_UA)"), 3022, QString());
    // The handler stops after five calls even though the hook still answers true, so a hook that
    // never says false cannot hold it in a loop. Here four of the nine transactions stay open.
    EXPECT_EQ(rollbacks, 5);
}

TEST_F(GereErreurTest, StillShowsTheMessageWithoutACompany)
{
    // Undoes the folder set by SetUp. With nowhere to put the journal, the user must still get the
    // message and the usual result.
    errors::setCompanyFolder(QString());
    MessageRecorder recorder;
    EXPECT_EQ(GereErreur(QStringLiteral(" (FL)"), 3021, QString()), 0);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Erreur"));
}

} // namespace
