/*
 * Checks the journal at two levels: JournalFile, which stamps lines and trims an oversized file,
 * and the company journal functions, which share one open journal in the current company folder.
 * The file tests write a file of a chosen size, append one line and compare the bytes. The last
 * test follows the order callers need: open, write, close.
 */
#include "core/errors/CompanyJournal.h"
#include "core/errors/JournalFile.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The repeating alphabet makes position visible: a cut one byte off gives other letters and fails
// the comparison.
QByteArray filled(qint64 size)
{
    QByteArray b;
    for (qint64 i = 0; i < size; ++i)
        b.append(static_cast<char>('a' + i % 26));
    return b;
}

TEST(JournalFileTest, CutsToLastFiveThousandBytesOnlyPastTenThousand)
{
    // A fixed time gives a known stamp: 7 March 2024 at 9:05 becomes 070324:0905, day first.
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5));
    const QByteArray line = "070324:0905 Sauvegarde\r\n";
    for (qint64 size : {10000, 10001}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STE.JNL"));
        const QByteArray before = filled(size);
        {
            // The file object ends with this block, which puts its bytes on disk before the
            // journal opens the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        JournalFile j;
        ASSERT_TRUE(j.open(path));
        ASSERT_TRUE(j.append(QStringLiteral("Sauvegarde"), when));
        j.close();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        if (size == 10000)
            EXPECT_EQ(after, before + line);
        else
            EXPECT_EQ(after, before.right(5000) + line);
    }
}

TEST(JournalFileTest, CutNeverSplitsACharacter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("STE.JNL"));
    // The size is 5000 + 2 + 4999 = 10001 bytes, just enough for a cut. The last 5000 bytes would
    // begin at offset 5001, the second byte of "é", so that stray byte must go too and 4999
    // letters remain.
    QByteArray before = filled(10001 - 5001);
    before += QByteArray("\xC3\xA9") + filled(4999); // "é" straddles the cut
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    JournalFile j;
    ASSERT_TRUE(j.open(path));
    ASSERT_TRUE(j.append(QStringLiteral("x")));
    j.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    EXPECT_TRUE(after.startsWith(filled(4999)));
    // A broken character would decode to a replacement character and come back as different bytes,
    // so the round trip proves valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(after).toUtf8() == after);
}

TEST(JournalCompanyJournalTest, WritingWithoutOpenJournalWarnsAndWritesNothing)
{
    QTemporaryDir dir;
    errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
    MessageRecorder recorder;
    // The open journal is shared state, so it is closed first in case something left it open.
    FermeJournalSociete();
    EcritJournalSociete(QStringLiteral("ligne"));
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].text(), QStringLiteral("Fichier JNL non ouvert"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("STE.JNL"))));

    // Opens STE.JNL in the company folder; from here on the same write call succeeds.
    NomJournalSociete();
    EcritJournalSociete(QStringLiteral("Purge des devis"));
    EcritJournalSociete(QStringLiteral("Fin"));
    FermeJournalSociete();
    QFile f(dir.filePath(QStringLiteral("STE.JNL")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Two lines ending in CR LF, split at the line feed, give three pieces: each text keeps its
    // carriage return and the last piece is empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" Purge des devis\r"));
    EXPECT_TRUE(lines[1].endsWith(" Fin\r"));
    errors::setCompanyFolder(QString());
}

} // namespace
