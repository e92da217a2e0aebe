/*
 * Asks for a download through a plugin that cannot be loaded, and checks that the call reports
 * kFailed and leaves the target file and its folder as they were.
 */
#include "platform/loader/LazyLibrary.h"
#include "platform/socket/NetworkPlugin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(HttpGetTest, WithoutTheNetworkPluginTheExchangeFailsAndTheFileStaysAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Reponse.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("before");
    }
    static auto absent = platformloader::LazyLibrary::plugin("network-absent");
    platformsocket::HttpGet get;
    get.Host = QStringLiteral("127.0.0.1:9");
    get.Path = QStringLiteral("/ftpcso/Tarif.zip");
    EXPECT_EQ(platformsocket::GetToFileThrough(absent, get, file), platformsocket::kFailed);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "before");
    // A partial download left beside Reponse.txt would make this list longer than one name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Reponse.txt")});
}
