/*
 * Builds company folders in a temporary directory and checks that the list shows those holding an
 * identity file, replacing what it held before.
 */
#include "core/forms/ListeDossiers.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ListeDossiersTest, FillsTheListWithTheCompanyFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    for (const char* folder : {"SOC01", "SOC03"}) {
        QDir().mkpath(root + folder);
        QFile f(root + folder + "/Ste.Dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(folder) + " SARL\r\n");
    }
    QDir().mkpath(root + "SOC04"); // no identity file

    QListWidget list;
    list.addItem("left over");
    ListeDossiers(&list, root, QString());
    ASSERT_EQ(list.count(), 2);
    // The folder name is padded to eight characters before the tab; the line end read from the
    // file is dropped.
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("SOC03   \tSOC03 SARL"));
}
