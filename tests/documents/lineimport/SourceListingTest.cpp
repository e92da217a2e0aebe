/*
 * Checks the listings of a folder's importable files: line files with their kind, description and
 * date, and survey exports gathered into groups by their labels. Each test writes its files out of
 * name order, adds some that must be left out and compares what comes back. The folder path is
 * passed with a closing slash.
 */
#include "ZuvFixture.h"

#include "documents/lineimport/SourceListing.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lineimport;

namespace {

void write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Date in 30 characters and author in 29, so the title starts at offset 59.
QByteArray headerLine(const char* date, const char* auteur, const char* titre)
{
    return QByteArray(date).leftJustified(30) + QByteArray(auteur).leftJustified(29) + titre + "\r\n";
}

} // namespace

TEST(SourceListingTest, LineFilesWithTheirKindsDescriptionsAndDates)
{
    QTemporaryDir dir;
    write(dir, QStringLiteral("b.vlm"), "SURFACES\r\n" + headerLine("03/04/2024", "Martin", ""));
    write(dir, QStringLiteral("a.Vlm"), "PLOMBIER\r\n" + headerLine("pas une date", "", "Salle de bains"));
    write(dir, QStringLiteral("c.Vlm"), "");
    write(dir, QStringLiteral("d.txt"), "PLOMBIER\r\n");
    write(dir, QStringLiteral("e.vlm"), "PIEUVRES\r\n" + headerLine("15/03/2031", "", ""));
    const auto files = listLineFiles(dir.path() + QLatin1Char('/'));
    // c.Vlm is empty and d.txt has another extension, so three remain, in name order; the
    // extension matches in either case.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].fichier, QStringLiteral("a.Vlm"));
    EXPECT_EQ(files[0].kind, QLatin1Char('I'));
    EXPECT_EQ(files[0].description, QStringLiteral("Salle de bains"));
    EXPECT_EQ(files[0].date, QStringLiteral("pas une date"));
    EXPECT_EQ(files[1].kind, QLatin1Char('S'));
    // 03/04 is read day first. Text that is no date stays as written, as in files[0].
    EXPECT_EQ(files[1].date, QStringLiteral("03 avril 2024"));
    EXPECT_EQ(files[1].description, QStringLiteral("Fichier de Martin du 03 avril 2024"));
    // Written with its century, a date past 2029 keeps it.
    EXPECT_EQ(files[2].date, QStringLiteral("15 mars 2031"));
    // The files run I, S, P, but the choices come as I, P, S: they do not follow the order of the
    // files.
    EXPECT_EQ(lineKindChoices(files), (QStringList{"&Installateur Plombier", "&Pieuvres", "&Surfaces"}));
}

TEST(SourceListingTest, ExportsWithTheSameLabelShareAGroupInFolderOrder)
{
    using namespace zuvfixture;
    QTemporaryDir dir;
    write(dir, QStringLiteral("b.ZUV"), header(QStringLiteral("Chantier"), QStringLiteral("Lot"), QStringLiteral("B")));
    write(dir, QStringLiteral("a.ZUV"), header(QStringLiteral("Chantier"), QStringLiteral("Lot"), QStringLiteral("A")));
    write(dir, QStringLiteral("c.zuv"), header(QString(), QString(), QStringLiteral("C")));
    write(dir, QStringLiteral("d.OLD"), header(QStringLiteral("Chantier"), QStringLiteral("Lot"), QStringLiteral("D")));
    const auto groups = listSurveyExports(dir.path() + QLatin1Char('/'));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].label, QStringLiteral("Chantier\tLot"));
    // d.OLD carries the same labels and is still left out, so an export renamed after its import
    // is not offered again.
    EXPECT_EQ(groups[0].fichiers, (QStringList{"a.ZUV", "b.ZUV"}));
    // Without labels the file name serves, minus its extension.
    EXPECT_EQ(groups[1].label, QStringLiteral("c"));
}
