/*
 * Tests the distributor's part of an open company from end to end: adding its fields to the
 * database, downloading the news from a local server and deciding whether the menu entry shows.
 * The calls depend on order, since the fields and the news table must exist before a download can
 * fill them. The tested functions take no database, so the fixture sets a company database and a
 * host for them.
 */
#include "LoopbackServer.h"

#include "core/tables/Tables.h"
#include "distributor/CsoCompany.h"
#include "distributor/CsoOrder.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An open company as the opening leaves it, before the distributor's part.
class CsoCompanyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto db = dao::CreateDatabase(path);
            db->Execute(QStringLiteral("CREATE TABLE DefSte (NomSte TEXT(50))"));
            db->Execute(QStringLiteral("CREATE TABLE ElementArt (Code TEXT(20))"));
            db->Execute(QStringLiteral("INSERT INTO DefSte (NomSte) VALUES ('Pradel')"));
            db->Execute(QStringLiteral("INSERT INTO ElementArt (Code) VALUES ('ART1')"));
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
        distributor::setInstallationHost(server.host());
    }
    void TearDown() override
    {
        // Both global settings are cleared before the base is closed, so nothing still refers to a
        // closed database.
        distributor::setInstallationHost(QString());
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    QTemporaryDir dir;
    LoopbackServer server{QStringLiteral(DISTRIBUTOR_FIXTURES)};
    std::shared_ptr<dao::Database> base;
};

TEST_F(CsoCompanyTest, OpeningAddsTheFieldsAndTheNewsShowTheMenuEntry)
{
    ASSERT_TRUE(distributor::CreeChampsCso());
    // The news table exists by now but is empty, and that is not enough for the menu entry.
    EXPECT_FALSE(distributor::csoMenuActive());
    EXPECT_TRUE(distributor::companyCsoNews().isEmpty());

    distributor::TelechargeInfosCso(dir.filePath(QStringLiteral("Tarifs_CSO")));
    EXPECT_TRUE(distributor::csoMenuActive());
    const QList<distributor::CsoNewsItem> news = distributor::companyCsoNews();
    ASSERT_EQ(news.size(), 1);
    EXPECT_EQ(news[0].text, QStringLiteral("Nouveau catalogue disponible"));
    auto rs = base->OpenRecordset(QStringLiteral("SELECT InfoCSO FROM ElementArt WHERE Code = 'ART1'"));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Remplace la reference 1234"));
}

TEST_F(CsoCompanyTest, AFailedRefreshKeepsTheNewsThereWere)
{
    ASSERT_TRUE(distributor::CreeChampsCso());
    const QString folder = dir.filePath(QStringLiteral("Tarifs_CSO"));
    distributor::TelechargeInfosCso(folder);
    // Set only after a good first download, so there is something to lose. The second refresh gets
    // 503 and must leave the single news item and the menu entry in place.
    server.status = 503;
    distributor::TelechargeInfosCso(folder);
    EXPECT_TRUE(distributor::csoMenuActive());
    EXPECT_EQ(distributor::companyCsoNews().size(), 1);
}

} // namespace
