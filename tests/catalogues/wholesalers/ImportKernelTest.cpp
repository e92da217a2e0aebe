/*
 * Runs tariff imports end to end against a test database and checks the articles, supplier price
 * rows, stock rows, messages and saved settings they leave behind. The fixture enters one discount
 * family. A test then writes a small fixed-width tariff file, sets the options or existing rows it
 * needs, and calls the import, which reads that file with the layout declared at the top.
 * Database, settings, dialog choices and progress are shared fixture state, so they must be set
 * before the import, and loops that import repeatedly delete the rows of the previous pass first.
 * The remaining tests call the line, date, family code, discount, settings and file search helpers
 * directly.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/FamillesTarif.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "catalogues/wholesalers/WholesalerSettings.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "platform/files/Paths.h"

#include "TariffFixture.h"

#include <QDir>
#include <tuple>

using namespace wholesalers;

namespace {

// A plain layout on the kernel: reference, label, discount family, public
// price in cents.
const FormatSimple& testFormat()
{
    // Each field is a name, a start column counted from 1, a width and, for a number, a divisor.
    // The divisor 100 turns the digits 000010000 into 100.00. The object is static because callers
    // receive a reference to it.
    static const FormatSimple f{
        QStringLiteral("TEST.TXT"),
        {{"ref", 1, 6}, {"lib", 7, 20}, {"fam", 27, 3}, {"pub", 30, 9, 100}},
        QStringLiteral("TST."),
        QStringLiteral("Tarif d'essai"),
        [](ImportGrossiste& run, const Enregistrement& e) {
            // The family is looked up among the wholesaler's discounts. A family that isn't there
            // gives an empty result rather than 0, which leaves articleStandard to fall back on
            // the default discount.
            return articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                   run.remises().cherche(e.texte("fam")));
        },
    };
    return f;
}

// Builds one 38-column record whose widths, 6 + 20 + 3 + 9, must match the columns of testFormat.
// leftJustified pads but does not cut, so a reference longer than 6 characters would push every
// later field out of place.
QString line(const QString& ref, const QString& lib, const QString& fam, int cents)
{
    return ref.leftJustified(6) + lib.leftJustified(20) + fam.leftJustified(3)
        + QString::number(cents).rightJustified(9, QLatin1Char('0'));
}

class ImportKernelTest : public TariffTest {
protected:
    void SetUp() override
    {
        TariffTest::SetUp();
        // Family ABC has 20 %, so a public price of 100 gives a net price of 80 in the tests
        // below. Family ZZZ is deliberately left without a discount.
        discount("HAMMEL.", "ABC", 20);
    }
    // The test layout runs under Hammel's number, so the discounts, saved settings and message
    // titles are those of Hammel while the file read is TEST.TXT.
    void import() { run(Hammel, [](ImportGrossiste& r) { importeSimple(r, testFormat()); }); }
};

} // namespace

TEST_F(ImportKernelTest, NewArticleGetsItsPricesRowAndStock)
{
    // Both cases start from 100 less 20 % = 80 net, and 88 cost with 10 % overheads. Without the
    // public price, the coefficient sets the sale price: 80 x 1.32 = 105.60, which is 20 % above
    // 88. With it, the sale price is 100 and the coefficient follows: 100 / 80 = 1.25, with a
    // margin of 100 / 88 - 1 = 13.6364 %, kept to four decimals.
    struct Case {
        bool prixPublic;
        double coef, pv, ben;
    } cases[] = {
        {false, 1.32, 105.6, 20},
        {true, 1.25, 100, 13.6364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prixPublic);
        // The article, its price row and its stock row must all go, or the second case would
        // update an existing article instead of creating one.
        base->Execute("DELETE FROM ElementArt");
        base->Execute("DELETE FROM ElementPrixAchat");
        base->Execute("DELETE FROM ElementStock");
        reglages.prixPublic = c.prixPublic;
        file("TEST.TXT", {line("REF001", "vanne laiton  1/2", "ABC", 10000)});
        import();
        EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 80);
        EXPECT_DOUBLE_EQ(article("REF001", "Pr").toDouble(), 88);
        EXPECT_DOUBLE_EQ(article("REF001", "coef").toDouble(), c.coef);
        EXPECT_DOUBLE_EQ(article("REF001", "Pv").toDouble(), c.pv);
        EXPECT_DOUBLE_EQ(article("REF001", "Ben").toDouble(), c.ben);
        EXPECT_EQ(article("REF001", "NumPA").toInt(), 1);
        EXPECT_EQ(article("REF001", "Famille").toString(), "TST.");
        // The label was written with a small first letter and two spaces before 1/2: the import
        // capitalises the one and reduces the other to a single space.
        EXPECT_EQ(article("REF001", "Libelle").toString(), "Vanne laiton 1/2");
        EXPECT_EQ(article("REF001", "Type").toString(), "F");
        EXPECT_EQ(article("REF001", "CompteVente").toString(), "707000000");
        EXPECT_EQ(article("REF001", "DateDernMAJ").toDate(), QDate::currentDate());
        EXPECT_DOUBLE_EQ(priceRow("REF001", "PAPublic").toDouble(), 100);
        EXPECT_DOUBLE_EQ(priceRow("REF001", "RemiseFour").toDouble(), 20);
        EXPECT_DOUBLE_EQ(priceRow("REF001", "PaNet").toDouble(), 80);
        EXPECT_EQ(priceRow("REF001", "CodeFour").toString(), "F001");
        // A new stock row starts its average price at the net purchase price, not at the cost with
        // overheads.
        EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'REF001'").toDouble(), 80);
        EXPECT_TRUE(familyExists("TST."));
    }
}

TEST_F(ImportKernelTest, FrancTariffIntoEuroCompanyIsDividedByTheRate)
{
    // At 6.55957 francs to the euro, 100 francs make 15.2449, stored as 15.24. Family ZZZ has no
    // discount, so the net price equals the converted public price.
    reglages.tarifEuro = false;
    file("TEST.TXT", {line("REF001", "Vanne", "ZZZ", 10000)});
    import();
    EXPECT_DOUBLE_EQ(priceRow("REF001", "PAPublic").toDouble(), 15.24);
    EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 15.24);
}

TEST_F(ImportKernelTest, WorksAndDiscountFamiliesDecideWhatIsImported)
{
    // MUR001 is already the code of a work, so the tariff line with the same code must not create
    // an article. It is not counted in ecrits either.
    add("ElementOuv", {{"Code", "MUR001"}});
    file("TEST.TXT", {line("MUR001", "Mur", "ABC", 5000), line("REF002", "Sans famille", "ZZZ", 10000),
                      line("REF003", "Avec famille", "ABC", 10000)});
    // The default discount serves the line whose family is unknown: REF002 costs 100 x 0.95 = 95,
    // while REF003 keeps its family's 20 %.
    reglages.remiseDefaut = 5;
    import();
    EXPECT_EQ(count("ElementArt", "Code = 'MUR001'"), 0);
    EXPECT_DOUBLE_EQ(article("REF002", "PA").toDouble(), 95);
    EXPECT_EQ(ecrits, 2);

    base->Execute("DELETE FROM ElementArt");
    base->Execute("DELETE FROM ElementPrixAchat");
    // With this option a line of unknown family is skipped instead of taking the default discount.
    // REF002 drops out, MUR001 is still a work, and only REF003 remains.
    reglages.famillesSeules = true;
    import();
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_DOUBLE_EQ(article("REF003", "PA").toDouble(), 80);
}

TEST_F(ImportKernelTest, CancellingStopsBeforeTheNextLineAndKeepsTheFiles)
{
    file("TEST.TXT", {line("REF001", "Un", "ABC", 100), line("REF002", "Deux", "ABC", 100)});
    // The stop takes effect after one step: the first line is already written and stays, and the
    // second is not started.
    progress.stopAt = 1;
    import();
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_TRUE(QFile::exists(folder() + "TEST.TXT"));
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(coded(), "i#L'intégration est annulée.");
    EXPECT_EQ(messages.titles.last(), "Interface Hammel");
    // The progress display must be closed exactly once on the cancelled path too.
    EXPECT_EQ(progress.closed, 1);
}

TEST_F(ImportKernelTest, FinishedRunReportsItsCountAndKeepsItsSettings)
{
    // The prefix goes in front of the tariff's reference to make the article code: REF001 is
    // stored as HREF001.
    reglages.prefixe = QStringLiteral("H");
    file("TEST.TXT", {line("REF001", "Un", "ABC", 100), line("REF002", "Deux", "ABC", 100)});
    import();
    EXPECT_EQ(count("ElementArt", "Code LIKE 'HREF*'"), 2);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@2 articles ont été mis à jour.");
    // A finished run saves its choices for the company folder, under names ending in the
    // wholesaler's key, so that the next run can offer them again.
    EXPECT_EQ(LitParametreDossier("Grossistes", "Prefixe HAMMEL."), "H");
    EXPECT_EQ(LitParametreDossier("Grossistes", "HAMMEL."), "F001");
    EXPECT_EQ(LitParametreDossier("Grossistes", "Monnaie HAMMEL."), "E");
    EXPECT_EQ(LitParametreDossier("Grossistes", "Pv HAMMEL."), "Non");
    EXPECT_EQ(progress.headings.last(), "Intégration des Articles");
}

TEST_F(ImportKernelTest, SecondImportChangesNothingAndAddsNoStockRow)
{
    file("TEST.TXT", {line("REF001", "Un", "ABC", 10000)});
    import();
    // The sale price is read back after the first run rather than written as a constant: what
    // matters is that a second import of the same file does not move it.
    const double pv = article("REF001", "Pv").toDouble();
    import();
    EXPECT_EQ(count("ElementArt"), 1);
    EXPECT_EQ(count("ElementPrixAchat"), 1);
    EXPECT_EQ(count("ElementStock"), 1);
    EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 80);
    EXPECT_DOUBLE_EQ(article("REF001", "Pv").toDouble(), pv);

    // The article deleted but its stock row left behind: no second row.
    base->Execute("DELETE FROM ElementArt");
    // The price row goes with the article, but the stock row is left on purpose. The import then
    // writes one article again and must find that stock row instead of adding another.
    base->Execute("DELETE FROM ElementPrixAchat");
    import();
    EXPECT_EQ(ecrits, 1);
    EXPECT_EQ(count("ElementStock"), 1);
}

TEST_F(ImportKernelTest, FourthSupplierIsSkippedAndNamed)
{
    // The article's three supplier slots are all held by other suppliers, which leaves no room for
    // F001.
    add("ElementArt", {{"Code", "REF001"}, {"Type", "F"}, {"PA", 50.0}, {"NumPA", 1}, {"Fg", 10.0}, {"coef", 1.5}});
    for (int slot = 1; slot <= 3; ++slot)
        add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", slot}, {"CodeFour", QStringLiteral("AUTRE%1").arg(slot)},
                                 {"PAPublic", 60.0}, {"RemiseFour", 10.0}, {"PaNet", 54.0}});
    // Even when asked to make this supplier the default, the import must leave the article on slot
    // 1 at 50, since F001 has no row to point to.
    saisie.parDefaut = true;
    file("TEST.TXT", {line("REF001", "Un", "ABC", 10000), line("REF002", "Deux", "ABC", 10000)});
    import();
    EXPECT_EQ(sansEmplacement, 1);
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'REF001'"), 3);
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'REF001' AND PaNet = 54"), 3);
    // A search that finds no free slot must not end in a row numbered 0.
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'REF001' AND NumPA = 0"), 0);
    EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 50);
    EXPECT_EQ(article("REF001", "NumPA").toInt(), 1);
    // Only REF002 counts as updated. The skipped article is reported in a part of its own, so the
    // user knows that a price was not stored.
    EXPECT_EQ(coded(),
              "i#L'intégration est terminée.@1 articles ont été mis à jour."
              "@- 1 articles ont déjà trois autres fournisseurs : leur prix n'a pas été enregistré.");
}

TEST_F(ImportKernelTest, ExistingArticleFollowsItsDefaultSupplierOnly)
{
    // Slot 2 is F001's; the article's default is slot 1 of another supplier.
    add("ElementArt", {{"Code", "REF001"}, {"Type", "F"}, {"PA", 50.0}, {"NumPA", 1}, {"Fg", 10.0}, {"coef", 1.5},
                       {"Pv", 75.0}, {"Unite", "M"}});
    add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", 1}, {"CodeFour", "AUTRE"}, {"PaNet", 50.0}});
    // This row carries a 30 % discount, but the tariff knows family ABC, so the import replaces it
    // with 20 % and the net price becomes 80.
    add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", 2}, {"CodeFour", "F001"}, {"RemiseFour", 30.0}});
    file("TEST.TXT", {line("REF001", "Un", "ABC", 10000)});
    import();
    EXPECT_DOUBLE_EQ(priceRow("REF001", "PaNet", 2).toDouble(), 80);
    // The supplier's own row is updated, but the article's purchase price belongs to slot 1 and
    // stays at 50. The unit is taken from the tariff all the same, changing from M to U.
    EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 50);
    EXPECT_EQ(article("REF001", "Unite").toString(), "U");

    // Now the import moves the article to slot 2 and reprices it with its own overheads and
    // coefficient: 80 x 1.10 = 88 for the cost and 80 x 1.5 = 120 for the sale price.
    saisie.parDefaut = true;
    import();
    EXPECT_EQ(article("REF001", "NumPA").toInt(), 2);
    EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 80);
    EXPECT_DOUBLE_EQ(article("REF001", "Pr").toDouble(), 88);
    EXPECT_DOUBLE_EQ(article("REF001", "Pv").toDouble(), 120);
    EXPECT_EQ(article("REF001", "CodeFour").toString(), "F001");
}

// The supplier's row is found whatever the case of its code, and leaves
// the import holding the code as the tariff's run writes it, its price new.
TEST_F(ImportKernelTest, SupplierRowEndsWithTheCodeAsWritten)
{
    // The second pass stores the code in small letters. A search that minded the case would miss
    // the row and take another slot, which the count of one row below would show.
    for (const char* stored : {"F001", "f001"}) {
        SCOPED_TRACE(stored);
        base->Execute("DELETE FROM ElementArt");
        base->Execute("DELETE FROM ElementPrixAchat");
        add("ElementArt", {{"Code", "REF001"}, {"Type", "F"}, {"PA", 50.0}, {"NumPA", 2}, {"Fg", 10.0}, {"coef", 1.5}});
        add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", 2}, {"CodeFour", stored}, {"RefElemFour", "X"}});
        file("TEST.TXT", {line("REF001", "Un", "ABC", 10000)});
        import();
        EXPECT_EQ(priceRow("REF001", "CodeFour", 2).toString(), "F001");
        EXPECT_EQ(priceRow("REF001", "RefElemFour", 2).toString(), "REF001");
        EXPECT_DOUBLE_EQ(priceRow("REF001", "PaNet", 2).toDouble(), 80);
        EXPECT_EQ(count("ElementPrixAchat"), 1);
        EXPECT_EQ(count("ElementPrixAchat", "CodeFour = 'F001' AND CodeElem = 'REF001'"), 1);
        EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), 80);
    }
}

// The row carries 12 % negotiated with the supplier. A family discount
// replaces it; a discount of 0 (the family's, or the default for want of a
// family) means none is known: the row keeps its 12 % and the net price,
// 100 x 0,88 = 88, follows it. A new row has no discount of its own.
TEST_F(ImportKernelTest, ReimportKeepsTheRowsDiscountWhenNoneIsKnown)
{
    // The last case has an article whose default slot 1 has no price row. The import creates the
    // row, and with no discount known the net price is the full 100.
    struct Case {
        const char* famille;
        double remiseFamille;
        bool ligneExistante;
        double remise, net;
    } cases[] = {
        {"ABC", 15, true, 15, 85},
        {"ABC", 0, true, 12, 88},
        {"ZZZ", 0, true, 12, 88},
        {"ABC", 0, false, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.famille).arg(c.remiseFamille).arg(c.ligneExistante).toStdString());
        base->Execute("DELETE FROM ElementArt");
        base->Execute("DELETE FROM ElementPrixAchat");
        // SetUp has already entered ABC at 20 %. The discounts are cleared so that the case's own
        // figure is the only one for that family.
        base->Execute("DELETE FROM Grossiste");
        discount("HAMMEL.", "ABC", c.remiseFamille);
        add("ElementArt", {{"Code", "REF001"}, {"Type", "F"}, {"PA", 88.0}, {"NumPA", 1}, {"Fg", 10.0}, {"coef", 1.5}});
        if (c.ligneExistante)
            add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", 1}, {"CodeFour", "F001"}, {"PAPublic", 90.0},
                                     {"RemiseFour", 12.0}, {"PaNet", 79.2}});
        file("TEST.TXT", {line("REF001", "Un", c.famille, 10000)});
        import();
        EXPECT_DOUBLE_EQ(priceRow("REF001", "RemiseFour").toDouble(), c.remise);
        EXPECT_DOUBLE_EQ(priceRow("REF001", "PAPublic").toDouble(), 100);
        EXPECT_DOUBLE_EQ(priceRow("REF001", "PaNet").toDouble(), c.net);
        EXPECT_DOUBLE_EQ(article("REF001", "PA").toDouble(), c.net);
    }
}

// A price row outlived its deleted article: the new article takes that row
// (its supplier replaced, its 12 % kept when the tariff knows no discount:
// 100 x 0,88 = 88) rather than fail on a second row of the slot, and the
// next article gets a row of its own with the family's 20 %: 100 x 0,8 = 80.
TEST_F(ImportKernelTest, ANewArticleTakesThePriceRowItsDeletedNamesakeLeft)
{
    // The leftover row belongs to another supplier, F009, and sits in slot 1, the slot a new
    // article's first price row takes.
    add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", 1}, {"CodeFour", "F009"}, {"RefElemFour", "ANCIEN"},
                             {"PAPublic", 90.0}, {"RemiseFour", 12.0}, {"PaNet", 79.2}});
    file("TEST.TXT", {line("REF001", "Un", "ZZZ", 10000), line("REF002", "Deux", "ABC", 10000)});
    import();
    // Two rows for two articles: one taken over and one new.
    EXPECT_EQ(count("ElementPrixAchat"), 2);
    const struct {
        const char* code;
        double remise, net;
    } expected[] = {{"REF001", 12, 88}, {"REF002", 20, 80}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        EXPECT_EQ(priceRow(e.code, "NumPA").toInt(), 1);
        EXPECT_EQ(priceRow(e.code, "CodeFour").toString(), "F001");
        EXPECT_EQ(priceRow(e.code, "RefElemFour").toString(), e.code);
        EXPECT_DOUBLE_EQ(priceRow(e.code, "PAPublic").toDouble(), 100);
        EXPECT_DOUBLE_EQ(priceRow(e.code, "RemiseFour").toDouble(), e.remise);
        EXPECT_DOUBLE_EQ(priceRow(e.code, "PaNet").toDouble(), e.net);
        EXPECT_DOUBLE_EQ(article(e.code, "PA").toDouble(), e.net);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PAMP FROM ElementStock WHERE CodeElem = '%1'").arg(e.code))
                             .toDouble(),
                         e.net);
    }
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@2 articles ont été mis à jour.");
}

TEST_F(ImportKernelTest, WorksUsingAChangedArticleArePricedAgain)
{
    add("ElementArt", {{"Code", "REF001"}, {"Type", "F"}, {"PA", 50.0}, {"NumPA", 1}, {"Fg", 10.0}, {"coef", 1.5}});
    add("ElementPrixAchat", {{"CodeElem", "REF001"}, {"NumPA", 1}, {"CodeFour", "F001"}});
    add("ElementOuv", {{"Code", "MUR"}});
    // The work uses two of the article, so its purchase price must become 2 x 80 = 160 once the
    // article drops to a net price of 80.
    add("ElementCompo", {{"CodeOuv", "MUR"}, {"NumLig", 1}, {"CodeCompo", "REF001"}, {"Quantite", 2.0}});
    file("TEST.TXT", {line("REF001", "Un", "ABC", 10000)});
    import();
    EXPECT_DOUBLE_EQ(value("SELECT PA FROM ElementOuv WHERE Code = 'MUR'").toDouble(), 160);
    // No work may be left waiting for its new price when the run ends.
    EXPECT_EQ(count("OuvrageRecalcul"), 0);
}

TEST(ImportKernelTariffLinesTest, FieldsCountFromOneAndAreTrimmed)
{
    // The digits fill columns 8 to 14. Without a width, champ reads to the end of the line, and a
    // start beyond the end gives an empty text rather than an error.
    const QString l = QStringLiteral("AB  CD 0001250");
    EXPECT_EQ(champ(l, 1, 4), "AB");
    EXPECT_EQ(champ(l, 5, 3), "CD");
    EXPECT_EQ(champ(l, 8), "0001250");
    EXPECT_EQ(champ(l, 40, 3), "");
    // Two fields may read the same columns with different divisors: 0001250 is 12.5 in hundredths
    // and 1.25 in thousandths.
    const Enregistrement e(l, {{"prix", 8, 7, 100}, {"mille", 8, 7, 1000}, {"texte", 1, 2}});
    EXPECT_DOUBLE_EQ(e.valeur("prix"), 12.5);
    EXPECT_DOUBLE_EQ(e.valeur("mille"), 1.25);
    EXPECT_EQ(e.texte("texte"), "AB");
    EXPECT_DOUBLE_EQ(Enregistrement("12,5", {{"n", 1, 4, 1, true}}).valeur("n"), 12.5);

    // A NUL is left for the reader to refuse the line.
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    QString withNul = nul;
    PrepareLigne(withNul, false);
    EXPECT_EQ(withNul, nul);
    QString oem = QString(QChar(0x201A));  // byte 0x82 read as Windows-1252: "é" in the OEM page
    PrepareLigne(oem, true);
    EXPECT_EQ(oem, QString::fromUtf8("é"));
}

// A part of a date beyond any number of days or years is no date (under the
// sanitizers, "1e99" as a year stopped the import).
TEST(ImportKernelTariffLinesTest, ADatePartBeyondAnyDateGivesNoDate)
{
    EXPECT_EQ(dateLigne("15", "03", "2001"), QDate(2001, 3, 15));
    // A year of two digits is placed in this century: 01 is read as 2001.
    EXPECT_EQ(dateLigne("15", "03", "01"), QDate(2001, 3, 15));
    // 4294967311 is 2^32 + 15: cut down to 32 bits it would pass for day 15, so the range must be
    // checked before the number is narrowed. The first entry spells out std::tuple to give the
    // braced ones their type.
    for (const auto& [day, month, year] : {std::tuple{"15", "03", "1e99"}, {"1e99", "03", "2001"}, {"15", "9e18", "2001"},
                                           {"15", "03", "-1e10"}, {"4294967311", "03", "2001"}})
        EXPECT_FALSE(dateLigne(day, month, year).isValid()) << day << " " << month << " " << year;
}

TEST(ImportKernelTariffFamiliesTest, FormateCodeFamille)
{
    // The code is handled in groups of three characters. In a group with digits the blanks become
    // zeros, so "12 4 6" splits into "12 " and "4 6" and gives 120406. A group of letters is
    // padded with spaces, an inner blank group stays blank, and a code of blanks alone becomes
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"   ", ""}, {"1 2", "102"}, {"AB", "AB "}, {"12 4 6", "120406"}, {"ABC   DE", "ABC   DE "}, {"ABC 1 DE", "ABC010DE "},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormateCodeFamille(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST_F(ImportKernelTest, DiscountsByKeyCascadeAndPrefix)
{
    // With the ABC of SetUp, Hammel's codes sort as AB, ABC, ABD1. ABX belongs to another
    // wholesaler's key and must not be found.
    discount("HAMMEL.", "AB", 10);
    discount("HAMMEL.", "ABD1", 12);
    discount("TABUR.", "ABX", 99);
    const RemisesGrossiste r(*base, "HAMMEL.");
    EXPECT_EQ(r.cherche("abc"), 20);
    EXPECT_FALSE(r.cherche("ABX"));
    // The first known code in the order given wins: ZZ is unknown, so AB gives 10 and ABC is not
    // reached.
    EXPECT_EQ(r.cascade({"ZZ", "AB", "ABC"}), 10);
    EXPECT_FALSE(r.cascade({"ZZ"}));
    // The prefix search looks at the one code that sorts last at or before the text and accepts it
    // only if the text begins with it. ABCD lands on ABC and gives 20, ABA lands on AB and gives
    // 10.
    EXPECT_EQ(r.prefixe("ABCD"), 20);
    EXPECT_EQ(r.prefixe("ABA"), 10);
    EXPECT_FALSE(r.prefixe("ABD"));  // "ABC" sorts last before it
    EXPECT_EQ(r.prefixe("ABD15"), 12);
    EXPECT_FALSE(r.prefixe("AA"));
    // The nearest code before B is ABD1, which B does not begin with. AA above sorts before every
    // code, so there is nothing to look at.
    EXPECT_FALSE(r.prefixe("B"));
}

TEST_F(ImportKernelTest, SettingsTakeTheirDefaults)
{
    // This supplier code does not exist in the company. Reading the settings returns no supplier
    // and also clears the stored code.
    EcritParametreDossier("Grossistes", "HAMMEL.", "DISPARU");
    EcritParametreDossier("Grossistes", "Conversion ANSI HAMMEL.", "oui");
    const WholesalerSettings r = LitReglages(grossiste(Hammel), *base, false);
    EXPECT_EQ(r.fournisseur, "");
    EXPECT_EQ(LitParametreDossier("Grossistes", "HAMMEL."), "");
    // The diskette drive stands for no folder here: the user's home instead,
    // unless the settings name a folder for its letter.
    EXPECT_EQ(r.repertoire, QDir::homePath() + QLatin1Char('/'));
    files::setDriveFolder(QLatin1Char('A'), QStringLiteral("/media/disquette"), 2);
    EXPECT_EQ(LitReglages(grossiste(Cso), *base, false).repertoire, "A:\\");
    // Takes the folder away from drive A again, since the mapping is held outside the settings
    // object and would affect later readings.
    files::setDriveFolder(QLatin1Char('A'), QString(), 0);
    EXPECT_FALSE(r.tarifEuro);
    EXPECT_TRUE(r.prixPublic);
    EXPECT_TRUE(r.conversionOem);
    EXPECT_EQ(LitParametreDossier("Grossistes", "Conversion ANSI HAMMEL."), "");
    EXPECT_EQ(LitParametre("Grossistes", "HAMMEL.IntegFam"), "0");
    EXPECT_FALSE(LitReglages(grossiste(Catelec), *base, true).conversionOem);
    EXPECT_EQ(longueurPrefixe(grossiste(Lba)), -1);
    EXPECT_EQ(longueurPrefixe(grossiste(Ceim)), 2);
    EXPECT_EQ(longueurReference(grossiste(Revimex)), 6);
    // The reference length depends on this stored option: 6 columns for Revimex without it, 13
    // once it is set.
    EcritParametre("Grossistes", "REVIMEX.Référence Fabricant", "Vrai");
    EXPECT_EQ(longueurReference(grossiste(Revimex)), 13);
}

TEST_F(ImportKernelTest, FilesAreFoundWhateverTheirCase)
{
    file("tarifte.exe", {});
    file("Tarifte.001", {});
    file("art01.prn", {});
    file("ART02.PRN", {});
    ImportGrossiste r(*base, grossiste(Tabur), reglages, saisie, societe, progress);
    // The second argument names a file to leave out, again whatever its case: tarifte.exe fits the
    // pattern but must not be taken for the tariff.
    EXPECT_EQ(r.trouve("TARIFTE.*", "TARIFTE.EXE"), folder() + "Tarifte.001");
    // trouveTous gives bare names, where trouve gives a full path. The order ignores case too: by
    // character codes, ART02.PRN would come before art01.prn.
    EXPECT_EQ(r.trouveTous("ART*.PRN"), QStringList({"art01.prn", "ART02.PRN"}));
    EXPECT_EQ(r.trouve("PRIX*"), "");
}

TEST_F(ImportKernelTest, DisketteCopiesGoOnlyAfterAFinishedRun)
{
    QDir(dir.path()).mkpath("data/DOSSIER1");
    QDir(dir.path()).mkpath("disquette");
    company::useDataDirectory(dir.filePath("data") + QLatin1Char('/'));
    setCurrentFolderName("DOSSIER1");
    // Drive A stands for a folder of the test directory, so the import treats it as a diskette and
    // works on a copy placed in the company's folder.
    files::setDriveFolder(QLatin1Char('A'), dir.filePath("disquette"), 2);
    reglages.repertoire = QStringLiteral("A:\\");
    file("../disquette/TEST.TXT", {line("REF001", "Un", "ABC", 100), line("REF002", "Deux", "ABC", 100)});
    const QString copy = dir.filePath("data/DOSSIER1/TEST.TXT");

    // One step for the copy, one for the first line: stopped there.
    progress.stopAt = 2;
    import();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(count("ElementArt"), 1);
    // The saved folder must remain the drive as the user chose it, not the place of the copy.
    EXPECT_EQ(LitParametreDossier("Grossistes", "Répertoire HAMMEL."), "A:\\");

    // With -1 nothing stops the run. It reaches the end, and only then is the copy removed.
    progress.stopAt = -1;
    import();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(count("ElementArt"), 2);
    // The drive folders and the current company folder are set through free functions, not fixture
    // members, so they are put back by hand for the tests that follow.
    files::clearDriveFolders();
    setCurrentFolderName(QString());
}
