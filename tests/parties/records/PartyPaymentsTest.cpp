#include "parties/records/PartyPayments.h"

#include "support/FakePayments.h"

#include <gtest/gtest.h>

namespace {

// The same payments under each party's credit-note rule, for a party in
// euros and one in francs (6.55957 F for 1 EUR): 300.00 EUR paid, 999.00 EUR
// of origin "F", a 50.00 EUR credit note refunded, 655.96 F paid.
TEST(PartyPaymentsTest, EachRuleOnTheSamePaymentsInEitherCurrency)
{
    QStringList calls;
    installSamplePayments(&calls);
    const struct {
        const char* name;
        CreditNotePayment rule;
        bool euro;
        double total;
    } cases[] = {
        // 300.00 + 0 + 100.00 (655.96 / 6.55957 = 100.0000)
        {"customer in euros", CreditNotePayment::CountsNothing, true, 400.00},
        // 300.00 - 50.00 + 100.00
        {"supplier in euros", CreditNotePayment::Deducted, true, 350.00},
        // 1 967.87 (300 x 6.55957 = 1 967.871) + 0 + 655.96
        {"customer in francs", CreditNotePayment::CountsNothing, false, 2623.83},
        // 1 967.87 - 327.98 (50 x 6.55957 = 327.9785) + 655.96
        {"supplier in francs", CreditNotePayment::Deducted, false, 2295.85},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_NEAR(sumPayments(QStringLiteral("velmarot"), {QStringLiteral("X"), QStringLiteral("DUPONT")}, c.rule,
                                c.euro, 6.55957, 2),
                    c.total, 1e-9)
            << c.name;
        EXPECT_EQ(calls, (QStringList{"velmarot|X|DUPONT", "velmarot|X|DUPONT|1", "velmarot|X|DUPONT|2",
                                      "velmarot|X|DUPONT|3", "velmarot|X|DUPONT|4"}))
            << c.name;
    }
    setPaymentsReaderMaker({});
    EXPECT_EQ(sumPayments(QStringLiteral("velmarot"), {QStringLiteral("C"), QStringLiteral("DUPONT")},
                          CreditNotePayment::Deducted, true, 6.55957, 2),
              0)
        << "no link, no payments";
}

} // namespace
