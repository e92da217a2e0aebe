/*
 * Checks how values are taken out of the raw command line. Switch names match in any case, values
 * keep theirs, and an absent switch gives a null string.
 */
#include "core/startup/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, SwitchValuesKeepTheirCase)
{
    // A value ends at the next switch, not at any slash: "/home/Demo/Data/ /UT:Poste2" gives
    // "/home/Demo/Data/". Blanks before it are dropped.
    const struct {
        const char* line;
        const char* value; // nullptr: absent
    } cases[] = {
        {"/CH:/home/Demo/Data/", "/home/Demo/Data/"},
        {"/ch:/home/Demo/Data/ /UT:Poste2", "/home/Demo/Data/"},
        {"/CH:  C:\\Mes Données\\  /DEBUG", "C:\\Mes Données\\"},
        {"/DEBUG /Ch:/srv/x", "/srv/x"},
        {"/UT:Poste2", nullptr},
        {"/CH:", ""},
    };
    for (const auto& c : cases) {
        const QString v = startup::switchValue(QString::fromUtf8(c.line), "/CH:");
        if (!c.value)
            EXPECT_TRUE(v.isNull()) << c.line;
        else
            EXPECT_EQ(v, QString::fromUtf8(c.value)) << c.line;
    }
}

TEST(CommandLineTest, CeimValueRunsToTheEndOfTheLine)
{
    EXPECT_EQ(startup::valueToLineEnd("/CH:/d/ /ceim:Tarif Mars 2024", "/CEIM:"), "Tarif Mars 2024");
    EXPECT_TRUE(startup::valueToLineEnd("/CH:/d/", "/CEIM:").isNull());
    EXPECT_TRUE(startup::lineContains("/ch:/x /debug", "/DEBUG"));
    EXPECT_FALSE(startup::lineContains("/ch:/x", "/DEBUG"));
}
