/*
 * Tests the way of the distributor's news from the server into the database: the download into a
 * folder, the reading of quoted fields into records kept for one category, and the loading of
 * these into the news table and the article notes. A local server answers from fixture files, so
 * status codes and requests can be checked. The parsing tests need neither server nor database.
 */
#include "LoopbackServer.h"

#include "distributor/CsoDownload.h"
#include "distributor/CsoNews.h"
#include "distributor/CsoOrder.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fixtures() { return QStringLiteral(DISTRIBUTOR_FIXTURES); }

class CsoNewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        distributor::setInstallationHost(server.host());
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        db->Execute(QStringLiteral("CREATE TABLE [InfoGeneralCSO] (Code COUNTER, InfoCSO TEXT(255), URLCSO TEXT(50))"));
        db->Execute(QStringLiteral("CREATE TABLE ElementArt (Code TEXT(20), InfoCSO TEXT(100), URLCSO TEXT(50))"));
        // Both articles start with the note "avant", which shows later which of them the news
        // touched.
        for (const char* code : {"ART1", "ART2"})
            db->Execute(QStringLiteral("INSERT INTO ElementArt (Code, InfoCSO) VALUES ('%1', 'avant')").arg(QLatin1String(code)));
    }
    void TearDown() override { distributor::setInstallationHost(QString()); }
    QVariant value(const QString& sql)
    {
        auto rs = db->OpenRecordset(sql);
        // No row gives a null value, so a missing row shows up as a failed comparison rather than
        // a read past the end.
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    QTemporaryDir dir;
    LoopbackServer server{fixtures()};
    std::unique_ptr<dao::Database> db;
};

} // namespace

TEST(CsoNewsFieldsTest, QuotedFieldsAreReadOneAfterAnother)
{
    int at = 0;
    const QString line = QStringLiteral("\"A\";\" cat \";\"un \"\"mot\"\" ici\";");
    // Each call moves `at` past the field it read, so the same call repeated walks along the line.
    EXPECT_EQ(distributor::LitChampCso(line, at), QStringLiteral("A"));
    // Blanks inside the quotes are trimmed at both ends.
    EXPECT_EQ(distributor::LitChampCso(line, at), QStringLiteral("cat"));
    // Doubled quotes do not end the field, and they are returned doubled, as written.
    EXPECT_EQ(distributor::LitChampCso(line, at), QStringLiteral("un \"\"mot\"\" ici"));
    // At the end of the line the result is an empty string, which a caller cannot tell from an
    // empty field.
    EXPECT_EQ(distributor::LitChampCso(line, at), QString());
    at = 0;
    // A field without an opening quote reads as empty, even though a quoted one follows it.
    EXPECT_EQ(distributor::LitChampCso(QStringLiteral("G;\"x\";"), at), QString());
}

TEST_F(CsoNewsTest, TheServedNewsFileFillsTheNewsAndTheArticleNote)
{
    // The result is the HTTP status. The target folder does not exist yet, so the download has to
    // create it.
    EXPECT_EQ(distributor::downloadCsoFile(QStringLiteral("InfoCSO.dat"), dir.filePath(QStringLiteral("Tarifs_CSO")), 1 << 20), 200);
    EXPECT_EQ(server.requests.value(0), QStringLiteral("GET /ftpcso/InfoCSO.dat HTTP/1.1"));
    QFile f(dir.filePath(QStringLiteral("Tarifs_CSO/InfoCSO.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<distributor::CsoRecord> records = distributor::readCsoNews(QString::fromLatin1(f.readAll()), QStringLiteral("N"));
    ASSERT_EQ(records.size(), 2); // the unquoted line, the other category and the unknown kind are left out
    // Two records go in but 1 comes back: the count covers the general news and not the article
    // note.
    EXPECT_EQ(distributor::loadCsoNews(*db, records), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT InfoCSO FROM InfoGeneralCSO")).toString(), QStringLiteral("Nouveau catalogue disponible"));
    EXPECT_EQ(value(QStringLiteral("SELECT URLCSO FROM InfoGeneralCSO")).toString(), QStringLiteral("cso.example/catalogue"));
    EXPECT_EQ(value(QStringLiteral("SELECT InfoCSO FROM ElementArt WHERE Code='ART1'")).toString(),
              QStringLiteral("Remplace la reference 1234"));
    EXPECT_EQ(value(QStringLiteral("SELECT URLCSO FROM ElementArt WHERE Code='ART1'")).toString(), QStringLiteral("cso.example/art1"));
    // No record names this article, so its earlier note must survive the load.
    EXPECT_EQ(value(QStringLiteral("SELECT InfoCSO FROM ElementArt WHERE Code='ART2'")).toString(), QStringLiteral("avant"));
    // A second refresh replaces the news.
    EXPECT_EQ(distributor::loadCsoNews(*db, records), 1);
    // The same records loaded twice still give one row, as the table is emptied of old news rather
    // than added to.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM InfoGeneralCSO")).toInt(), 1);
}

TEST_F(CsoNewsTest, AMissingFileOrACancelledDownloadLeavesNoFile)
{
    const QString folder = dir.filePath(QStringLiteral("Tarifs_CSO"));
    // The server's 404 is passed on as the result, and its error page must not be left behind as
    // the file.
    EXPECT_EQ(distributor::downloadCsoFile(QStringLiteral("absent.dat"), folder, 1 << 20), 404);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/absent.dat")));
    // The progress callback returns false to cancel. That gives -2, and whatever had arrived is
    // removed.
    EXPECT_EQ(distributor::downloadCsoFile(QStringLiteral("InfoCSO.dat"), folder, 1 << 20, [](qint64) { return false; }), -2);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/InfoCSO.dat")));
    distributor::setInstallationHost(QString());
    // Without a host there is nothing to ask, which gives -1. Negative results thus stay apart
    // from HTTP statuses.
    EXPECT_EQ(distributor::downloadCsoFile(QStringLiteral("InfoCSO.dat"), folder, 1 << 20), -1);
}

// Only a leading "www." goes, with its scheme: one further in is part of the path.
TEST(CsoNewsAddressTest, OnlyALeadingPartIsRemoved)
{
    const struct {
        const char* address;
        const char* stored;
    } cases[] = {
        {"http://www.cso.example/a", "cso.example/a"},   {"www.cso.example", "cso.example"},
        {"HTTPS://WWW.cso.example", "cso.example"},      {"http://cso.example/b", "cso.example/b"},
        {"http://boutique.fr/www.promo", "boutique.fr/www.promo"}, {"boutique.fr/www.promo", "boutique.fr/www.promo"},
    };
    for (const auto& c : cases) {
        const QList<distributor::CsoRecord> records = distributor::readCsoNews(
            QStringLiteral("\"G\";\"Texte\";\"%1\";").arg(QLatin1String(c.address)), QStringLiteral("N"));
        // Stops here if the line was not accepted, since the next line reads the first record.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].address, QLatin1String(c.stored)) << c.address;
    }
}
