/*
 * Drives the spelling engine the way a client does: open a session, attach lexicons to it, open a
 * block of text, then check it word by word until kEndOfBlock. The fixture prepares one session
 * with the French dictionary and an empty personal lexicon, and reported() runs the checking loop
 * for a text and an option mask. The tests then vary the mask, the session options, the lexicon
 * contents and the ids, the last to see the error codes.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/spell/HunspellEngine.h"

using namespace spell;

namespace {

class HunspellEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        HunspellEngine::Setup setup;
        setup.dictionaryNames = {QStringLiteral("main.tlx")};
        engine = std::make_unique<HunspellEngine>(setup);
        session = engine->openSession();
        ASSERT_GE(session, 0);
        // No main.tlx is written to the folder: the name is listed in dictionaryNames, and that
        // makes it stand for the dictionary. An unlisted name without a file, such as missing.tlx
        // below, gives kFileError.
        ASSERT_GE(engine->openLex(session, tmp.filePath(QStringLiteral("main.tlx"))), 0);
        personal = engine->createLex(session, tmp.filePath(QStringLiteral("personal.tlx")), 1, 1036);
        ASSERT_GE(personal, 0);
    }

    // The words reported in the text, with their results, under the mask.
    QStringList reported(const QString& text, quint32 mask)
    {
        const int block = engine->openBlock(session, text);
        QStringList out;
        QString word, other;
        for (int r = engine->checkBlock(session, block, mask, word, other); r != kEndOfBlock;
             r = engine->checkBlock(session, block, mask, word, other)) {
            out << word + QLatin1Char(':') + QString::number(r);
            // checkBlock leaves the cursor on the word it reports, so the loop has to step past it
            // or it would meet the same word again.
            engine->nextBlockWord(session, block);
        }
        engine->closeBlock(session, block);
        return out;
    }

    // Members are destroyed in reverse order, so the engine goes before the folder that holds its
    // personal.tlx.
    QTemporaryDir tmp;
    std::unique_ptr<HunspellEngine> engine;
    int session = -1;
    int personal = -1;
};

} // namespace

TEST_F(HunspellEngineTest, ReportsUnknownWordsOfAFrenchSentence)
{
    EXPECT_EQ(reported(QStringLiteral("Le chantier commence demian, aujourd'hui peut-être."), kCaseSensitive),
              QStringList{QStringLiteral("demian:1")});
    EXPECT_TRUE(reported(QStringLiteral("L'électricien posera 12 prises à 15 h."), kCaseSensitive).isEmpty());
}

TEST_F(HunspellEngineTest, OptionsOfTheMask)
{
    const QString text = QStringLiteral("lyon OuvrirFichier Windows95 PARISX Francex");
    // "lyon" is wrong by its case alone, so it passes once kCaseSensitive is off. The first three
    // kIgnore options each drop the one word of their shape; kIgnoreCappedWord drops the four
    // words that start with a capital.
    const struct {
        quint32 mask;
        QStringList expected;
    } cases[] = {
        {kCaseSensitive,
         {"lyon:1", "OuvrirFichier:1", "Windows95:1", "PARISX:1", "Francex:1"}},
        {0, {"OuvrirFichier:1", "Windows95:1", "PARISX:1", "Francex:1"}},
        {kCaseSensitive | kIgnoreMixedCase, {"lyon:1", "Windows95:1", "PARISX:1", "Francex:1"}},
        {kCaseSensitive | kIgnoreMixedDigits, {"lyon:1", "OuvrirFichier:1", "PARISX:1", "Francex:1"}},
        {kCaseSensitive | kIgnoreAllCaps, {"lyon:1", "OuvrirFichier:1", "Windows95:1", "Francex:1"}},
        {kCaseSensitive | kIgnoreCappedWord, {"lyon:1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reported(text, c.mask), c.expected) << c.mask;
}

TEST_F(HunspellEngineTest, DoubledWordsOnlyWhenTheOptionIsOn)
{
    const QString text = QStringLiteral("Le mur de de la cour, la la");
    EXPECT_TRUE(reported(text, kCaseSensitive).isEmpty());
    engine->setOption(session, kReportDoubledWord, -1);
    EXPECT_EQ(engine->getOption(session, kReportDoubledWord), 1);
    // Each pair gives one report. The "la" before "cour" gives none, since its neighbours differ
    // from it.
    EXPECT_EQ(reported(text, kCaseSensitive), (QStringList{QStringLiteral("de:128"), QStringLiteral("la:128")}));
}

TEST_F(HunspellEngineTest, SuggestionsKeepHunspellsOrderAndSplitWordsFollowTheOption)
{
    QVector<int> scores;
    QStringList s = engine->suggest(session, QStringLiteral("demian"), 2, scores, 15);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.first(), QStringLiteral("demain"));
    // Each suggestion has its score, and all are 80, so the order of the list is what ranks them.
    EXPECT_EQ(scores, QVector<int>(s.size(), 80));
    EXPECT_FALSE(s.contains(QStringLiteral("demi an")));

    // Suggestions made of two words stay out until kSuggestSplitWords is set, here as with "demi
    // an" above.
    EXPECT_FALSE(engine->suggest(session, QStringLiteral("lechien"), 2, scores, 15).contains(QStringLiteral("le chien")));
    engine->setOption(session, kSuggestSplitWords, 1);
    EXPECT_TRUE(engine->suggest(session, QStringLiteral("lechien"), 2, scores, 15).contains(QStringLiteral("le chien")));
    // The last argument caps the list: 15 above, 3 here.
    EXPECT_LE(engine->suggest(session, QStringLiteral("e"), 2, scores, 3).size(), 3);
}

TEST_F(HunspellEngineTest, PersonalLexiconIsAWordListRewrittenOnEachChange)
{
    EXPECT_EQ(reported(QStringLiteral("Poser du Placoplâtre"), kCaseSensitive),
              QStringList{QStringLiteral("Placoplâtre:1")});
    EXPECT_EQ(engine->addToLex(session, personal, QStringLiteral("Placoplâtre"), QStringLiteral("Placoplâtre")), 0);
    EXPECT_TRUE(reported(QStringLiteral("Poser du Placoplâtre"), kCaseSensitive).isEmpty());
    // Under kCaseSensitive an added word keeps the capital it was added with; with mask 0 the
    // lower-case form passes as well.
    EXPECT_EQ(reported(QStringLiteral("placoplâtre"), kCaseSensitive), QStringList{QStringLiteral("placoplâtre:1")});
    EXPECT_TRUE(reported(QStringLiteral("placoplâtre"), 0).isEmpty());

    QFile file(tmp.filePath(QStringLiteral("personal.tlx")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The lexicon is still open in the session, so the word must have reached the disk during
    // addToLex and not at closing.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Placoplâtre\n"));
    file.close();

    // A second context reads the file.
    const int other = engine->openSession();
    EXPECT_GE(engine->openLex(other, tmp.filePath(QStringLiteral("personal.tlx"))), 0);
    engine->closeSession(other);

    EXPECT_EQ(engine->delFromLex(session, personal, QStringLiteral("Placoplâtre")), 0);
    EXPECT_EQ(engine->delFromLex(session, personal, QStringLiteral("Placoplâtre")), kWordNotFound);
    EXPECT_EQ(reported(QStringLiteral("Placoplâtre"), kCaseSensitive).size(), 1);
    // The dictionary itself takes no word.
    EXPECT_EQ(engine->addToLex(session, 0, QStringLiteral("zzz"), QStringLiteral("zzz")), kReadOnlyLexicon);
}

TEST_F(HunspellEngineTest, BlockEditsAndErrors)
{
    EXPECT_EQ(engine->openBlock(session, QString()), kNothingToCheck);
    EXPECT_EQ(engine->openLex(session, tmp.filePath(QStringLiteral("missing.tlx"))), kFileError);
    const int block = engine->openBlock(session, QStringLiteral("Un mur demian droit"));
    QString word, other;
    ASSERT_EQ(engine->checkBlock(session, block, kCaseSensitive, word, other), kMisspelled);
    // "Un mur " takes seven characters, so the cursor stands on the "d" of "demian".
    EXPECT_EQ(engine->getBlockInfo(session, block).cursor, 7);
    EXPECT_EQ(engine->getBlockInfo(session, block).wordCount, 4);
    engine->replaceBlockWord(session, block, QStringLiteral("demain"));
    EXPECT_EQ(engine->getBlock(session, block), QStringLiteral("Un mur demain droit"));
    // 7 plus the six letters of "demain": the cursor ends behind the new word, and the next check
    // goes on with "droit".
    EXPECT_EQ(engine->getBlockInfo(session, block).cursor, 13);
    EXPECT_EQ(engine->checkBlock(session, block, kCaseSensitive, word, other), kEndOfBlock);
    EXPECT_EQ(engine->checkBlock(session, 99, 0, word, other), kBadId);
}

TEST(HunspellEngineLimitsTest, TooManySessionsAndAMissingDictionary)
{
    HunspellEngine::Setup setup;
    setup.dictionary = QStringLiteral("xx_NONE");
    setup.dictionaryNames = {QStringLiteral("main.tlx")};
    HunspellEngine engine(setup);
    for (int i = 0; i < HunspellEngine::kMaxSessions; ++i)
        ASSERT_EQ(engine.openSession(), i);
    EXPECT_EQ(engine.openSession(), kTooManySessions);
    // The missing dictionary did not keep the sessions from opening; it shows when the dictionary
    // is asked for.
    EXPECT_EQ(engine.openLex(0, QStringLiteral("/nowhere/main.tlx")), kFileError);
}
