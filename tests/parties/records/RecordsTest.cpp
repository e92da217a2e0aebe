/*
 * Checks the small calculations shared by party records: building an account number from a root
 * and a code, checking and normalising the parts of a French bank account number (RIB), and
 * converting between francs and euros. These are plain function calls on tables of values. Only
 * the key check can speak to the user, and its messages are caught by Told.
 */
#include "parties/records/CompteTiers.h"
#include "parties/records/Devise.h"
#include "parties/records/Rib.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordsPartyAccountTest, RootAndLastSixCharactersOfTheZeroPaddedCode)
{
    // The code loses its spaces, is padded on the left to six characters or cut to its last six,
    // and other signs become 0: "A-B" gives "000A-B", then "000A0B". Spaces go before the cut, or
    // "DU PONT" would lose its D.
    const struct {
        const char* code;
        const char* compte;
    } cases[] = {
        {"12", "411000012"}, {"DUPONT", "411DUPONT"}, {"DU PONT", "411DUPONT"},
        {"A-B", "411000A0B"}, {"", "411000000"},
        // Longer than the room left: the first characters give way, so that
        // numbered codes ("00000123") keep the part that tells them apart.
        {"MARTINP", "411ARTINP"}, {"DUPONTEL", "411PONTEL"}, {"MAIRTIL99", "411RTIL99"},
        {"00000123", "411000123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompteTiers(QStringLiteral("411"), QString::fromLatin1(c.code)), QString::fromLatin1(c.compte))
            << c.code;
}

// Catches messages for as long as it lives and answers 1. The responder is declared last, so both
// lists exist before it can be called and outlive it.
struct Told {
    Told()
        : responder([this](const messages::MessageRequest& r) {
              texts << r.text();
              titles << r.title;
              return 1;
          })
    {
    }
    QStringList texts;
    QStringList titles;
    modal::ScopedResponder<messages::MessageRequest> responder;
};

// As the message shows them.
const QString kBlank = QStringLiteral("Le RIB (Code Banque, Code Guichet,\nCompte Banque) n'est pas renseigné.");
const QString kWrong = QStringLiteral(
    "La clé RIB ne correspond pas aux références\ndu compte bancaire :\n\nCode Banque, Code Guichet, Compte Banque");

TEST(RecordsBankDetailsTest, KeyCheckAcceptsRightKeysAndTellsWhyOthersFail)
{
    // The key is 97 less the remainder by 97 of 89 x bank + 15 x branch + 3 x account, Z counting
    // as 9. First row: 2670178 + 8250 + 4735257 = 7413685, remainder 72, key 25. Blank or all-zero
    // details get their own message instead of the one about a wrong key.
    const struct {
        const char* rib;
        bool accepted;
        const QString* message;
    } cases[] = {
        {"30002005500000157841Z25", true, nullptr},     // a letter in the account
        {"30002005500000157841z25", true, nullptr},     // in lower case too
        {"123451234512345678901" "46", true, nullptr},
        {"30002005500000157841Z24", false, &kWrong},
        {"123451234512345678901", false, &kWrong},      // a blank key
        {"1234512345123456789O146", false, &kWrong},    // a letter O for a zero
        {"12345 12345 12345678901 46", false, &kWrong},
        {"", false, &kBlank},
        {"   ", false, &kBlank},
        {"00000000000000000000000", false, &kBlank},    // zeros name no account
    };
    for (const auto& c : cases) {
        Told told;
        EXPECT_EQ(VerifieCleRib(QString::fromLatin1(c.rib), true), c.accepted) << c.rib;
        if (c.message) {
            EXPECT_EQ(told.texts, QStringList{*c.message}) << c.rib;
            EXPECT_EQ(told.titles, QStringList{QStringLiteral("Contrôle Clé RIB")}) << c.rib;
        } else {
            EXPECT_TRUE(told.texts.isEmpty()) << c.rib;
        }
        // With false as last argument the check must stay silent, even for details it refuses. A
        // second collector keeps this call apart from the messages already in told.
        Told silent;
        VerifieCleRib(QString::fromLatin1(c.rib), false);
        EXPECT_TRUE(silent.texts.isEmpty()) << c.rib;
    }
}

TEST(RecordsBankDetailsTest, NormalisingPadsEachPartAndEmptiesAnAllZeroAccount)
{
    // Parts are padded with zeros to 5, 5, 11 and 2 characters; an empty part stays empty and one
    // that is too long is left uncut. When bank, branch and account are all zeros, the key is
    // emptied with them, even 97. An empty account is not a zero one, so "0", "0", "", "12" is
    // only padded.
    const struct {
        std::array<const char*, 4> in;
        std::array<const char*, 4> out;
    } cases[] = {
        {{"3002", "550", "157841Z", "5"}, {"03002", "00550", "0000157841Z", "05"}},
        {{"30002", "", "", ""}, {"30002", "", "", ""}},
        {{"0", "0", "0", "97"}, {"", "", "", ""}},
        {{"00000", "00000", "00000000000", ""}, {"", "", "", ""}},
        {{"0", "0", "", "12"}, {"00000", "00000", "", "12"}},
        {{"123456", "1", "1", "1"}, {"123456", "00001", "00000000001", "01"}},
    };
    for (const auto& c : cases) {
        std::array<QString, 4> p;
        for (size_t i = 0; i < 4; ++i)
            p[i] = QString::fromLatin1(c.in[i]);
        NormaliseChampsRib(p[0], p[1], p[2], p[3]);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(p[i], QString::fromLatin1(c.out[i])) << c.in[0] << " part " << i;
    }
}

TEST(RecordsCurrencyTest, FrancsAndEurosConvertIntoEachOtherAtTheRate)
{
    constexpr double kRate = 6.55957;
    EXPECT_DOUBLE_EQ(eurosToFrancs(100.00, kRate, 2), 655.96);
    EXPECT_DOUBLE_EQ(francsToEuros(655.96, kRate, 2), 100.00);
    // 1000 / 6.55957 = 152.449, hence 152.45 with two decimals and 152 with none, as the last
    // check shows.
    EXPECT_DOUBLE_EQ(francsToEuros(1000.00, kRate, 2), 152.45);
    // The flag tells the currency of the amount given, false for francs. That amount is kept as it
    // is and the other one is derived from it.
    const MontantDevise m = MontantDevise::depuis(1000, false, kRate, 2);
    EXPECT_DOUBLE_EQ(m.francs, 1000);
    EXPECT_DOUBLE_EQ(m.euros, 152.45);
    EXPECT_DOUBLE_EQ(m.dans(true), 152.45);
    EXPECT_DOUBLE_EQ(convertCurrency(100, true, false, kRate, 2), 655.96);
    // From euros to euros the rate must not be applied.
    EXPECT_DOUBLE_EQ(convertCurrency(100, true, true, kRate, 2), 100);
    EXPECT_DOUBLE_EQ(francsToEuros(1000, kRate, 0), 152);
}

} // namespace
