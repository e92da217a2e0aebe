/*
 * Checks the machinery shared by the library imports, without going through any one supplier's
 * format. Most tests open a session with run(), hand it works, articles or families directly, and
 * compare the returned result with the rows in the database. Prices of works come later than their
 * lines: writing a work queues it, and termine() empties the queue, prices the work and shows the
 * closing message. The last tests cover the stored settings of a library and the small functions
 * that split its lines and codes.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/LigneAsc.h"

#include <QFileInfo>

using pricelibs::Lien;
using pricelibs::OuvrageBiblio;
using pricelibs::ResultatOuvrage;

namespace {

class LibraryFrameTest : public LibraryTest {
protected:
    void supply(const QString& code, double pa)
    {
        // Cost and sale price both equal the purchase price, with no overheads or profit, so the
        // price of a work can be worked out from its quantities alone.
        add("ElementArt", {{"Code", code}, {"Type", "F"}, {"Libelle", code}, {"PA", pa}, {"Fg", 0}, {"Pr", pa},
                           {"Ben", 0}, {"coef", 1}, {"Pv", pa}, {"NumPA", 0}});
    }
};

TEST_F(LibraryFrameTest, AWorkKeepsFiftyLinesIsQueuedThenPriced)
{
    supply("SABLE", 2);
    auto r = run();
    OuvrageBiblio o;
    o.code = QStringLiteral("MUR");
    o.libelle = QStringLiteral("Mur  de   sable");
    o.unite = QStringLiteral("M2");
    // Five links more than a work can hold, each with a quantity that differs from 1 only in the
    // fourth decimal.
    for (int i = 0; i < 55; ++i)
        o.lignes.append({QStringLiteral("SABLE"), 1.00049, QString()});
    EXPECT_EQ(r->ecritOuvrage(o), ResultatOuvrage::Nouveau);
    EXPECT_EQ(count("ElementCompo", "CodeOuv = 'MUR'"), 50) << "further links dropped";
    EXPECT_EQ(components("MUR").first(), QStringLiteral("SABLE=1")) << "quantity rounded to 3 decimals";
    // The work is queued once, although it has fifty lines.
    EXPECT_EQ(count("OuvrageRecalcul", "Code = 'MUR'"), 1);
    // The company's own labour rate is 6, so 20 can only come from the form.
    EXPECT_EQ(work("MUR", "FgMO").toDouble(), 20) << "a new work takes the rates of the form";
    EXPECT_EQ(work("MUR", "Biblio").toString(), QStringLiteral("Essai"));

    // A second import replaces the lines rather than adding to them.
    o.lignes.resize(3);
    // The same code is written again with three lines. The 50 earlier lines must be removed first,
    // otherwise 53 would remain.
    EXPECT_EQ(r->ecritOuvrage(o), ResultatOuvrage::MisAJour);
    r->termine();
    EXPECT_EQ(count("ElementCompo", "CodeOuv = 'MUR'"), 3);
    // An empty queue shows that termine() has recalculated the work.
    EXPECT_EQ(count("OuvrageRecalcul"), 0);
    // Three lines of 1 at a purchase price of 2 give 6.
    EXPECT_DOUBLE_EQ(work("MUR", "PA").toDouble(), 6) << "priced by the recalculation";
    ASSERT_EQ(messages.texts.size(), 1);
    // Writes are counted, not distinct codes: MUR was created and then updated, hence two works.
    EXPECT_EQ(messages.texts.first(),
              QStringLiteral("La conversion est terminée.\n0 articles et 2 ouvrages ont été mis à jour."));
    EXPECT_EQ(messages.titles.first(), QStringLiteral("Interface Essai"));
}

TEST_F(LibraryFrameTest, CurrencyOfTheLibraryAgainstTheCompany)
{
    struct Case {
        bool libraryEuro, companyEuro;
        double amount, expected;
    };
    // 65.60 / 6.55957 is about 10.0007 and rounds to 10.00; 10.00 × 6.55957 is 65.5957 and rounds
    // to 65.60. The last two cases have three decimals to show that an amount in the same currency
    // is not rounded to two.
    const Case cases[] = {
        {false, true, 65.60, 10.00},  // francs into euros: divided, rounded to the unit-price decimals
        {true, false, 10.00, 65.60},  // euros into francs: multiplied
        {true, true, 12.345, 12.345}, // same currency: as it stands
        {false, false, 12.345, 12.345},
    };
    for (const Case& c : cases) {
        saisie.reglages.biblioEuro = c.libraryEuro;
        societe.euro = c.companyEuro;
        societe.tauxEuro = 6.55957;
        // A new session is built for each case because the currencies were changed just above.
        EXPECT_DOUBLE_EQ(run()->ConvertitMonnaie(c.amount), c.expected) << c.libraryEuro << c.companyEuro;
    }
}

// Components are looked up by code, so one code must not stand for both an article and a work.
// Whichever exists first wins: the newcomer is refused, with a result that names the kind already
// there.
TEST_F(LibraryFrameTest, ArticlesAndWorksNeverShareACode)
{
    supply("A1", 5);
    add("ElementOuv", {{"Code", "W1"}, {"Libelle", "Ouvrage"}});
    auto r = run();
    ArticleImporte a;
    a.code = QStringLiteral("W1");
    a.P = 10;
    EXPECT_EQ(r->ecritArticle(a), ResultatArticle::Ouvrage);
    OuvrageBiblio o;
    o.code = QStringLiteral("A1");
    o.lignes.append({QStringLiteral("W1"), 1, QString()});
    EXPECT_EQ(r->ecritOuvrage(o), ResultatOuvrage::Article);
    r->valide();
    EXPECT_EQ(count("ElementArt", "Code = 'W1'"), 0);
    EXPECT_EQ(count("ElementOuv", "Code = 'A1'"), 0);
    // The refused work had one link, and this must not be written either, or it would be left
    // without a parent.
    EXPECT_EQ(count("ElementCompo"), 0);
    // Refusals do not enter the totals shown to the user.
    EXPECT_EQ(r->articles() + r->ouvrages(), 0);
}

TEST_F(LibraryFrameTest, RatesAccountsAndPriceRowsFollowTheType)
{
    // A supplier has to be chosen before run(), as the purchase price row of PARPAING is stored
    // under it.
    saisie.reglages.fournisseur = QStringLiteral("F001");
    auto r = run();
    ArticleImporte mo;
    mo.code = QStringLiteral("MO 03");
    mo.type = QLatin1Char('M');
    mo.P = 30;
    // Labour has no supplier price, so no price row is asked for.
    mo.prixAchat = false;
    ArticleImporte f;
    f.code = QStringLiteral("PARPAING");
    f.P = 20;
    f.refElemFour = QStringLiteral("P-20");
    EXPECT_EQ(r->ecritArticle(mo), ResultatArticle::Nouveau);
    EXPECT_EQ(r->ecritArticle(f), ResultatArticle::Nouveau);
    r->valide();
    EXPECT_EQ(article("MO 03", "CompteVente").toString(), QStringLiteral("707200"));
    EXPECT_EQ(article("MO 03", "Fg").toDouble(), 20);
    // Labour overheads of 20 % and profit of 10 % multiply: 1.20 × 1.10 = 1.32, and 30 × 1.32 =
    // 39.6.
    EXPECT_DOUBLE_EQ(article("MO 03", "coef").toDouble(), 1.32);
    EXPECT_DOUBLE_EQ(article("MO 03", "Pv").toDouble(), 39.6);
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'MO 03'") + count("ElementStock", "CodeElem = 'MO 03'"), 0)
        << "labour has no supplier price nor stock";
    EXPECT_EQ(article("PARPAING", "CompteAchat").toString(), QStringLiteral("607100"));
    // Supplies carry 10 % overheads and 10 % profit: 1.10 × 1.10 = 1.21.
    EXPECT_DOUBLE_EQ(article("PARPAING", "coef").toDouble(), 1.21);
    // The article had no supplier yet, so F001 takes slot 1 and becomes the one its price comes
    // from.
    EXPECT_EQ(article("PARPAING", "NumPA").toInt(), 1);
    EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeElem = 'PARPAING' AND CodeFour = 'F001'")
                  .toString(),
              QStringLiteral("P-20"));
    EXPECT_EQ(count("ElementStock", "CodeElem = 'PARPAING'"), 1);

    // Again, with other prices: the labour article keeps its own.
    mo.P = 50;
    f.P = 25;
    EXPECT_EQ(r->ecritArticle(mo), ResultatArticle::MisAJour);
    EXPECT_EQ(r->ecritArticle(f), ResultatArticle::MisAJour);
    r->valide();
    // The price of 50 is ignored for labour although the result is MisAJour, whereas PARPAING
    // moves from 20 to 25.
    EXPECT_DOUBLE_EQ(article("MO 03", "PA").toDouble(), 30);
    EXPECT_DOUBLE_EQ(article("PARPAING", "PA").toDouble(), 25);
    // Two articles written twice each: the total counts writes.
    EXPECT_EQ(r->articles(), 4);
}

TEST_F(LibraryFrameTest, AFourthSupplierIsCountedNotWrittenAndAStockRowIsNeverDoubled)
{
    saisie.reglages.fournisseur = QStringLiteral("F001");
    supply("PLEIN", 5);
    // Slots 1 to 3 are all taken by suppliers other than F001, so the price of F001 has nowhere to
    // go.
    for (int slot = 1; slot <= 3; ++slot)
        add("ElementPrixAchat", {{"CodeElem", "PLEIN"}, {"NumPA", slot}, {"CodeFour", QStringLiteral("AUTRE%1").arg(slot)},
                                 {"PAPublic", 5}, {"PaNet", 5}});
    // A stock row left behind by a deleted article.
    add("ElementStock", {{"CodeElem", "REVENU"}, {"PAMP", 7}});
    auto r = run();
    ArticleImporte full;
    full.code = QStringLiteral("PLEIN");
    full.P = 9;
    ArticleImporte back;
    back.code = QStringLiteral("REVENU");
    back.P = 12;
    EXPECT_EQ(r->ecritArticle(full), ResultatArticle::SansEmplacement);
    EXPECT_EQ(r->ecritArticle(back), ResultatArticle::Nouveau);
    r->termine();
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'PLEIN' AND NumPA = 0"), 0) << "slot 0 is never a supplier's";
    // The article keeps its old price of 5, not the 9 offered, since that price could not be
    // attached to a supplier.
    EXPECT_DOUBLE_EQ(article("PLEIN", "PA").toDouble(), 5);
    EXPECT_EQ(count("ElementStock", "CodeElem = 'REVENU'"), 1);
    // The existing row is kept as it was: 7 is not replaced by the new price of 12.
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'REVENU'").toDouble(), 7);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().contains(
        QStringLiteral("1 articles ont déjà trois autres fournisseurs : leur prix n'a pas été enregistré.")));
    // Only REVENU is counted; PLEIN is reported in its own sentence.
    EXPECT_TRUE(messages.texts.first().contains(QStringLiteral("1 articles et 0 ouvrages")));
}

TEST_F(LibraryFrameTest, FamiliesAreCleanedAddedOnceAndLabelled)
{
    add("FamilleOuvrage", {{"Code", "01."}, {"Niveau", 1}, {"Libelle", "Déjà là"}});
    auto r = run();
    // The code is returned in its stored form, with a final dot, even when the family already
    // exists. Its label is then left alone, so "Autre" is not used.
    EXPECT_EQ(r->familleOuvrage(QStringLiteral("01"), QStringLiteral("Autre")), QStringLiteral("01."));
    // A blank inside the code separates two levels, which is why Niveau is expected to be 2
    // further down.
    EXPECT_EQ(r->familleOuvrage(QStringLiteral("01 02"), QStringLiteral("Murs")), QStringLiteral("01.02."));
    EXPECT_EQ(r->familleArticle(QStringLiteral("PLACO"), QString()), QStringLiteral("PLACO."));
    // A blank code means no family: the result is empty and no row is added, even though a label
    // was given.
    EXPECT_EQ(r->familleArticle(QStringLiteral("   "), QStringLiteral("Rien")), QString());
    r->valide();
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '01.'").toString(), QStringLiteral("Déjà là"));
    EXPECT_EQ(value("SELECT Niveau FROM FamilleOuvrage WHERE Code = '01.02.'").toInt(), 2);
    // A family created without a label receives this default text.
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'PLACO.'").toString(),
              QStringLiteral("Libellé à définir"));
    EXPECT_EQ(count("FamilleArticle"), 1);
}

TEST_F(LibraryFrameTest, InterruptingStopsBeforeTheNextLineAndCopiesAreDeleted)
{
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("ligne %1").arg(i);
    file(QStringLiteral("COPIE.TXT"), lines);
    // The first question to the progress window is answered with a stop.
    progress.stopAt = 1;
    auto r = run();
    // Handing the path to copie() marks the file as a temporary copy, which termine() deletes even
    // when the run was interrupted.
    r->copie(folder() + QStringLiteral("COPIE.TXT"));
    int read = 0;
    // The name is given in lower case on purpose: the file is on disk as COPIE.TXT.
    EXPECT_FALSE(r->litFichier(folder() + QStringLiteral("copie.txt"), QStringLiteral("Conversion"), false,
                               [&](const QString&) { ++read; }));
    // Thirty lines leave room for more than one question, so reading on after the stop would show
    // here as a higher count.
    EXPECT_EQ(read, 11) << "the progress is asked every 11th line";
    // Caption first, then the bound, then the phase and the file.
    EXPECT_EQ(progress.titles.first(), QStringLiteral("Interface Essai"));
    EXPECT_EQ(progress.totals.first(), QFileInfo(folder() + QStringLiteral("COPIE.TXT")).size() - 1);
    EXPECT_EQ(progress.phases.first(), QStringLiteral("Conversion"));
    r->termine();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("COPIE.TXT")));
    // After an interruption the cancellation is the only message; no totals are shown.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("La conversion est annulée.")});
    EXPECT_EQ(progress.closed, 1);
}

TEST_F(LibraryFrameTest, SettingsOfTheLibrary)
{
    // The supplier is kept under the bare name of the library, while its other settings put a word
    // before that name.
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Essai"), QStringLiteral("DISPARU"));
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Prefixe Essai"), QStringLiteral("BP"));
    pricelibs::BiblioSettings r = pricelibs::LitReglagesBiblio(QStringLiteral("Essai"), *base, false);
    EXPECT_EQ(r.fournisseur, QString()) << "a supplier that no longer exists is blanked";
    // The stored value is blanked too, not just the one returned, so reading the settings also
    // writes to them.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Essai")), QString());
    EXPECT_EQ(r.prefixe, QStringLiteral("BP"));
    EXPECT_EQ(r.repertoire, QStringLiteral("A:\\"));
    // The default folder is likewise saved on first reading.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire Essai")), QStringLiteral("A:\\"));
    EXPECT_FALSE(r.biblioEuro) << "the company's currency when none is kept";

    // F001 exists in the fixture, so it survives being written and read back, unlike the supplier
    // above.
    r.fournisseur = QStringLiteral("F001");
    r.biblioEuro = true;
    pricelibs::EcritReglagesBiblio(QStringLiteral("Essai"), r);
    r = pricelibs::LitReglagesBiblio(QStringLiteral("Essai"), *base, false);
    EXPECT_EQ(r.fournisseur, QStringLiteral("F001"));
    EXPECT_TRUE(r.biblioEuro);
}

TEST(LibraryFrameLinesTest, QuotedCommaSeparatedFieldsLotsAndFamilies)
{
    // A comma between quotes belongs to the field, and an empty pair of quotes still counts as
    // one, so later fields keep their positions.
    EXPECT_EQ(pricelibs::DecoupeLigneAsc(QStringLiteral("\"A\",\"B, c\",\"\",\"4.5\"")),
              (QStringList{"A", "B, c", "", "4.5"}));
    EXPECT_EQ(pricelibs::DecoupeLigneAsc(QStringLiteral("\"SEUL\"")), QStringList{"SEUL"});
    EXPECT_EQ(pricelibs::NumeroLot(3), QStringLiteral("03"));
    EXPECT_EQ(pricelibs::NumeroLot(12), QStringLiteral("12"));
    // The decimal comma and the leading blank are both accepted.
    EXPECT_DOUBLE_EQ(pricelibs::NombreAsc(QStringLiteral(" 1,05")), 1.05);
    // The code is read in pairs of digits and pairs of "00" are left out: 01020000 gives "01.02.".
    // A zero within another pair stays, as in 10200000, which gives "10.20.", and a code made of
    // zeros alone gives no family.
    const std::pair<const char*, const char*> families[] = {
        {"01020000", "01.02."}, {"01000000", "01."}, {"01020304", "01.02.03.04."}, {"00000000", ""}, {"10200000", "10.20."},
    };
    for (const auto& [code, family] : families)
        EXPECT_EQ(pricelibs::FamilleBatiprix(QString::fromLatin1(code)), QString::fromLatin1(family)) << code;
}

} // namespace
