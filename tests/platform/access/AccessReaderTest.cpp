#include "platform/access/AccessReader.h"
#include "platform/loader/LazyLibrary.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int openingError(const QString& path, QString* description = nullptr)
{
    try {
        accessdb::open(path);
    } catch (const runtime::RuntimeError& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

// libmdb is opened at the first file read: a file that is no Access file
// is refused by it, and without it every file is refused with its name.
TEST(AccessReaderTest, AFileIsRefusedByTheLibraryOrForWantOfIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tarif.mdb"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(openingError(dir.filePath(QStringLiteral("absent.mdb"))), 3024);
    EXPECT_EQ(openingError(file), 3343);

    static auto absent = platformloader::LazyLibrary::system("libvelmarot-absent-mdb.so.3");
    accessdb::setLibraryForTests(&absent);
    QString description;
    EXPECT_EQ(openingError(file, &description), 429);
    EXPECT_TRUE(description.contains(QStringLiteral("libvelmarot-absent-mdb.so.3"))) << description.toStdString();
    accessdb::setLibraryForTests(nullptr);
}

} // namespace
