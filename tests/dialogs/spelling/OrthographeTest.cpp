/*
 * Tests the opening, option handling and closing of the spelling session against the fake engine.
 * Each test writes its workstation keys or scripts its failures first, because the opening is what
 * reads them, then compares the engine's recorded calls, the option mask, the stored keys or the
 * messages shown.
 */
#include "SpellingFixture.h"

using namespace spelling;

using OrthographeTest = SpellingTest;

TEST_F(OrthographeTest, AWorkstationWithoutKeysGetsTheDefaultsThenTheFixedOptions)
{
    // The settings path lies in a fresh temporary folder, so no key exists and the first seven
    // pairs are pure defaults. The list is compared in order, so a reordered call fails as well.
    OuvreSession();
    const QList<QPair<qint32, qint32>> expected{
        {1, 0}, {8, 0}, {2, 0}, {4, 0}, {256, 0}, {512, -1}, {8192, -1},
        {2048, 1}, {16384, 0}, {32768, 1}, {qint32(0x80000002u), 1036}, {qint32(0x80000001u), 0}};
    EXPECT_EQ(fake->optionCalls, expected);
    EXPECT_EQ(fake->lexCalls, (QStringList{QStringLiteral("open ") + data + QStringLiteral("sscefr.tlx"),
                                           QStringLiteral("open ") + data + QStringLiteral("sscefr1.clx"),
                                           QStringLiteral("open ") + data + QStringLiteral("personal.tlx")}));
}

TEST_F(OrthographeTest, KeysOfTheWorkstationAreReadAsNumbers)
{
    const QString section = QStringLiteral("Poste : 01");
    // The blanks around the 1 must not matter: option 1 ends up as the number 1.
    EcritParametre(section, QStringLiteral("Orthographe:IGNORE_CAPPED_WORD"), QStringLiteral(" 1 "));
    EcritParametre(section, QStringLiteral("Orthographe:CASE_SENSITIVE"), QStringLiteral("0"));
    EcritParametre(section, QStringLiteral("Orthographe:REPORT_DOUBLED_WORD"), QStringLiteral("-1"));
    // Belongs to another workstation, so option 8 must keep its default 0.
    EcritParametre(QStringLiteral("Poste : 02"), QStringLiteral("Orthographe:IGNORE_ALL_CAPS_WORD"), QStringLiteral("1"));
    OuvreSession();
    EXPECT_EQ(fake->values.value(1), 1);
    EXPECT_EQ(fake->values.value(8), 0);
    EXPECT_EQ(fake->values.value(256), -1);
    // The key's 0 replaces the default -1, while 8192 just below has no key and stays at -1.
    EXPECT_EQ(fake->values.value(512), 0);
    EXPECT_EQ(fake->values.value(8192), -1);
}

TEST_F(OrthographeTest, TheMaskTakesOptionsAboveZeroBut256And8192)
{
    OuvreSession();
    // Values are put straight into the fake after the opening, so only CalculeMasque can carry
    // them into the mask.
    for (qint32 option : {1, 4, 256, 8192, 16, 65536, 128})
        fake->values[option] = 1;
    fake->values[512] = -1;
    CalculeMasque();
    // 2048 is there because the opening set it to 1. 256 and 8192 are 1 but left out, and 512 is
    // -1, which is not above zero. 32768 is also 1 since the opening and is not part of the mask.
    EXPECT_EQ(orthographe().mask, quint32(1 | 4 | 16 | 128 | 2048 | 65536));
}

TEST_F(OrthographeTest, ContextAndLexiconFailuresAreToldAndTheOpeningGoesOn)
{
    const QString personal = data + QStringLiteral("personal.tlx");
    const struct {
        int session;
        QStringList unopenable;
        bool personalExists;
        bool createFails;
        QStringList texts;
    } cases[] = {
        {-1, {}, false, false, {QStringLiteral("Erreur OPEN_SESSION (TOO_MANY_SESSIONS)")}},
        {-12, {}, false, false, {QStringLiteral("Erreur OPEN_SESSION (OUT_OF_MEMORY)")}},
        {-7, {}, false, false, {QStringLiteral("Erreur OPEN_SESSION (?)")}},
        {0, {data + QStringLiteral("sscefr.tlx")}, false, false,
         {QStringLiteral("!Impossible d'ouvrir le fichier dictionnaire «") + (data + QStringLiteral("sscefr.tlx")).toLower()
          + QStringLiteral("»  !!!")}},
        {0, {personal}, false, true,
         {QStringLiteral("!Impossible de créer le fichier dictionnaire «") + personal.toLower() + QStringLiteral("» .")}},
        {0, {personal}, true, false,
         {QStringLiteral("!Impossible d'ouvrir le fichier dictionnaire «") + personal.toLower() + QStringLiteral("»  !!!")}},
        {0, {personal}, false, false, {}},
    };
    // A refused session still goes on to the lexicons. A personal lexicon that fails to open is
    // created only if its file is absent, and nothing is shown when that creation works, as in the
    // last case.
    for (const auto& c : cases) {
        // The case with an existing file leaves it on disk, and the next case needs it gone.
        QFile::remove(personal);
        if (c.personalExists) {
            QFile f(personal);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        fake->sessionAnswer = c.session;
        fake->unopenable = QSet<QString>(c.unopenable.begin(), c.unopenable.end());
        fake->createFails = c.createFails;
        fake->lexCalls.clear();
        CodedMessages messages;
        OuvreSession();
        EXPECT_EQ(messages.texts, c.texts) << c.session;
        // The first title is skipped when the session failed, since that message is not about a
        // file.
        for (const QString& title : messages.titles.mid(c.session < 0 ? 1 : 0))
            EXPECT_EQ(title, QStringLiteral("Erreur fichier..."));
        EXPECT_EQ(fake->lexCalls.filter(QStringLiteral("open ")).size(), 3); // all three tried
        EXPECT_EQ(fake->lexCalls.contains(QStringLiteral("create ") + personal), !c.personalExists
                                                                                       && c.unopenable.contains(personal));
        // Closed in each round, even after a refused session, so that the next round opens afresh.
        FermeSession();
    }
}

TEST_F(OrthographeTest, ClosingClosesBlockLexiconsAndContext)
{
    OuvreSession();
    FermeSession();
    // The first three records are the openings, which gave out 0, 1 and 2. The lexicons must be
    // closed before the session they belong to.
    EXPECT_EQ(fake->lexCalls.mid(3), (QStringList{QStringLiteral("close 0"), QStringLiteral("close 1"),
                                                  QStringLiteral("close 2"), QStringLiteral("close session")}));
    EXPECT_FALSE(orthographe().isOpen());
}

TEST_F(OrthographeTest, ValidatedOptionsAreAppliedWrittenAndMasked)
{
    OuvreSession();
    // The flags follow the order in which the opening sets its first seven options: 1, 8, 2, 4,
    // 256, 512, 8192. Here 1, 4, 256 and 8192 are turned on.
    ValideOptions({true, false, false, true, true, false, true});
    const QString section = QStringLiteral("Poste : 01");
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:IGNORE_CAPPED_WORD")), QStringLiteral("1"));
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:CASE_SENSITIVE")), QStringLiteral("0"));
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:IGNORE_MIXED_DIGITS")), QStringLiteral("1"));
    // 256 and 8192 are on but stay out of the mask, and 2048 comes from the opening.
    EXPECT_EQ(orthographe().mask, quint32(1 | 4 | 2048));
    EXPECT_TRUE(optionTicked(optionRows()[4]));
    EXPECT_FALSE(optionTicked(optionRows()[5]));
}
