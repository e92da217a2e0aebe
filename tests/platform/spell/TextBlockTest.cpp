/*
 * Checks how a text is cut into words and edited through a cursor. seekWord brings the cursor to a
 * word, currentWord and previousWord read around it, nextWord leaves it, and replaceWord and
 * deleteWord change the text there. The edits act on the word under the cursor, so each test calls
 * seekWord first.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/spell/TextBlock.h"

using spell::TextBlock;

namespace {

QStringList words(const QString& text)
{
    TextBlock b(text);
    QStringList out;
    // seekWord stays on a word it already stands on, so without nextWord this loop would not end.
    while (b.seekWord()) {
        out << b.currentWord();
        b.nextWord();
    }
    return out;
}

} // namespace

TEST(TextBlockTest, CutsFrenchTextIntoWords)
{
    // Apostrophes, straight or curly, and hyphens count as part of a word when letters stand on
    // both sides: "aujourd'hui" stays whole, while "'cité'" loses its quotes and "fin-" its
    // hyphen.
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"Le chantier commence demain.", {"Le", "chantier", "commence", "demain"}},
        {"aujourd'hui, peut-être l’été", {"aujourd'hui", "peut-être", "l’été"}},
        {"  -- 'cité' - 12 m2 ", {"cité", "12", "m2"}},
        {"", {}},
        {"fin-", {"fin"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_EQ(TextBlock(QString::fromUtf8(c.text)).wordCount(), c.expected.size()) << c.text;
    }
}

TEST(TextBlockTest, ReplacingLeavesTheCursorAfterTheNewWord)
{
    TextBlock b(QStringLiteral("Le chantier commence demian, vite"));
    b.seekWord();
    for (int i = 0; i < 3; ++i) {
        b.nextWord();
        b.seekWord();
    }
    ASSERT_EQ(b.currentWord(), QStringLiteral("demian"));
    b.replaceWord(QStringLiteral("après-demain"));
    EXPECT_EQ(b.text(), QStringLiteral("Le chantier commence après-demain, vite"));
    // "Le chantier commence " takes 21 characters and "après-demain" 12, so the cursor is at 33,
    // on the comma.
    EXPECT_EQ(b.cursor(), 33);
    EXPECT_TRUE(b.currentWord().isEmpty());
    b.nextWord(); // not on a word: stays
    ASSERT_TRUE(b.seekWord());
    EXPECT_EQ(b.currentWord(), QStringLiteral("vite"));
}

TEST(TextBlockTest, DeletingTakesTheBlanksOnOneSide)
{
    // In "Le le mur" the blank after the first word goes with it. The last word of "un mur" has
    // none after it, so the blank before it goes instead.
    const struct {
        const char* text;
        int skip;
        const char* expected;
        const char* previous;
    } cases[] = {
        {"de de chantier", 1, "de chantier", "de"},
        {"Le le mur", 0, "le mur", ""},
        {"un mur", 1, "un", "un"},
    };
    for (const auto& c : cases) {
        TextBlock b(QString::fromUtf8(c.text));
        b.seekWord();
        for (int i = 0; i < c.skip; ++i) {
            b.nextWord();
            b.seekWord();
        }
        EXPECT_EQ(b.previousWord(), QString::fromUtf8(c.previous)) << c.text;
        b.deleteWord();
        EXPECT_EQ(b.text(), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(TextBlockTest, PreviousWordOnlyAcrossBlanks)
{
    TextBlock b(QStringLiteral("de, de l'eau"));
    b.seekWord();
    b.nextWord();
    b.seekWord();
    EXPECT_TRUE(b.previousWord().isEmpty()); // a comma parts them
    b.nextWord();
    b.seekWord();
    EXPECT_EQ(b.currentWord(), QStringLiteral("l'eau"));
    EXPECT_EQ(b.previousWord(), QStringLiteral("de"));
}

TEST(TextBlockTest, SeekFromInsideAWordGoesToTheNextOne)
{
    TextBlock b(QStringLiteral("chantier ouvert"));
    b.seekWord();
    b.replaceWord(QStringLiteral("chant")); // cursor after "chant"
    EXPECT_EQ(b.text(), QStringLiteral("chant ouvert"));
    // The cursor is at 5, right behind "chant". The search runs forward and must not fall back on
    // the word just replaced.
    ASSERT_TRUE(b.seekWord());
    EXPECT_EQ(b.currentWord(), QStringLiteral("ouvert"));
}
