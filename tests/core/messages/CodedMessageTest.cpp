/*
 * Checks how coded strings become an icon, beeps, lines and buttons, with nothing shown.
 * decodeText handles the message text, decodeButtons the button list, and decodeMessage gives the
 * whole request with its title and help button. The text cases are driven by a table; the button
 * markers and the defaults have tests of their own.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/messages/CodedMessage.h"

using namespace messages;

namespace {

struct TextCase {
    const char* coded;
    // "!" gives 0, "i" gives 1 and "?" gives 2; -1 means that the text starts with none of them.
    int icon;
    int beeps;
    // Each "@" ends a line, so "Un@@Deux" gives three lines with an empty one between. An empty
    // text still gives one empty line, not an empty list.
    QStringList lines;
};

class CodedMessageDecodeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CodedMessageDecodeTextTest, IconBeepsAndLines)
{
    const TextCase& c = GetParam();
    const DecodedText d = decodeText(QString::fromUtf8(c.coded));
    EXPECT_EQ(d.icon, c.icon);
    EXPECT_EQ(d.beeps, c.beeps);
    EXPECT_EQ(d.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CodedMessageDecodeTextTest,
    ::testing::Values(
        TextCase{"!##Un@@Deux", 0, 2, {"Un", "", "Deux"}},
        TextCase{"i#Première@Seconde", 1, 1, {"Première", "Seconde"}},
        TextCase{"?Voulez-vous continuer ?", 2, 0, {"Voulez-vous continuer ?"}},
        TextCase{"#Sans icône", -1, 1, {"Sans icône"}},
        // Only the first character selects an icon, only leading "#" beep.
        TextCase{"Texte !# avec #", -1, 0, {"Texte !# avec #"}},
        TextCase{"I#majuscule", -1, 0, {"I#majuscule"}},
        TextCase{"!#Dupont & Fils", 0, 1, {"Dupont & Fils"}},
        TextCase{"", -1, 0, {""}}));

TEST(CodedMessageDecodeButtonsTest, MarkersInEitherOrderAndCommaAsKeyLabel)
{
    // Markers leave the caption even when they are ignored, as on the third button. The comma
    // stands for the ";" that separates a label from its key, since ";" already separates the
    // buttons here.
    const auto b = decodeButtons(QStringLiteral("&Oui;+-&Non;-+&Annuler,Ech"));
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0].caption, "&Oui");
    EXPECT_FALSE(b[0].isDefault);
    EXPECT_FALSE(b[0].isEscape);
    EXPECT_EQ(b[1].caption, "&Non");
    EXPECT_TRUE(b[1].isDefault);
    EXPECT_TRUE(b[1].isEscape);
    // A second "+" or "-" is ignored so Enter and Esc keep one button each.
    EXPECT_FALSE(b[2].isDefault);
    EXPECT_FALSE(b[2].isEscape);
    EXPECT_EQ(b[2].caption, "&Annuler;Ech");
}

TEST(CodedMessageDecodeButtonsTest, OmittedListGivesOneOkButton)
{
    for (const QString& list : {QString(), QString("")}) {
        const auto b = decodeButtons(list);
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(b[0].caption, "&Ok");
        EXPECT_TRUE(b[0].isDefault);
        EXPECT_TRUE(b[0].isEscape);
    }
}

TEST(CodedMessageDecodeButtonsTest, InformationMarkerOnlyWhereAllowed)
{
    // Passing true allows the "\" marker, which then sets isInfo and leaves the caption. Without
    // it the backslash stays as ordinary text.
    const auto info = decodeButtons(QStringLiteral("+&Ok;\\-&Détails"), true);
    EXPECT_TRUE(info[1].isInfo);
    EXPECT_TRUE(info[1].isEscape);
    EXPECT_EQ(info[1].caption, QString::fromUtf8("&Détails"));
    const auto plain = decodeButtons(QStringLiteral("+&Ok;\\&Détails"));
    EXPECT_FALSE(plain[1].isInfo);
    EXPECT_EQ(plain[1].caption, QString::fromUtf8("\\&Détails"));
}

TEST(CodedMessageDecodeMessageTest, HelpContextAddsAideButtonAndTitleDefaults)
{
    // The help button goes last, so the caller's own buttons keep their indexes 0 and 1.
    const MessageRequest r = decodeMessage("?Sûr ?", "", "+&Oui;-&Non", 12);
    ASSERT_EQ(r.buttons.size(), 3);
    EXPECT_EQ(r.buttons[2].caption, "Aide");
    EXPECT_TRUE(r.buttons[2].isHelp);
    EXPECT_EQ(r.defaultIndex(), 0);
    EXPECT_EQ(r.escapeIndex(), 1);
    EXPECT_EQ(r.title, QCoreApplication::applicationName());
    EXPECT_EQ(decodeMessage("x", "T", "", 0).buttons.size(), 1);
}

} // namespace
