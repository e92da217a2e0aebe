#include "company/information/VatNumber.h"

#include <gtest/gtest.h>

namespace {

// Keys worked by hand, key = (12 + 3 × (SIREN mod 97)) mod 97:
// - 404833048 = 97 × 4173536 + 56: (12 + 168) mod 97 = 180 − 97 = 83;
// - 418523679 = 97 × 4314677 + 10: (12 + 30) mod 97 = 42;
// - 100000045 = 97 × 1030928 + 29: (12 + 87) mod 97 = 99 − 97 = 2, written "02".
TEST(VatNumberTest, FollowsFromTheSirenOrIsNotPrinted)
{
    const struct {
        const char* siret;
        const char* number;
    } cases[] = {
        {"40483304800022", "FR83404833048"},
        {"41852367900024", "FR42418523679"},
        {"418 523 679 00024", "FR42418523679"},
        {"10000004500017", "FR02100000045"},
        {"", ""},
        {"418523679", ""},          // a SIREN alone is no SIRET
        {"4185236790002", ""},      // one digit short
        {"418523679000245", ""},    // one too many
        {"4185236790002A", ""},
        {"41852367900O24", ""},     // a letter O typed for a zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(company::numeroTvaIntracommunautaire(QString::fromUtf8(c.siret)), QString::fromUtf8(c.number))
            << c.siret;
}

} // namespace
