/*
 * Drives the tariff window through real transfers from the loopback server, which serves the
 * fixture folder. A click on Valider does not return until the download is over, so whatever must
 * happen during it is queued beforehand with a zero timer. MessageRecorder gives the chosen answer
 * to the message boxes, and the outcome is read from download() and from the files left in the
 * folder.
 */
#include "../LoopbackServer.h"
#include "support/MessageRecorder.h"

#include "dialogs/progress/frmProgression.h"
#include "distributor/CsoOrder.h"
#include "distributor/tariffwindow/TypeTarifCSO.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"

#include <QFile>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TypeTarifCSOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The server already listens, as members are built before SetUp, so its port is known
        // here.
        distributor::setInstallationHost(server.host());
        window = new TypeTarifCSO(nullptr, dir.filePath(QStringLiteral("Tarifs_CSO")));
        // The window closes itself after validating; without this, download() could not be read
        // afterwards.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    void TearDown() override
    {
        // Deleting a null QPointer does nothing, which covers the test that deletes the window
        // early.
        delete window;
        distributor::setInstallationHost(QString());
    }

    QTemporaryDir dir;
    LoopbackServer server{QStringLiteral(DISTRIBUTOR_FIXTURES)};
    QPointer<TypeTarifCSO> window;
};

QString firstRequest(const LoopbackServer& server)
{
    // The name may travel percent-encoded, so it is decoded before comparing. With no request,
    // value(0) gives an empty string and the comparison fails cleanly.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(server.requests.value(0).toUtf8()));
}

TEST_F(TypeTarifCSOTest, TheBoxesActAsOneChoice)
{
    EXPECT_TRUE(window->TypeFic[0]->isChecked());
    EXPECT_FALSE(window->TypeFic[1]->isChecked());
    QTest::mouseClick(window->TypeFic[1], Qt::LeftButton);
    EXPECT_FALSE(window->TypeFic[0]->isChecked());
    // Clicking the ticked box does not leave both empty: the choice moves back to the other one.
    QTest::mouseClick(window->TypeFic[1], Qt::LeftButton);
    EXPECT_TRUE(window->TypeFic[0]->isChecked());
    EXPECT_FALSE(window->TypeFic[1]->isChecked());
}

TEST_F(TypeTarifCSOTest, ValidatingDownloadsTheChosenListAndCloses)
{
    MessageRecorder messages(2); // not now
    QTest::mouseClick(window->Valider, Qt::LeftButton);
    EXPECT_EQ(firstRequest(server), QStringLiteral("GET /ftpcso/!Tarif-References.exe HTTP/1.1"));
    EXPECT_EQ(window->download().code, 200);
    EXPECT_TRUE(window->download().unpacked);
    EXPECT_FALSE(window->download().integrate);
    // This file comes out of the downloaded archive, so its presence shows that the unpacking took
    // place.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Tarifs_CSO/TARIFCSO.TXT"))));
    EXPECT_FALSE(window->isVisible());
}

// The progress window is found while the transfer waits for the server.
frmProgression* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmProgression*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

TEST_F(TypeTarifCSOTest, TheProgressWindowFollowsTheTransferAndItsButtonCancelsIt)
{
    QString title;
    // The timer fires in the event loop that runs during the transfer, the one moment when the
    // progress window can be found and its button clicked.
    QTimer::singleShot(0, [&title] {
        if (frmProgression* p = progressWindow()) {
            title = p->windowTitle();
            QTest::mouseClick(p->Bouton, Qt::LeftButton);
        }
    });
    // The same answer 1 confirms the interruption and dismisses the closing message.
    MessageRecorder messages(1); // "&Interrompre", then the end message
    QTest::mouseClick(window->Valider, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Téléchargement Tarifs CSO"));
    // A cancelled transfer reports -2, which cannot be mistaken for an HTTP status.
    EXPECT_EQ(window->download().code, -2);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Confirmez-vous l'interruption ?"));
    EXPECT_EQ(messages.texts[1], QStringLiteral("Téléchargement des fichiers annulé."));
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Tarifs_CSO/!Tarif-References.exe"))));
}

TEST_F(TypeTarifCSOTest, TheWholesalerImportGetsTheFolderOnlyWhenTheUserIntegratesNow)
{
    // Only the window that Telecharge makes itself should be there for the search below to find.
    delete window;
    const QString folder = dir.filePath(QStringLiteral("Tarifs_CSO"));
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        MessageRecorder messages(answer);
        // Queued before the call, because Telecharge returns only once its window has been dealt
        // with.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<TypeTarifCSO*>(w); t && t->isVisible())
                    t->Valider->click();
        });
        const std::optional<QString> got = TypeTarifCSO::Telecharge(nullptr, folder);
        // Answer 1 gives back the folder; answer 2 downloads as well but gives no value, so
        // nothing is imported.
        EXPECT_EQ(got, answer == 1 ? std::optional<QString>(folder) : std::nullopt);
    }
}

TEST_F(TypeTarifCSOTest, TheCompleteListIsAskedForByItsName)
{
    MessageRecorder messages(1);
    QTest::mouseClick(window->TypeFic[1], Qt::LeftButton);
    // F2 validates like the button. The server answers 404 for a file it cannot open, and the
    // window turns that into one message.
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_TRUE(firstRequest(server).startsWith(QStringLiteral("GET /ftpcso/!Tarif-Complet.exe")));
    EXPECT_EQ(window->download().code, 404);
    ASSERT_EQ(messages.titles.size(), 1);
    EXPECT_EQ(messages.titles[0], QStringLiteral("Echec de connexion"));
}

} // namespace
