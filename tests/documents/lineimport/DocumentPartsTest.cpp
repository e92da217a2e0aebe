/*
 * Checks how the numbered lines of a document become a tree of sections and works, and which lines
 * a chosen node brings along. row builds a single line and estimate a sample document, while nodes
 * and libelles flatten results into short texts that can be compared as lists. The number of a
 * tree node is what gatherPart expects, so both halves rest on the same line numbers.
 */
#include "documents/lineimport/DocumentParts.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lineimport;

namespace {

// NumBuf starts equal to the line number, so a renumbering by gatherPart shows up in the results.
// The defaults describe a line of a top-level section outside any work.
NumberedLine row(qint32 numLig, QChar type, const QString& libelle, int nivTr = 1, int nivOuv = 0)
{
    NumberedLine n;
    n.numLig = numLig;
    n.ligne.NumBuf = numLig;
    n.ligne.Type = type;
    n.ligne.Libelle = libelle;
    n.ligne.NivTr = quint8(nivTr);
    n.ligne.NivOuv = quint8(nivOuv);
    return n;
}

// Line 0, a section holding a supply, a work with a component and a
// sub-work, a subtotal and a deeper section, then a second section.
std::vector<NumberedLine> estimate()
{
    std::vector<NumberedLine> v{row(0, u'T', QStringLiteral("Zéro")),
                                row(1, u'T', QStringLiteral("Gros oeuvre")),
                                row(2, u'F', QStringLiteral("Ciment")),
                                row(3, u'O', QStringLiteral("  Mur en parpaings de vingt centimètres enduit"), 1, 1),
                                row(4, u'F', QStringLiteral("Parpaing"), 1, 1),
                                row(5, u'o', QStringLiteral("Enduit"), 1, 2),
                                row(6, u'M', QStringLiteral("Pose"), 1, 2),
                                row(7, u'S', QStringLiteral("Sous-total")),
                                row(8, u'T', QStringLiteral("Fondations"), 2),
                                row(9, u'F', QStringLiteral("Béton"), 2),
                                row(10, u'T', QStringLiteral("Second oeuvre")),
                                row(11, u'A', QStringLiteral("Échafaudage"))};
    v[0].ligne.NumBuf = 0;
    // The spaces around the code, and those before the label of that work, check that node texts
    // are trimmed.
    v[3].ligne.CodeElem = QStringLiteral(" MUR ");
    return v;
}

// Gives line number, level and text, as in "8 3 Fondations".
QStringList nodes(const std::vector<PartNode>& tree)
{
    QStringList s;
    for (const PartNode& n : tree)
        s << QStringLiteral("%1 %2 %3").arg(n.numLig).arg(n.niveau).arg(n.texte);
    return s;
}

// Shows NumBuf and not the source line number, which is what reveals the numbering from 1 in a
// gathered part.
QStringList libelles(const std::vector<LigneDocument>& lignes)
{
    QStringList s;
    for (const LigneDocument& l : lignes)
        s << QStringLiteral("%1 %2").arg(l.NumBuf).arg(l.Libelle);
    return s;
}

} // namespace

// The root is at level 1 and a section one below its NivTr: Gros oeuvre with 1 is at 2, Fondations
// with 2 at 3. The work sits at 3 under its section, its label cut to "Mur en parpaings de vingt
// cent", 30 characters. The sub-work Enduit gets no node.
TEST(DocumentPartsTreeTest, SectionsAndWorksAtTheirNestingLevel)
{
    EXPECT_EQ(nodes(documentTree(estimate(), QStringLiteral("Devis [D0001]"))),
              (QStringList{"-1000 1 Devis [D0001]", "1 2 Gros oeuvre", "3 3 MUR - Mur en parpaings de vingt cent",
                           "8 3 Fondations", "10 2 Second oeuvre"}));
}

TEST(DocumentPartsTreeTest, LineZeroShowsUnlessATopSectionComesFirst)
{
    const struct {
        const char* name;
        NumberedLine first;
        bool shown;
    } cases[] = {
        {"a top-level section", row(1, u'T', QStringLiteral("T1")), false},
        {"a section of level 2", row(1, u'T', QStringLiteral("T2"), 2), true},
        {"a work", row(1, u'O', QString(), 1, 1), true},
        {"a free text", row(1, u' ', QStringLiteral("Texte")), true},
    };
    for (const auto& c : cases) {
        NumberedLine vide = row(1, u' ', QStringLiteral("   "));
        NumberedLine first = c.first;
        first.numLig = 2;
        const auto tree = documentTree({row(0, u'T', QStringLiteral("Zéro")), vide, first}, QStringLiteral("R"));
        ASSERT_GE(tree.size(), 2u) << c.name;
        EXPECT_EQ(tree[1].numLig == 0, c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(tree[1].niveau, 2) << c.name;
        }
    }
}

TEST(DocumentPartsGatherPartTest, RootSectionAndWork)
{
    const auto lignes = estimate();
    const struct {
        const char* name;
        qint32 numLig;
        QStringList attendu;
    } cases[] = {
        {"the root: every line with an id, renumbered", kRootLine,
         {"1 Gros oeuvre", "2 Ciment", "3   Mur en parpaings de vingt centimètres enduit", "4 Parpaing", "5 Enduit",
          "6 Pose", "7 Sous-total", "8 Fondations", "9 Béton", "10 Second oeuvre", "11 Échafaudage"}},
        {"a section with its subtotal and deeper section", 1,
         {"1 Gros oeuvre", "2 Ciment", "3   Mur en parpaings de vingt centimètres enduit", "4 Parpaing", "5 Enduit",
          "6 Pose", "7 Sous-total", "8 Fondations", "9 Béton"}},
        {"a deeper section up to the next section", 8, {"1 Fondations", "2 Béton"}},
        {"a work up to the subtotal", 3,
         {"1   Mur en parpaings de vingt centimètres enduit", "2 Parpaing", "3 Enduit", "4 Pose"}},
        {"a sub-work", 5, {"1 Enduit", "2 Pose"}},
        {"line 0 before a top-level section brings nothing", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(libelles(gatherPart(lignes, c.numLig)), c.attendu) << c.name;
}

TEST(DocumentPartsGatherPartTest, AWorkStopsAtALowerLevelOrItsOwnType)
{
    const std::vector<NumberedLine> lignes{row(1, u'O', QStringLiteral("O1"), 1, 1), row(2, u'F', QStringLiteral("c"), 1, 1),
                                           row(3, u'F', QStringLiteral("libre"), 1, 0), row(4, u'O', QStringLiteral("O2"), 1, 1),
                                           row(5, u'F', QStringLiteral("d"), 1, 1)};
    EXPECT_EQ(libelles(gatherPart(lignes, 1)), (QStringList{"1 O1", "2 c"}));
    EXPECT_EQ(libelles(gatherPart(lignes, 4)), (QStringList{"1 O2", "2 d"}));
}
