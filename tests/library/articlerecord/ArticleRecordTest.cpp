/*
 * Checks how an article is stored, without a window: the control of its code, its save, the
 * detection of a price change and its deletion. A test inserts rows, reads the article into a
 * FicheArticle, changes it, passes it to EnregistreArticle or ArticleDeletion, then counts and
 * reads the rows with SQL. Some tests make the nth database write fail through WriteFault and
 * expect the tables to be as they were before the call, which shows that a save or a deletion goes
 * through whole or not at all.
 */
#include "library/articlerecord/ArticleSave.h"
#include "library/articlerecord/FicheArticle.h"
#include "library/articlerecord/ArticleDeletion.h"
#include "platform/dao/WriteFault.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

namespace {

class ArticleRecordTest : public LibraryTest {
protected:
    ArticleRecordTest() : LibraryTest({"ElementPrixAchat"}) {}

    void supplierRow(const QString& code, int numPA, const QString& four)
    {
        // The net price is the same in each row because these tests count supplier rows and do not
        // look at their price.
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", numPA}, {"CodeFour", four}, {"PaNet", 9.5}});
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    // A supply with two supplier rows and a stock row, used by works W1 and W2.
    void supply(const QString& code)
    {
        // NumPA 2 and CEDEO name the second supplier row below, so the article has a default
        // supplier to lose. The stock row has been supplied (4) at an average of 9, which differs
        // from the dry cost of 10, so a save that overwrote the average would show.
        add("ElementArt", {{"Code", code}, {"Type", "F"}, {"PA", 10.0}, {"Pr", 12.0}, {"Pv", 15.0}, {"NumPA", 2},
                           {"CodeFour", "CEDEO"}, {"Libelle", "Ciment"}});
        supplierRow(code, 1, QStringLiteral("PTP"));
        supplierRow(code, 2, QStringLiteral("CEDEO"));
        add("ElementStock", {{"CodeElem", code}, {"QttAppro", 4.0}, {"PAMP", 9.0}});
    }
    FicheArticle read(const QString& code)
    {
        auto rs = table(QStringLiteral("ElementArt"), QStringLiteral("Code"));
        FicheArticle f;
        // An ASSERT cannot be used in a function that returns a value. For an unknown code the
        // failure is recorded and the test goes on with whatever the record holds.
        EXPECT_TRUE(LitFicheArticle(rs.get(), code, f)) << code.toStdString();
        return f;
    }
    // Sums up three tables in one text, so one comparison covers them: right after supply() it is
    // "1 art, 2 PA rows, 1 stock". The code is placed between single quotes in the SQL, so a code
    // with an apostrophe cannot be used here, while a double quote can.
    QString rows(const QString& code)
    {
        return QStringLiteral("%1 art, %2 PA rows, %3 stock")
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt WHERE Code = '%1'").arg(code)))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ElementPrixAchat WHERE CodeElem = '%1'").arg(code)))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM ElementStock WHERE CodeElem = '%1'").arg(code)));
    }
};

TEST_F(ArticleRecordTest, ACodeTypedIsCheckedAgainstArticlesAndWorks)
{
    supply(QStringLiteral("CIMENT"));
    work(QStringLiteral("MUR"));
    struct Case {
        const char* typed;
        bool nouveau;
        const char* message;
        const char* title;
    };
    // An empty message means the code is accepted. CIMENT is refused for a new article but
    // accepted for one being modified, which finds its own code in the table. MUR belongs to a
    // work and is refused in both cases. In the texts, "!#" stands for the icon and the beep, and
    // "@" for a line break.
    const Case cases[] = {
        {"  SABLE ", true, "", ""},
        {"SA(BLE", true, "!#Le code article ne peut contenir de parenthèses !", "Code invalide"},
        {"CIMENT", true, "!#Ce code article existe déjà !@Vous ne pouvez pas l'utiliser à nouveau.", "Contrôle de saisie"},
        {"CIMENT", false, "", ""},
        {"MUR", true, "!#Ce code correspond à un ouvrage !@Vous ne pouvez pas l'utiliser pour un article.",
         "Contrôle de saisie"},
        {"MUR", false, "!#Ce code correspond à un ouvrage !@Vous ne pouvez pas l'utiliser pour un article.",
         "Contrôle de saisie"},
    };
    for (const Case& c : cases) {
        const CodeArticleSaisi r = ControleCodeArticle(*base, QString::fromUtf8(c.typed), c.nouveau);
        // The trimmed code comes back whether it is accepted or refused: "  SABLE " gives "SABLE".
        EXPECT_EQ(r.code, QString::fromUtf8(c.typed).trimmed());
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.typed;
        if (*c.message) {
            EXPECT_EQ(r.titre, QString::fromUtf8(c.title)) << c.typed;
        }
    }
}

TEST_F(ArticleRecordTest, ASupplyIsSavedWithItsShortLabelAndADefaultStockRow)
{
    FicheArticle f;
    f.code = QStringLiteral("SABLE");
    f.libelleStd = QStringLiteral("Sable de rivière\nlavé 0/4 en big bag de une tonne, livré sur chantier");
    f.prix.PA = 30;
    f.prix.Pv = 45;
    f.comptesVente[2] = QStringLiteral("70610000");
    f.dateMaj = QDate(2026, 3, 4);
    // The last argument tells a modification from a creation; false creates the row.
    ASSERT_TRUE(EnregistreArticle(*base, f, false).ecrit);
    const FicheArticle back = read(QStringLiteral("SABLE"));
    EXPECT_EQ(back.libelleStd, f.libelleStd);
    // The short label is the long one with its line break turned into a space, cut at 50
    // characters, which here falls just after "tonne,".
    EXPECT_EQ(value("SELECT Libelle FROM ElementArt").toString(),
              QStringLiteral("Sable de rivière lavé 0/4 en big bag de une tonne,"));
    EXPECT_EQ(back.comptesVente[2], "70610000");
    EXPECT_EQ(back.dateMaj, QDate(2026, 3, 4));
    // No stock row was given: the save adds one, with the dry cost of 30 as its average price.
    EXPECT_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 30);

    // A row never supplied follows the dry cost; one supplied keeps its average price.
    f.prix.PA = 32;
    ASSERT_TRUE(EnregistreArticle(*base, f, true).ecrit);
    EXPECT_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 32);
    base->Execute(QStringLiteral("UPDATE ElementStock SET QttAppro = 5"));
    f.prix.PA = 34;
    ASSERT_TRUE(EnregistreArticle(*base, f, true).ecrit);
    // The dry cost rises to 34, but the row now counts 5 supplied, so the average stays at the 32
    // of the save before.
    EXPECT_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 32);
}

TEST_F(ArticleRecordTest, APriceChangeIsTheDryCostOrInModeSTheCostAndSalePrices)
{
    struct Case {
        const char* mode;
        double pa, pr, pv;
        bool modification;
        bool change;
    };
    // Each case is saved over stored prices of 10, 12 and 15. A dry cost of 11 counts as a change
    // in both modes, while a cost price of 13 or a sale price of 16 counts in mode S and not in
    // mode D. The row with modification false writes over CIMENT as a creation and reports no
    // change, although the dry cost goes from 10 to 11.
    const Case cases[] = {
        {"S", 10, 12, 15, true, false}, {"S", 11, 12, 15, true, true},  {"S", 10, 13, 15, true, true},
        {"S", 10, 12, 16, true, true},  {"D", 10, 13, 15, true, false}, {"D", 10, 12, 16, true, false},
        {"D", 11, 12, 15, true, true},  {"S", 11, 12, 15, false, false},
        // An empty mode is "S", as everywhere else.
        {"", 10, 13, 15, true, true},   {"", 10, 12, 16, true, true},
    };
    supply(QStringLiteral("CIMENT"));
    for (const Case& c : cases) {
        settings(QString::fromLatin1(c.mode), 2, 2, 2);
        // The previous case has saved its own prices, so the starting ones are put back before the
        // article is read.
        base->Execute(QStringLiteral("UPDATE ElementArt SET PA = 10, Pr = 12, Pv = 15"));
        FicheArticle f = read(QStringLiteral("CIMENT"));
        f.prix.PA = c.pa;
        f.prix.Pr = c.pr;
        f.prix.Pv = c.pv;
        const ArticleEnregistre r = EnregistreArticle(*base, f, c.modification);
        EXPECT_TRUE(r.ecrit);
        EXPECT_EQ(r.changementPrix, c.change) << c.mode << " " << c.pa << " " << c.pr << " " << c.pv;
    }
}

TEST_F(ArticleRecordTest, AnArticleThatBecomesLabourKeepsNoDefaultSupplierNorSupplierRows)
{
    supply(QStringLiteral("CIMENT"));
    // A second supply with the same kinds of rows, to show that the clean-up stops at the article
    // saved.
    supply(QStringLiteral("SABLE"));
    FicheArticle f = read(QStringLiteral("CIMENT"));
    EXPECT_EQ(f.numPA, 2);
    f.type = QStringLiteral("M");
    bool supplierFormCalled = false;
    LignesArticle lignes;
    // The assignment is also the return value, so the callback records that it was called and
    // reports success. A save as labour must remove the supplier rows without going through it.
    lignes.fournisseurs = [&](const QString&) { return supplierFormCalled = true; };
    ASSERT_TRUE(EnregistreArticle(*base, f, true, lignes).ecrit);
    EXPECT_FALSE(supplierFormCalled);
    EXPECT_EQ(value("SELECT NumPA FROM ElementArt WHERE Code = 'CIMENT'").toInt(), 0);
    EXPECT_EQ(value("SELECT CodeFour FROM ElementArt WHERE Code = 'CIMENT'").toString(), "");
    // The supplier rows go, but the stock row stays even though the article is now labour.
    EXPECT_EQ(rows("CIMENT"), "1 art, 0 PA rows, 1 stock");
    EXPECT_EQ(rows("SABLE"), "1 art, 2 PA rows, 1 stock");
}

TEST_F(ArticleRecordTest, AFailedWriteAfterTheArticleRowLeavesTheArticleAndItsRowsAsTheyWere)
{
    supply(QStringLiteral("CIMENT"));
    // Never supplied: its average price follows the dry cost, one more write.
    base->Execute(QStringLiteral("UPDATE ElementStock SET QttAppro = 0"));
    MessageRecorder messages;
    FicheArticle f = read(QStringLiteral("CIMENT"));
    f.prix.PA = 99;
    f.libelleStd = QStringLiteral("Changé");
    // The supplier rows written by their sub-form, after the stock row.
    LignesArticle lignes;
    lignes.fournisseurs = [&](const QString& code) {
        // Deletes the supplier rows of the code through the ElemPA index, one write for each row,
        // so a fault can fall between the two.
        return SuppressionTable(table(QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA")).get(), code);
    };
    // The article row, the stock row, then two supplier deletions.
    for (int failing = 1; failing <= 4; ++failing) {
        // The fault lasts for one turn of the loop. With failing at 4, the article row, the stock
        // row and one supplier deletion have gone through and must be undone.
        dao::faults::WriteFault fault(failing);
        // A fresh copy for each try, so nothing a failed save may leave in the record reaches the
        // next one.
        FicheArticle attempt = f;
        EXPECT_FALSE(EnregistreArticle(*base, attempt, true, lignes).ecrit) << failing;
        EXPECT_EQ(rows("CIMENT"), "1 art, 2 PA rows, 1 stock") << failing;
        EXPECT_EQ(field("ElementArt", "CIMENT", "PA"), 10) << failing;
        EXPECT_EQ(value("SELECT PAMP FROM ElementStock").toDouble(), 9) << failing;
    }
    EXPECT_FALSE(messages.texts.isEmpty());
    // With no fault left, the same save goes through. This shows that the failures came from the
    // fault and that a failed try leaves nothing behind to block the next. The average moves from
    // 9 to 99 because the supplied quantity is 0.
    ASSERT_TRUE(EnregistreArticle(*base, f, true, lignes).ecrit);
    EXPECT_EQ(rows("CIMENT"), "1 art, 0 PA rows, 1 stock");
    EXPECT_EQ(field("ElementArt", "CIMENT", "PA"), 99);
    EXPECT_EQ(value("SELECT PAMP FROM ElementStock").toDouble(), 99);
}

TEST_F(ArticleRecordTest, DeletingAnArticleTakesItsRowsAndLinesAndQueuesItsWorksOnce)
{
    supply(QStringLiteral("CIMENT"));
    supply(QStringLiteral("SABLE"));
    work(QStringLiteral("W1"));
    work(QStringLiteral("W2"));
    line(QStringLiteral("W1"), 1, QStringLiteral("CIMENT"), 2);
    line(QStringLiteral("W1"), 2, QStringLiteral("SABLE"), 1);
    // CIMENT stands twice in W1, so a queue entry for each line would give W1 two entries where
    // one is expected.
    line(QStringLiteral("W1"), 3, QStringLiteral("CIMENT"), 1);
    line(QStringLiteral("W2"), 1, QStringLiteral("CIMENT"), 3);
    ArticleDeletion suppression(*base);
    ASSERT_TRUE(suppression.supprime(QStringLiteral("CIMENT")));
    EXPECT_TRUE(suppression.ouvragesEnFile());
    EXPECT_EQ(rows("CIMENT"), "0 art, 0 PA rows, 0 stock");
    EXPECT_EQ(rows("SABLE"), "1 art, 2 PA rows, 1 stock");
    // What remains is the SABLE line of W1: a work loses the lines of the deleted article and
    // keeps the others.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementCompo"), 1);
    EXPECT_EQ(queued(), (QStringList{"W1", "W2"}));

    // A quote in a code is taken literally.
    supply(QStringLiteral("BOIS\"2"));
    ASSERT_TRUE(suppression.supprime(QStringLiteral("BOIS\"2")));
    EXPECT_EQ(rows(QStringLiteral("SABLE")), "1 art, 2 PA rows, 1 stock");
    // With CIMENT and the quoted code gone, SABLE and its two supplier rows are what is left, so
    // the quote did not widen the deletion.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementArt"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat"), 2);
}

TEST_F(ArticleRecordTest, AFailedDeletionLeavesThatArticleWhole)
{
    supply(QStringLiteral("CIMENT"));
    work(QStringLiteral("W1"));
    line(QStringLiteral("W1"), 1, QStringLiteral("CIMENT"), 2);
    line(QStringLiteral("W1"), 2, QStringLiteral("CIMENT"), 1);
    MessageRecorder messages;
    // Article, two supplier rows, stock, queue entry, two lines.
    for (int failing = 1; failing <= 6; ++failing) {
        ArticleDeletion suppression(*base);
        dao::faults::WriteFault fault(failing);
        EXPECT_FALSE(suppression.supprime(QStringLiteral("CIMENT"))) << failing;
        EXPECT_EQ(rows("CIMENT"), "1 art, 2 PA rows, 1 stock") << failing;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ElementCompo"), 2) << failing;
        // The queue entry is undone with the rest; otherwise W1 would be waiting for a
        // recalculation that nothing calls for.
        EXPECT_TRUE(queued().isEmpty()) << failing;
    }
    EXPECT_FALSE(messages.texts.isEmpty());
}

} // namespace

// A text longer than its column (a code of 10,000 characters given by a
// caller or pasted past the field) names the field and writes nothing,
// where the engine's refusal escaped before.
TEST_F(ArticleRecordTest, ATextLongerThanItsColumnNamesTheFieldAndWritesNothing)
{
    supply(QStringLiteral("CIMENT"));
    struct Case {
        const char* code;
        bool longCode;
        bool longUnit;
        const char* message;
    };
    // The long code is tried as a new article and the long unit as a change of CIMENT, so the
    // length control is seen on both paths. "m2 en vrac" has 10 characters for a column of 3.
    const Case cases[] = {
        {"", true, false, "La zone « Référence » ne peut dépasser 20 caractères."},
        {"CIMENT", false, true, "La zone « Unité » ne peut dépasser 3 caractères."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString before = rows(QStringLiteral("CIMENT"));
        FicheArticle f = read(QStringLiteral("CIMENT"));
        f.code = c.longCode ? QString(10000, QLatin1Char('A')) : QString::fromLatin1(c.code);
        if (c.longUnit)
            f.unite = QStringLiteral("m2 en vrac");
        MessageRecorder m;
        EXPECT_FALSE(EnregistreArticle(*base, f, !c.longCode).ecrit);
        // One message and no more: the control answers before a write is tried, so no database
        // error follows it.
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QString::fromUtf8(c.message));
        EXPECT_EQ(m.titles[0], QStringLiteral("Contrôle de saisie"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt")), 1);
        EXPECT_EQ(rows(QStringLiteral("CIMENT")), before);
        // supply() gives no unit, so an empty one here means the row was not touched.
        EXPECT_EQ(read(QStringLiteral("CIMENT")).unite, QString());
    }
}
