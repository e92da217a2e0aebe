/*
 * Checks how a program is located from a file the user picks in a dialog. The dialog is answered
 * by a scoped responder, which also checks the title, filter and starting place it receives, and
 * the folder holds empty files because only their names matter.
 */
#include "links/programsearch/LocateProgram.h"

#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opening for writing creates an empty file. The folder must already exist, since QFile does not
// make it.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

const QString kTitle = QStringLiteral("Répertoire d'accès au Financier");
const QString kFilter = QStringLiteral("ZUVKYB Financier Solva|ZURIRADA.Exe|Applications|*.Exe|Tous|*.*");

} // namespace

// The file the user picks tells the folder; which executable stands there
// tells the product, whatever the case of its name, in the caller's order.
TEST(LocateProgramTest, FindsTheFirstProductWhoseExecutableStandsInTheFolderChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath(QStringLiteral("zuririda.exe")));
    touch(dir.filePath(QStringLiteral("Zurirada.Exe")));
    touch(dir.filePath(QStringLiteral("DAVIDOVE.EXE")));
    const QString chosen = dir.filePath(QStringLiteral("Zurirada.Exe"));

    // An empty product means that nothing may be found, even though a file was chosen.
    struct Case {
        QStringList products;
        std::optional<QString> product;
    };
    const Case cases[] = {
        {{QStringLiteral("DAVIDOVE"), QStringLiteral("ZURIRADA")}, QStringLiteral("DAVIDOVE")},
        {{QStringLiteral("ZURIRADA"), QStringLiteral("DAVIDOVE")}, QStringLiteral("ZURIRADA")},
        {{QStringLiteral("RURUVEVI")}, std::nullopt},
    };
    // The file picked is the same each time, so only the product list changes the result: DAVIDOVE
    // wins when listed first although Zurirada.Exe was picked.
    for (const Case& c : cases) {
        modal::ScopedResponder<OpenFileRequest> dialog([&](const OpenFileRequest& r) {
            EXPECT_EQ(r.title, kTitle);
            EXPECT_EQ(r.filter, kFilter);
            EXPECT_EQ(r.initialFile, QStringLiteral("\\ZUVKYB\\"));
            return chosen;
        });
        const auto found = locateProgram(kTitle, kFilter, c.products);
        // Stops here on a mismatch, so the expected product is not read when there is none.
        ASSERT_EQ(found.has_value(), c.product.has_value()) << c.products.join(QLatin1Char(',')).toStdString();
        if (found) {
            EXPECT_EQ(found->product, *c.product);
            // The folder is returned with its closing slash.
            EXPECT_EQ(found->folder, dir.path() + QLatin1Char('/'));
        }
    }
}

TEST(LocateProgramTest, CancelledFindsNothing)
{
    // An empty file name stands for a cancelled dialog.
    modal::ScopedResponder<OpenFileRequest> dialog([](const OpenFileRequest&) { return QString(); });
    EXPECT_FALSE(locateProgram(kTitle, kFilter, {QStringLiteral("DAVIDOVE")}));
}
