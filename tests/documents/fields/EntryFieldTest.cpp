/*
 * Checks how LitDateSaisie reads a date field: year 25 becomes 2025 and 75 becomes 1975, while a
 * typed 1925 stays 1925. An empty field gives a null variant, so callers can tell no date from a
 * date.
 */
#include "documents/fields/LitDateSaisieChamp.h"
#include "platform/ctl/StdSais.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(EntryFieldTest, DateFieldsGiveRealDatesWithFourDigitYears)
{
    struct Cas {
        const char* texte;
        QDate attendue;
    } cas[] = {
        {"15/01/25", QDate(2025, 1, 15)},
        {"15/01/75", QDate(1975, 1, 15)},
        {"15/01/1925", QDate(1925, 1, 15)},
        {"29/02/2024", QDate(2024, 2, 29)},
    };
    for (const Cas& c : cas) {
        ctl::StdSais champ;
        champ.setTypeChamp(2);
        champ.SetText(QString::fromLatin1(c.texte));
        const QVariant v = LitDateSaisie(champ);
        EXPECT_EQ(v.toDate(), c.attendue) << c.texte;
    }
    ctl::StdSais vide;
    vide.setTypeChamp(2);
    EXPECT_TRUE(LitDateSaisie(vide).isNull());
}
