#include "StoreFixture.h"

#include "documents/editor/BodySearch.h"

using namespace body;

namespace {

// The small body with references and designation pieces to look for.
LineStore searchedBody()
{
    LineStore s = smallBody();
    const struct {
        int ligne;
        const char* reference;
        const char* libelle;
    } texts[] = {
        {2, "", "  Fixations  "},       {3, "OUV-VIS", "Pose de VIS inox"}, {4, "", "et chevilles"},
        {5, "VISS01", "Visserie"},      {7, "", "Perceuse"},                {10, "", "Main d'oeuvre"},
    };
    for (const auto& t : texts) {
        s.at(t.ligne).CodeElem = QString::fromUtf8(t.reference);
        s.at(t.ligne).Libelle = QString::fromUtf8(t.libelle);
    }
    return s;
}

TEST(BodySearchTest, ATextIsFoundInsideTheReferenceOrTheDesignationWhateverItsCase)
{
    const LineStore s = searchedBody();
    const struct {
        int apres, jusqua, colonne;
        const char* texte;
        int attendue;
    } cases[] = {
        {0, 10, kSearchDesignation, "vis", 3},   // "VIS" inside the text
        {3, 10, kSearchDesignation, "vis", 5},   // "Visserie", after the line searched from
        {5, 10, kSearchDesignation, "vis", 0},   // none after the last match
        {0, 2, kSearchDesignation, "vis", 0},    // the walk stops at its last line
        {0, 10, kSearchDesignation, "fixations", 2}, // the piece is trimmed
        {0, 10, kSearchDesignation, "xations  ", 0}, // so spaces around it are no part of it
        {0, 10, kSearchReference, "vis", 3},     // "OUV-VIS"
        {3, 10, kSearchReference, "vis", 5},
        {0, 10, kSearchReference, "inox", 0},    // the designation is not looked at
        {0, 10, kSearchDesignation, "OEUVRE", 10},
        {8, 99, kSearchDesignation, "oeuvre", 10}, // past the end: the last line
    };
    for (const auto& c : cases)
        EXPECT_EQ(findLine(s, c.apres, c.jusqua, c.colonne, QString::fromUtf8(c.texte)), c.attendue)
            << c.texte << " after " << c.apres;
}

TEST(BodySearchTest, TheSpellingWalkStopsOnEachLineWithADesignationPiece)
{
    const LineStore s = searchedBody();
    QList<int> lignes;
    for (int n = 0; (n = nextDesignation(s, n, s.count())) != 0;)
        lignes << n;
    EXPECT_EQ(lignes, (QList<int>{2, 3, 4, 5, 7, 10}));
    EXPECT_EQ(nextDesignation(s, 5, 6), 0);
}

} // namespace
