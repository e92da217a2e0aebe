/*
 * Loads a small hunspell dictionary from a temporary folder, first with hunspell made unavailable,
 * then with the real library. The first load must give null, and must not stop the second one from
 * opening hunspell.
 */
#include "platform/loader/LazyLibrary.h"
#include "platform/spell/Dictionary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using spell::Dictionary;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// hunspell is opened when the first dictionary is loaded: without it no
// dictionary is given, and the next load after it is back checks words.
TEST(DictionaryTest, ALoadWithoutHunspellGivesNoneAndALaterOneChecksWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    write(dir.filePath(QStringLiteral("mini.aff")), "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\n");
    // mini.aff declares ISO8859-1, so the UTF-8 "î" of this source becomes the single byte EE. The
    // leading 3 is the word count that opens a .dic file.
    write(dir.filePath(QStringLiteral("mini.dic")), QByteArray("3\nmaison\nchaîne\ncarrelage\n").replace("î", "\xEE"));

    static auto absent = platformloader::LazyLibrary::system("libvelmarot-absent-hunspell.so.0");
    Dictionary::setLibraryForTests(&absent);
    EXPECT_EQ(Dictionary::load(QStringLiteral("mini"), {dir.path()}), nullptr);
    // Back to the real library, or the load below would give null too.
    Dictionary::setLibraryForTests(nullptr);

    const auto d = Dictionary::load(QStringLiteral("mini"), {dir.path()});
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->spell(QStringLiteral("chaîne")));
    EXPECT_TRUE(d->spell(QStringLiteral("carrelage")));
    EXPECT_FALSE(d->spell(QStringLiteral("carelage")));
    const QStringList suggested = d->suggest(QStringLiteral("chaine"));
    EXPECT_TRUE(suggested.contains(QStringLiteral("chaîne"))) << suggested.join(' ').toStdString();
}

} // namespace
