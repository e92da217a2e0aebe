/*
 * Tests the VAT rates and the accounts chosen from them, on a company holding three tables.
 * ListeCodesTva turns the rate table into a global choice list, and TauxTva reads rates back out
 * of that list's text, so the list must be built before rates are asked for. The account tests add
 * the company's default accounts, then look up accounts by code and type, and finally by article.
 */
#include "company/settings/FormatCodes.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"
#include "company/vat/ListeTva.h"
#include "core/settings/Parametres.h"
#include "platform/runtime/Regional.h"

#include "support/SchemaCompany.h"

namespace {

class VatTest : public SchemaCompanyTest {
protected:
    VatTest() : SchemaCompanyTest({"Tva", "ElementArt", "DefSteCompta"}) {}

    void TearDown() override
    {
        // The list is global as well, so it is put back to the one entry without VAT.
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    // Account fields may be passed along with the rate; those left out are not written to the row.
    void addRate(int code, double taux, const QVariantMap& comptes = {})
    {
        QVariantMap row = comptes;
        row.insert(QStringLiteral("Code"), code);
        row.insert(QStringLiteral("Taux"), taux);
        add(QStringLiteral("Tva"), row);
    }

    // The company's own default accounts, as the opening loads them.
    void companyDefaults()
    {
        add(QStringLiteral("DefSteCompta"), {{"CompteF", "701000000"},
                                             {"CompteAchatF", "601000000"},
                                             {"CompteMO", "704000000"},
                                             {"CompteMat", "706100000"}});
        // The defaults are used from the loaded parameters, so adding the row is not enough
        // without this call.
        ChargeParametresSociete();
    }
};

TEST_F(VatTest, EmptyTableGetsTheNoVatRowAndTheListHasOnlyIt)
{
    // Building the list from an empty table also adds a row with code 0 and rate 0, hence the
    // count of 1.
    ListeCodesTva();
    EXPECT_EQ(ListeTva(), "&0 - Aucun;#F");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Tva").toInt(), 1);
    EXPECT_EQ(value("SELECT Code FROM Tva WHERE Taux = 0").toInt(), 0);
}

TEST_F(VatTest, ListReadsTheRatesUnderTheDecimalCommaAndGivesThemBack)
{
    // The rates are added as 0, 2, 1 and listed as 0, 1, 2: the order is that of the codes.
    addRate(0, 0);
    addRate(2, 19.6);
    addRate(1, 5.5);
    ListeCodesTva();
    EXPECT_EQ(ListeTva(), "&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %;#F");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Tva").toInt(), 3) << "no row added to a table that has some";
    EXPECT_EQ(TraduitCodeFormat("{TVA}"), "'&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %");

    struct Case {
        QVariant code;
        double taux;
    };
    // A code may be a number or text. A code missing from the list, a Null or an empty text gives
    // 0.
    for (const Case& c : {Case{2, 19.6}, Case{1, 5.5}, Case{"2", 19.6}, Case{7, 0}, Case{0, 0}, Case{QVariant(), 0},
                          Case{QString(), 0}})
        EXPECT_DOUBLE_EQ(TauxTva(c.code), c.taux) << c.code.toString().toStdString();
}

TEST_F(VatTest, RateOfAnotherListAndUnderAPointSeparator)
{
    // The separator is used while the list text is made, so "5.50 %" keeps its point after the
    // reset below.
    runtime::regional().decimal = QStringLiteral(".");
    addRate(0, 0);
    addRate(1, 5.5);
    ListeCodesTva();
    runtime::resetRegional();
    EXPECT_EQ(ListeTva(), "&0 - Aucun;&1 - 5.50 %;#F");
    EXPECT_DOUBLE_EQ(TauxTva(3, QStringLiteral("&0 - Aucun;&3 - 7,00 %;#F")), 7.0);
    // 2.125 lies exactly halfway and goes up to 2.13; rounding halves to the even digit would give
    // 2.12.
    EXPECT_DOUBLE_EQ(TauxTva(3, QStringLiteral("&0 - Aucun;&3 - 2,125 %;#F")), 2.13) << "rounded to 2 decimals";
}

TEST_F(VatTest, DefaultCode)
{
    addRate(0, 0);
    addRate(2, 19.6);
    ListeCodesTva();

    EXPECT_EQ(TauxTvaDefaut(), 0);
    // The read above stored the "0" it fell back on.
    EXPECT_EQ(LitParametreDossier("TVA", "Code par défaut"), "0") << "a missing key is written back";

    EcritTvaDefaut(2);
    EXPECT_EQ(TauxTvaDefaut(), 2);

    EcritTvaDefaut(4);
    EXPECT_EQ(TauxTvaDefaut(), 0) << "code 4 has no rate";
    EXPECT_EQ(LitParametreDossier("TVA", "Code par défaut"), "4") << "only an empty key is rewritten";
}

TEST_F(VatTest, AccountsOfACodeByType)
{
    companyDefaults();
    // Codes 0 and 3 have a rate of 0, code 1 has accounts for all but equipment, and code 2 has
    // none. Together they separate a code's own account from the company's default.
    addRate(0, 0, {{"CompteVenteF", "700000000"}});
    addRate(1, 5.5, {{"CompteVenteF", "701055000"}, {"CompteAchatF", "601055000"}, {"CompteMO", "704055000"}});
    addRate(2, 19.6);
    addRate(3, 0);

    struct Case {
        int code;
        const char* type;
        bool achat;
        const char* compte;
    };
    // The code's own account comes first. If it is missing and the rate is not 0, the company's
    // account for the type is used: for code 1 and type "A" there is no CompteMat, the rate is
    // 5.5, so 706100000 is returned.
    const Case cases[] = {
        {1, "F", false, "701055000"},  // the code's own accounts
        {1, "F", true, "601055000"},
        {1, "M", false, "704055000"},
        {1, "A", false, "706100000"},  // none for equipment: the company's
        {1, "M", true, ""},            // labour and equipment are never bought
        {1, "A", true, ""},
        {2, "F", false, "701000000"},  // a code without accounts: the company's
        {2, "F", true, "601000000"},
        {2, "M", false, "704000000"},
        {2, "A", false, "706100000"},
        {0, "F", false, "700000000"},  // code 0 keeps what it has...
        {0, "M", false, ""},           // ...and takes no default
        {3, "F", false, ""},           // nor does a code whose rate is 0
        {5, "F", false, ""},           // a code without a row has no rate
        {1, "O", false, ""},           // works have no account of their type
    };
    for (const Case& c : cases)
        EXPECT_EQ(LitComptesTvaType(quint8(c.code), c.type, c.achat), c.compte)
            << c.code << c.type << (c.achat ? " achat" : " vente");
}

TEST_F(VatTest, AccountsOfAnArticle)
{
    companyDefaults();
    addRate(0, 0);
    addRate(1, 5.5, {{"CompteVenteF", "701055000"}});
    addRate(2, 19.6);
    // CIMENT has its own code 2 and general accounts to go with it, plus a sales account reserved
    // for code 1 and no purchase account for that code.
    add("ElementArt", {{"Code", "CIMENT"},
                       {"Type", "F"},
                       {"CodeTva", 2},
                       {"CompteVente", "701200000"},
                       {"CompteAchat", "601200000"},
                       {"CompteVenteTva1", "701999000"}});
    add("ElementArt", {{"Code", "POSE"}, {"Type", "M"}, {"CodeTva", 1}});

    struct Case {
        const char* article;
        int code;
        bool achat;
        bool trouve;
        const char* compte;
    };
    // Buying CIMENT under code 1 shows the whole chain: no purchase account of the article for
    // that code, none in the code's row, so the company's 601000000.
    const Case cases[] = {
        {"CIMENT", 1, false, true, "701999000"},  // its account for that code
        {"CIMENT", 2, false, true, "701200000"},  // its own code: its own account
        {"CIMENT", 2, true, true, "601200000"},
        {"CIMENT", 1, true, true, "601000000"},   // then the code's for supplies, here the company's
        {"POSE", 1, false, true, "704000000"},    // labour of code 1: the company's labour account
        {"POSE", 1, true, false, ""},
        {"ABSENT", 1, false, false, ""},
        {"", 1, false, false, ""},
    };
    auto articles = table("ElementArt", "Code");
    for (const Case& c : cases) {
        // The cases run with a recordset supplied and again with a null pointer, and both must
        // give the same answer.
        for (dao::Recordset* rs : {articles.get(), static_cast<dao::Recordset*>(nullptr)}) {
            // The starting text shows that a failed lookup leaves the caller's variable as it was,
            // while a successful one replaces it.
            QString compte = QStringLiteral("inchangé");
            EXPECT_EQ(LitComptesTva(rs, c.article, quint8(c.code), compte, c.achat), c.trouve)
                << c.article << c.code << (rs ? " given" : " opened");
            EXPECT_EQ(compte, c.trouve ? QString::fromUtf8(c.compte) : QStringLiteral("inchangé"));
        }
    }
}

} // namespace
