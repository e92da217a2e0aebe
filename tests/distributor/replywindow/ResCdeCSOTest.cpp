/*
 * Shows the distributor's answer page in its window and checks what can leave it. The fixture
 * writes the page to a temporary file, since ActiveForm takes a path, and catches the addresses
 * the window hands to the opener. The tests then send link signals and keys to the window and look
 * at what was opened and whether it closed.
 */
#include "core/forms/FormTable.h"
#include "core/forms/OuvreSiteWeb.h"
#include "distributor/replywindow/ResCdeCSO.h"
#include "platform/ctl/StdBout.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class ResCdeCSOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        main.show();
        forms::setMainWindow(&main);
        systemhelpers::setUrlOpener([this](const QString& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The tests close the window themselves, so it may be deleted by now; the QPointer then
        // reads null.
        if (window)
            window->close();
        systemhelpers::setUrlOpener(nullptr);
        forms::setMainWindow(nullptr);
    }
    QString page(const QByteArray& html)
    {
        const QString path = dir.filePath(QStringLiteral("ZUVCSO.html"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope, before the caller hands the
        // path to the window.
        f.write(html);
        return path;
    }

    QTemporaryDir dir;
    QWidget main;
    QStringList opened;
    QPointer<ResCdeCSO> window;
};

TEST_F(ResCdeCSOTest, ThePageShowsAndOnlyWebLinksLeaveIt)
{
    // The two escaped bytes are the UTF-8 form of "ç", which the viewer must decode.
    window = ResCdeCSO::ActiveForm(&main, page("<html><body><p>Commande C1 re\xc3\xa7ue</p></body></html>"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Réponse du CSO"));
    EXPECT_TRUE(window->HttpViewer->toPlainText().contains(QStringLiteral("Commande C1 reçue")));
    emit window->HttpViewer->anchorClicked(QUrl(QStringLiteral("https://cso.example/suivi")));
    // The file link is dropped, so the list below holds just the web address.
    emit window->HttpViewer->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://cso.example/suivi")});
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(ResCdeCSOTest, F2ClosesLikeTheValidation)
{
    window = ResCdeCSO::ActiveForm(&main, page("<html><body>ok</body></html>"));
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(ResCdeCSOTest, AMissingPageOpensNothing)
{
    EXPECT_EQ(ResCdeCSO::ActiveForm(&main, dir.filePath(QStringLiteral("absent.html"))), nullptr);
}

} // namespace
