/*
 * Cuts texts into display lines with a fixed-width measure, so the expected pieces can be counted
 * in characters. The table checks one DecoupeTexte call at a time: the piece taken, the rest and
 * the hard-break result. The last test runs cutDesignation over a whole text and joins the pieces
 * again, so a lost blank or break shows up.
 */
#include "documents/editor/DecoupeTexte.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace body;

namespace {

struct CutCase {
    const char* texte;
    int largeur; // the column; one character less is available
    const char* decoup;
    const char* reste;
    // True when "\r\n" ended the piece; the break is then in neither the piece nor the rest.
    bool saut;
};

class DecoupeTexteCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(DecoupeTexteCutTest, TakesOneDisplayLine)
{
    const CutCase& c = GetParam();
    const FixedWidthMeasure mesure;
    QString txt = QString::fromUtf8(c.texte);
    QString decoup;

    // The call shortens txt in place, so the rest can be checked after it. With "pose de
    // carrelage" and 11, ten characters would end inside "carrelage"; the cut goes back to the
    // last blank, which stays with "pose de ".
    EXPECT_EQ(DecoupeTexte(txt, decoup, mesure, c.largeur), c.saut);

    EXPECT_EQ(decoup, QString::fromUtf8(c.decoup));
    EXPECT_EQ(txt, QString::fromUtf8(c.reste));
}

INSTANTIATE_TEST_SUITE_P(
    DecoupeTexte, DecoupeTexteCutTest,
    ::testing::Values(CutCase{"court", 11, "court", "", false},
                      CutCase{"abcdefghijklmno", 11, "abcdefghij", "klmno", false},
                      CutCase{"pose de carrelage", 11, "pose de ", "carrelage", false},
                      // a blank or "(" just past the width falls back to the break before it
                      CutCase{"abcd efghi jk", 11, "abcd ", "efghi jk", false},
                      CutCase{"abcd efghi(jk)", 11, "abcd ", "efghi(jk)", false},
                      CutCase{"abcd efghi,jk", 11, "abcd efghi,", "jk", false},
                      CutCase{"ab\r\ncd", 11, "ab", "cd", true},
                      CutCase{"abcdefgh\r\nij klmnopqrs", 11, "abcdefgh", "ij klmnopqrs", true},
                      CutCase{"\r\nab", 11, "", "ab", true},
                      // a column narrower than a character still moves on
                      CutCase{"abc", 1, "a", "bc", false}));

TEST(DecoupeTexteTest, AWholeDesignationKeepsItsTextAndBreaks)
{
    const FixedWidthMeasure mesure;
    const QString libelle = QStringLiteral("Fourniture et pose de carrelage\r\nJoints compris\r\n");

    const std::vector<DisplayPiece> pieces = cutDesignation(libelle, mesure, 11);

    QStringList textes;
    QString rejoint;
    for (const DisplayPiece& p : pieces) {
        textes << p.texte;
        // Blanks stay inside the pieces and the hard breaks are carried by sautLigne, so this
        // concatenation must give back the exact source.
        rejoint += p.texte + (p.sautLigne ? QStringLiteral("\r\n") : QString());
    }
    // The blank just past "Fourniture" has no break before it: the cut falls at the width.
    EXPECT_EQ(textes, (QStringList{"Fourniture", " et pose ", "de ", "carrelage", "Joints ", "compris"}));
    EXPECT_TRUE(pieces[3].sautLigne);
    EXPECT_TRUE(pieces[5].sautLigne);
    EXPECT_FALSE(pieces[0].sautLigne);
    EXPECT_EQ(rejoint, libelle);

    // An empty designation still yields one empty piece, so its line has something to display.
    const std::vector<DisplayPiece> vide = cutDesignation(QString(), mesure, 11);
    ASSERT_EQ(vide.size(), 1u);
    EXPECT_TRUE(vide[0].texte.isEmpty());
}

} // namespace
