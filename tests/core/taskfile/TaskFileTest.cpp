/*
 * Checks how several workstations share TacheRes.Dat, through the task functions and in the file's
 * bytes. The functions act on the context that ScopedTaskContext has put in place, so one process
 * can play two or three workstations. A workstation first gets its letter through start(); the
 * entries it registers afterwards end in that letter. The file is a header of 511 bytes followed
 * by blocks of 300 slots of 30 bytes, so slot n begins at 511 + 30 * n.
 */
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "support/FakeWait.h"
#include "support/MessageRecorder.h"
#include "platform/files/TaskFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two workstations on one data directory: each its own handle and state.
class TaskFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (TaskFileContext* c : {&first, &second}) {
            c->directory = dir.path() + QLatin1Char('/');
            DefinitDossierTachesFor(*c, QStringLiteral("SOC01"));
        }
    }
    void TearDown() override
    {
        for (TaskFileContext* c : {&second, &first}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
    }
    static void DefinitDossierTachesFor(TaskFileContext& c, const QString& code)
    {
        ScopedTaskContext use(c);
        DefinitDossierTaches(code);
    }
    QByteArray fileBytes() const
    {
        QFile f(dir.filePath(QStringLiteral("TacheRes.Dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QChar start(TaskFileContext& c)
    {
        ScopedTaskContext use(c);
        EXPECT_TRUE(InscritUtilisateur(26));
        return c.own.letter;
    }
    // Returns an empty string when the entry was registered, otherwise the 30 characters of the
    // entry in its way. With no patterns, no conflict is looked for.
    QString registerAs(TaskFileContext& c, const QString& text, const QString& patterns = QString())
    {
        ScopedTaskContext use(c);
        return InscritTache(text, patterns);
    }

    // Declared first and so destroyed last, after the contexts that may still hold a handle in
    // this directory.
    QTemporaryDir dir;
    TaskFileContext first;
    TaskFileContext second;
};

TEST_F(TaskFileTest, FirstWorkstationCreatesZeroFileAndTakesA)
{
    EXPECT_EQ(start(first), QLatin1Char('A'));
    // The header and one block of free slots: 511 + 300 * 30 = 9511.
    EXPECT_EQ(fileBytes(), QByteArray(9511, '\0'));
}

TEST_F(TaskFileTest, SecondWorkstationTakesBAndKeepsEntriesAndUserLog)
{
    start(first);
    {
        ScopedTaskContext use(first);
        taskfile::writeUserLog(QLatin1Char('A'), QStringLiteral("BUREAU"));
    }
    registerAs(first, QStringLiteral("DEVIS 12"));
    EXPECT_EQ(start(second), QLatin1Char('B'));
    ScopedTaskContext use(second);
    EXPECT_EQ(LitUtilisateurPoste(QStringLiteral("A")), QStringLiteral("BUREAU"));
    EXPECT_EQ(InscritTache(QStringLiteral("DEVIS 12"), QStringLiteral("*")).right(1), QStringLiteral("A"));
}

TEST_F(TaskFileTest, FirstWorkstationOnIdleDirectoryWipesStaleEntriesAndUserLog)
{
    start(first);
    registerAs(first, QStringLiteral("DEVIS 12"));
    {
        ScopedTaskContext use(first);
        taskfile::writeUserLog(QLatin1Char('A'), QStringLiteral("BUREAU"));
    }
    // The run ends badly: its handle goes away without clean-up.
    first.own.closeHandle();
    first.own.letter = QChar();

    // With the handle closed nobody is on the file, so the second workstation counts as the first
    // one there, takes A and wipes what was left. Wiped slots hold spaces while those of a new
    // file hold zeros; both mean free.
    EXPECT_EQ(start(second), QLatin1Char('A'));
    EXPECT_EQ(fileBytes().mid(511, 9000), QByteArray(9000, ' '));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("LOGUTIL.DAT"))));
}

TEST_F(TaskFileTest, EntryLayoutIsByteForByte)
{
    start(first);
    start(second);
    registerAs(second, QStringLiteral("FACTURE 10"));
    // Eight characters of code, 21 of text and one letter make 30. FACTURE 10 has 10 characters,
    // so 11 spaces follow it.
    EXPECT_EQ(fileBytes().mid(511, 30), QByteArray("SOC01   FACTURE 10           B"));
}

TEST_F(TaskFileTest, PatternsDecideConflicts)
{
    start(first);
    start(second);
    EXPECT_EQ(registerAs(first, QStringLiteral("DEVIS 12")), QString());
    EXPECT_EQ(registerAs(first, QStringLiteral("X 31")), QString());

    struct Case {
        const char* text;
        const char* patterns;
        const char* holder; // empty: registered
    };
    // The rows share one file, so an entry registered by one row is still there for the next. The
    // pattern * stands for the new entry's own text. A leading brace asks for a beginning, so {DEV
    // finds DEVIS 12, whereas plain DEVIS 1 must be the whole text and finds nothing. The last row
    // has no pattern and is registered beside an equal entry.
    const Case cases[] = {
        {"DEVIS 12", "*", "SOC01   DEVIS 12             A"},
        {"devis 12", "*", "SOC01   DEVIS 12             A"},
        {"DEVIS 13", "*", ""},
        {"ARTICLES", "X ", "SOC01   X 31                 A"},
        {"ARTICLES", "XX", ""},
        {"ARTICLES", "{DEV", "SOC01   DEVIS 12             A"},
        {"ARTICLES", "DEVIS 1", ""},
        {"ARTICLES", "DEVIS 12", "SOC01   DEVIS 12             A"},
        {"DEVIS 12", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + c.patterns);
        EXPECT_EQ(registerAs(second, QString::fromUtf8(c.text), QString::fromUtf8(c.patterns)),
                  QString::fromUtf8(c.holder));
    }
}

TEST_F(TaskFileTest, ThreeHundredAndFirstEntryOpensASecondBlock)
{
    start(first);
    for (int i = 1; i <= 301; ++i)
        ASSERT_EQ(registerAs(first, QStringLiteral("T%1").arg(i)), QString());
    const QByteArray bytes = fileBytes();
    // T300 is in slot 299, at 511 + 8970 = 9481, the last of the first block. T301 starts at 9511,
    // where the newly created file ended.
    EXPECT_EQ(bytes.mid(511 + 299 * 30, 30), QByteArray("SOC01   T300                 A"));
    EXPECT_EQ(bytes.mid(511 + 9000, 30), QByteArray("SOC01   T301                 A"));
}

// A slot is free only when all its bytes are spaces or all are zeros; the
// holders are found in every block, accents included.
TEST_F(TaskFileTest, HoldersAreFoundInEveryBlockAndOnlyWholeBlankSlotsAreFree)
{
    start(first);
    start(second);
    {
        QFile f(dir.filePath(QStringLiteral("TacheRes.Dat")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Slot 0 gets 29 spaces and one zero byte, which is neither all spaces nor all zeros, so
        // it counts as taken. T1 therefore goes to slot 1 and T300 moves into the second block.
        f.seek(511);
        f.write(QByteArray(29, ' ') + QByteArray(1, '\0'));
    }
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(registerAs(first, QStringLiteral("T%1").arg(i)), QString());
    ASSERT_EQ(registerAs(first, QStringLiteral("RÉGLAGE")), QString());
    const QByteArray bytes = fileBytes();
    EXPECT_EQ(bytes.mid(511, 30), QByteArray(29, ' ') + QByteArray(1, '\0'));
    EXPECT_EQ(bytes.mid(511 + 30, 30), QByteArray("SOC01   T1                   A"));
    EXPECT_EQ(bytes.mid(511 + 9000, 30), QByteArray("SOC01   T300                 A"));
    // The accented letter is the single byte C9 in the file. In UTF-8 it would take two and push
    // the closing letter out of its place.
    EXPECT_EQ(bytes.mid(511 + 9030, 30), QByteArray("SOC01   R\xC9GLAGE              A"));

    EXPECT_EQ(registerAs(second, QStringLiteral("X"), QStringLiteral("T300")), QStringLiteral("SOC01   T300                 A"));
    EXPECT_EQ(registerAs(second, QStringLiteral("Y"), QStringLiteral("réglage")),
              QStringLiteral("SOC01   RÉGLAGE              A"));
    EXPECT_EQ(registerAs(second, QStringLiteral("Z"), QStringLiteral("T301")), QString());
}

// A new entry takes the first slot let go (spaces or zeros), before the
// free ones after the last entry, whether it was checked against others
// first or not.
TEST_F(TaskFileTest, ANewEntryTakesTheFirstSlotLetGo)
{
    start(first);
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(registerAs(first, QStringLiteral("T%1").arg(i)), QString());
    const auto slot = [this](int n) { return fileBytes().mid(511 + 30 * n, 30); };
    {
        ScopedTaskContext use(first);
        ASSERT_TRUE(RetireTaches({QStringLiteral("T2"), QStringLiteral("T3")}));
    }
    {
        QFile f(dir.filePath(QStringLiteral("TacheRes.Dat")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites T1 with zeros, next to slots 1 and 2 that RetireTaches let go. The three
        // registrations below must fill 0, 1 and 2 in that order, whatever their patterns.
        f.seek(511);
        f.write(QByteArray(30, '\0'));
    }
    ASSERT_EQ(registerAs(first, QStringLiteral("CHECKED"), QStringLiteral("ABSENT")), QString());
    EXPECT_EQ(slot(0), QByteArray("SOC01   CHECKED              A"));
    ASSERT_EQ(registerAs(first, QStringLiteral("UNCHECKED")), QString());
    EXPECT_EQ(slot(1), QByteArray("SOC01   UNCHECKED            A"));
    ASSERT_EQ(registerAs(first, QStringLiteral("STARRED"), QStringLiteral("*")), QString());
    EXPECT_EQ(slot(2), QByteArray("SOC01   STARRED              A"));
    // T1 was overwritten above, so the check finds no holder. Slot 3 still belongs to T4, which
    // leaves slot 4.
    ASSERT_EQ(registerAs(first, QStringLiteral("LAST"), QStringLiteral("T1")), QString());
    EXPECT_EQ(slot(3), QByteArray("SOC01   T4                   A"));
    EXPECT_EQ(slot(4), QByteArray("SOC01   LAST                 A"));
}

TEST_F(TaskFileTest, RemovingTouchesOnlyOwnEntryAndClosingFreesTheLetter)
{
    start(first);
    start(second);
    registerAs(first, QStringLiteral("DEVIS 12"));
    registerAs(second, QStringLiteral("DEVIS 12"));
    {
        ScopedTaskContext use(second);
        RetireTache(QStringLiteral("DEVIS 12"));
    }
    // DEVIS 12 stood there once for each workstation. The one ending in A is still found, so
    // removal goes by the letter as well as the text.
    EXPECT_EQ(registerAs(second, QStringLiteral("AUTRE"), QStringLiteral("DEVIS 12")).right(1),
              QStringLiteral("A"));
    {
        ScopedTaskContext use(first);
        FermeFichierTaches();
    }
    EXPECT_EQ(registerAs(second, QStringLiteral("AUTRE2"), QStringLiteral("DEVIS 12")), QString());
    // TearDown does not know this third context, so the test closes it itself. It gets A, freed by
    // the first workstation, while B is still in use.
    TaskFileContext third;
    third.directory = first.directory;
    EXPECT_EQ(start(third), QLatin1Char('A'));
    ScopedTaskContext use(third);
    FermeFichierTaches();
}

// Several entries let go at once, across two blocks: only this
// workstation's listed ones, one slot for each time it is listed.
TEST_F(TaskFileTest, RemovingSeveralTouchesOnlyOwnListedEntriesInEveryBlock)
{
    start(first);
    start(second);
    for (int i = 1; i <= 301; ++i)
        ASSERT_EQ(registerAs(first, QStringLiteral("T%1").arg(i)), QString());
    registerAs(first, QStringLiteral("T5"));
    registerAs(second, QStringLiteral("T7"), QStringLiteral(""));
    {
        ScopedTaskContext use(first);
        // T300 and T301 lie on either side of the block boundary, and one call must let go both.
        // ABSENT matches no entry and does not make the call fail.
        ASSERT_TRUE(RetireTaches({QStringLiteral("T7"), QStringLiteral("T5"), QStringLiteral("T301"),
                                  QStringLiteral("T300"), QStringLiteral("ABSENT")}));
    }
    ScopedTaskContext use(second);
    // T7 is left under B, which the first workstation may not touch. T5 existed twice but was
    // listed once, so one A remains. T6 and T299 are unlisted neighbours. Where no holder is found
    // X gets registered, which none of these patterns matches.
    for (const auto& [text, holder] : {std::pair{"T7", "B"}, std::pair{"T5", "A"}, std::pair{"T300", ""},
                                       std::pair{"T301", ""}, std::pair{"T6", "A"}, std::pair{"T299", "A"}}) {
        const QString found = InscritTache(QStringLiteral("X"), QString::fromLatin1(text));
        EXPECT_EQ(found.right(1), QString::fromLatin1(holder)) << text;
    }
}

TEST_F(TaskFileTest, IgnoreOptionsOfTheRightsSubsystem)
{
    start(first);
    start(second);
    registerAs(second, QStringLiteral("-1 LISTE"));
    registerAs(second, QStringLiteral("DEVIS 12"));
    // A workstation's own entries block it too unless an option says otherwise; without this one
    // {-1 would find -1 LISTE.
    second.options.ignoreMinusOne = true;
    EXPECT_EQ(registerAs(second, QStringLiteral("X"), QStringLiteral("{-1")), QString());
    second.options.ignoreOwnEntries = true;
    EXPECT_EQ(registerAs(second, QStringLiteral("Y"), QStringLiteral("DEVIS 12")), QString());
    second.options = {};
    second.options.entryToIgnore = QStringLiteral("DEVIS 12");
    EXPECT_EQ(registerAs(second, QStringLiteral("Z"), QStringLiteral("DEVIS 12")), QString());
}

TEST_F(TaskFileTest, LockedFileWaitsThenAsksAndWaitsOn)
{
    start(first);
    start(second);
    ASSERT_EQ(files::Tache_Lock(first.own.handle(), 1, 1), files::TaskLockGranted);
    FakeWait clock;
    MessageRecorder recorder(1); // "&Attendre"
    // The question comes at 10000, as the next test shows, and is answered by waiting on. The lock
    // is let go at 15000, so the registration succeeds after a single question.
    clock.onPause = [&](qint64 now) {
        if (now >= 15000)
            files::Tache_Unlock(first.own.handle(), 1, 1);
    };
    EXPECT_EQ(registerAs(second, QStringLiteral("DEVIS 12")), QString());
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Fichier verrouillé"));
    EXPECT_TRUE(recorder.shown[0].lines[0].startsWith(QStringLiteral("Le fichier système 'TacheRes.Dat'")));
    EXPECT_EQ(clock.now, 15000);
}

TEST_F(TaskFileTest, QuitAtTheLockQuestionEndsTheProgram)
{
    start(first);
    start(second);
    ASSERT_EQ(files::Tache_Lock(first.own.handle(), 1, 1), files::TaskLockGranted);
    FakeWait clock;
    MessageRecorder recorder(2); // "&Quitter"
    int quits = 0;
    taskfile::setImmediateQuit([&] { ++quits; });
    ScopedTaskContext use(second);
    bool failed = false;
    InscritTache(QStringLiteral("DEVIS 12"), QString(), &failed);
    // The function refers to the local counter, so it must be taken out before the test returns.
    taskfile::setImmediateQuit({});
    EXPECT_TRUE(failed);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clock.now, 10000);
    files::Tache_Unlock(first.own.handle(), 1, 1);
}

TEST_F(TaskFileTest, UnexpectedLockAnswerFailsTheRegistration)
{
    start(first);
    MessageRecorder recorder;
    files::Tache_Close(first.own.handle()); // the library now answers "bad handle"
    ScopedTaskContext use(first);
    bool failed = false;
    const QString held = InscritTache(QStringLiteral("DEVIS 12"), QStringLiteral("*"), &failed);
    EXPECT_TRUE(failed);
    // The result is not empty although no holder was read, so a caller that looks at the string
    // alone does not take the entry for registered.
    EXPECT_FALSE(held.isEmpty());
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].text(), QStringLiteral("Erreur de lock n° 1"));
    EXPECT_FALSE(fileBytes().contains("DEVIS 12"));
    first.own.closeHandle();
}

TEST(TaskFileEntrySplitTest, GivesCodeTextLetterAndUser)
{
    QTemporaryDir dir;
    TaskFileContext c;
    // The user's name comes from the log in this directory, looked up by the entry's letter, so
    // the split needs a context.
    c.directory = dir.path() + QLatin1Char('/');
    ScopedTaskContext use(c);
    c.own.letter = QLatin1Char('B');
    taskfile::writeUserLog(QLatin1Char('B'), QStringLiteral("ATELIER"));
    QString code, text, letter, user;
    DecoupeEntreeTache(QStringLiteral("SOC01   devis 12             B"), code, text, letter, user);
    EXPECT_EQ(code, QStringLiteral("SOC01   "));
    EXPECT_EQ(text, QStringLiteral("DEVIS 12"));
    EXPECT_EQ(letter, QStringLiteral("B"));
    EXPECT_EQ(user, QStringLiteral("ATELIER"));
    // The variables still hold the previous result, so this also shows that a blank slot clears
    // letter and user.
    DecoupeEntreeTache(QString(30, QLatin1Char(' ')), code, text, letter, user);
    EXPECT_TRUE(letter.isEmpty());
    EXPECT_TRUE(user.isEmpty());
}

} // namespace
