/*
 * Checks the tariff window's choice of list, its request and its end state against the loopback
 * server. Each test gets a new window and a new temporary folder, validates with the button, then
 * reads the request line the server noted and the result kept by the window. The installation host
 * is global, so it is set before the window is made and emptied after the window is gone.
 */
#include "../LoopbackServer.h"
#include "support/MessageRecorder.h"

#include "distributor/CsoOrder.h"
#include "distributor/tariffwindow/TypeTarifCSO.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TariffWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        distributor::setInstallationHost(server.host());
        window = new TypeTarifCSO(nullptr, dir.filePath(QStringLiteral("Tarifs_CSO")));
        // Keeps the object alive after it closes, as the tests read download() from it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        distributor::setInstallationHost(QString());
    }

    QTemporaryDir dir;
    LoopbackServer server{QStringLiteral(DISTRIBUTOR_FIXTURES)};
    QPointer<TypeTarifCSO> window;
};

QString firstRequest(const LoopbackServer& server)
{
    // Decoding makes the comparison independent of how the "!" was sent.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(server.requests.value(0).toUtf8()));
}

TEST_F(TariffWindowTest, TheBoxesActAsOneChoice)
{
    EXPECT_TRUE(window->TypeFic[0]->isChecked());
    EXPECT_FALSE(window->TypeFic[1]->isChecked());
    QTest::mouseClick(window->TypeFic[1], Qt::LeftButton);
    EXPECT_FALSE(window->TypeFic[0]->isChecked());
    // A second click on the ticked box hands the choice back to the first.
    QTest::mouseClick(window->TypeFic[1], Qt::LeftButton);
    EXPECT_TRUE(window->TypeFic[0]->isChecked());
    EXPECT_FALSE(window->TypeFic[1]->isChecked());
}

TEST_F(TariffWindowTest, ValidatingDownloadsTheChosenListAndCloses)
{
    MessageRecorder messages(2); // not now
    QTest::mouseClick(window->Valider, Qt::LeftButton);
    EXPECT_EQ(firstRequest(server), QStringLiteral("GET /ftpcso/!Tarif-References.exe HTTP/1.1"));
    EXPECT_EQ(window->download().code, 200);
    EXPECT_FALSE(window->download().integrate);
    // The archive itself stays in the folder under the name it was asked for.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Tarifs_CSO/!Tarif-References.exe"))));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TariffWindowTest, TheCompleteListIsAskedForByItsName)
{
    MessageRecorder messages(1);
    QTest::mouseClick(window->TypeFic[1], Qt::LeftButton);
    QTest::mouseClick(window->Valider, Qt::LeftButton);
    EXPECT_TRUE(firstRequest(server).startsWith(QStringLiteral("GET /ftpcso/!Tarif-Complet.exe")));
    // The list has no file to serve, so the transfer ends with the server's 404 and a single
    // message.
    EXPECT_EQ(window->download().code, 404);
    ASSERT_EQ(messages.titles.size(), 1);
    EXPECT_EQ(messages.titles[0], QStringLiteral("Echec de connexion"));
}

} // namespace
