/*
 * Tests how the company's decimal counts and short format codes turn into the formats used for
 * display and entry. Setting the decimals also passes them on to the entry fields and the document
 * engine. Those counts are then looked up by letter, put in place of markers inside a format, or
 * expanded from codes in braces. The last test builds the choice and translation lists for
 * estimate states.
 */
#include "company/settings/FormatCodes.h"
#include "company/settings/DecimalSettings.h"

#include "core/settings/DocumentSettings.h"
#include "platform/entry/CompanyDecimals.h"
#include "company/settings/ParametresSociete.h"

#include <gtest/gtest.h>

class FormatsTest : public ::testing::Test {
protected:
    // Three different counts, so that a letter answering for the wrong quantity, price or total
    // shows up.
    void SetUp() override { setDecimalSettings(3, 2, 1); }
    // The counts are global, so they are reset for the tests that follow.
    void TearDown() override { resetCompanyParameters(); }
};

TEST_F(FormatsTest, DecimalsByLetter)
{
    // Case does not matter, and X answers like T. An unknown letter, empty text, a number or a
    // longer string such as "QQ" gives 0.
    const struct {
        QVariant letter;
        int decimals;
    } cases[] = {{"Q", 3}, {"q", 3}, {"P", 2}, {"p", 2}, {"T", 1}, {"t", 1}, {"X", 1}, {"x", 1},
                 {"Z", 0}, {"", 0},  {5, 0},   {"QQ", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NombreDecimales(c.letter), c.decimals) << c.letter.toString().toStdString();
}

TEST_F(FormatsTest, DecimalsReachTheEditFieldsAndTheDocumentEngine)
{
    // A quantity count of 6 is held to 4, and the formats and both other modules receive the 4. A
    // count of 0 gives a format with no decimal part.
    setDecimalSettings(6, 0, 3);
    EXPECT_EQ(decimalSettings().quantityDecimals, 4);
    EXPECT_EQ(decimalSettings().quantityFormat, "#,0.0000;;#");
    EXPECT_EQ(decimalSettings().unitPriceFormat, "#,0;;#");
    EXPECT_EQ(decimalSettings().formatTotal, "#,0.000;;#");
    EXPECT_EQ(entry::companyDecimals().quantity, 4);
    EXPECT_EQ(entry::companyDecimals().price, 0);
    EXPECT_EQ(entry::companyDecimals().total, 3);
    EXPECT_EQ(documentSettings().DecQte, 4);
    EXPECT_EQ(documentSettings().DecPU, 0);
    EXPECT_EQ(documentSettings().DecPTot, 3);
}

TEST_F(FormatsTest, MarkerReplacement)
{
    const struct {
        const char* format;
        int decimals; // -1: the company's
        const char* result;
    } cases[] = {
        {"N10.Q", -1, "N10.3"},        {"N10.P", -1, "N10.2"},        {"N10.T", -1, "N10.1"},
        {"8.P;>0 .Q", -1, "8.P;>0 .3"}, {"N10.Q", 5, "N10.5"},         {"N10.2", -1, "N10.2"},
        {"A.Q.Q", -1, "A.3.Q"},         {"", -1, ""},
    };
    for (const auto& c : cases) {
        // With no count given the company's applies, so ".Q" becomes ".3"; a given 5 overrides it
        // and yields "N10.5".
        const auto d = c.decimals < 0 ? std::nullopt : std::optional<int>(c.decimals);
        EXPECT_EQ(TraduitDecimalesFormat(QString::fromLatin1(c.format), d), QString::fromLatin1(c.result)) << c.format;
    }
}

TEST_F(FormatsTest, FormatCodes)
{
    // The list ends in "#F" as a choice list does. The "{TVA}" case shows that this ending is
    // dropped and an apostrophe put in front.
    company::setVatListProvider([] { return QStringLiteral("0:5,5;1:19,6;#F"); });
    // A digit in braces is taken as it stands, so "{6}" gives six decimals although the quantity
    // setting stops at 4. An unknown code or a plain format passes through unchanged.
    const struct {
        const char* code;
        const char* result;
    } cases[] = {
        {"{0}", "#,0;;#"},
        {"{4}", "#,0.0000;;#"},
        {"{6}", "#,0.000000;;#"},
        {"{q}", "#,0.000;;#"},
        {"{AUTO}", "#,0.000;;#"},
        {"{P}", "#,0.00;;#"},
        {"{T}", "#,0.0;;#"},
        {"{modep}", "'C:Chèques;B:C.B.;E:Espèces;L:L.C.R.;R:L.C.R. papier;T:Traite;P:Prélevement;V:Virement"},
        {"{MONNAIE}", "'-1:Euro;:Franc"},
        {"{TYPEJOU}", "'A:Achat;B:Banque;C:Caisse;T:Trésorerie;V:Vente;:O.D."},
        {"{RGL}", "'E:Ecart;A:Avoir;D:Divers;:Facture "},
        {"{TIERS}", "'C:Client;F:Fournisseur;: "},
        {"{TVA}", "'0:5,5;1:19,6"},
        {"{INCONNU}", "{INCONNU}"},
        {"#,0.00", "#,0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraduitCodeFormat(QString::fromUtf8(c.code)), QString::fromUtf8(c.result)) << c.code;
    // The provider is global and would otherwise go on serving this test's list.
    company::setVatListProvider(nullptr);
}

TEST(FormatsEstimateStatesTest, ListsStopAtTheFirstEmptyLabel)
{
    QString choice, translation;
    // The empty fourth label ends both lists, so "E" is lost though it is filled in. With no
    // labels, just the fixed parts remain: ";#F" and the apostrophe.
    company::buildStateLists({"A", "B", "C", "", "E"}, choice, translation);
    EXPECT_EQ(choice, "&0 - A;&1 - B;&2 - C;#F");
    EXPECT_EQ(translation, "'0:A;1:B;2:C");
    company::buildStateLists({}, choice, translation);
    EXPECT_EQ(choice, ";#F");
    EXPECT_EQ(translation, "'");
}
