/*
 * Checks the round trip between a designation held whole and the same text spread over a head line
 * and its "E" continuation lines. ReformeDesignation replaces one designation and marks the
 * document modified, while RecoupeDesignations cuts the whole body again for a new column width
 * and leaves that mark alone. The documents are first stored with whole texts, then opened, which
 * does the initial cutting. A separate table checks which search a cell opens, from the line type,
 * the column, the Shift key and the context.
 */
#include "BodyFixture.h"

#include "documents/editor/CellSearch.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/StoredLines.h"

using namespace body;

namespace {

class DesignationEditTest : public BodyFixture {
protected:
    // Shows the body as "type:text" entries, so one comparison covers the number of lines, their
    // order and where the cuts fall.
    QStringList pieces(const LineStore& s) const
    {
        QStringList p;
        for (int i = 1; i <= s.count(); ++i)
            p << QString(s.line(i).Type) + QLatin1Char(':') + s.line(i).Libelle;
        return p;
    }
};

TEST_F(DesignationEditTest, TheWholeDesignationGoesOutAndComesBackCutAgain)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Gros oeuvre"));
    tranche.Qte = 1;
    LigneDocument article = line(u'F', 2, QStringLiteral("Parpaing creux de 20 cm\r\nhourdé au mortier"));
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {tranche, article, line(u'F', 3, QStringLiteral("Suite"))});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    // The article was stored as one line and opening it gave three: its first text line has 23
    // characters and is cut after "de ", then the hard break starts another piece. The section and
    // the article after it keep one line each.
    ASSERT_EQ(pieces(s), (QStringList{"T:Gros oeuvre", "F:Parpaing creux de ", "E:20 cm", "E:hourdé au mortier", "F:Suite"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(designationText(s, 3), QStringLiteral("Parpaing creux de 20 cm\r\nhourdé au mortier"))
        << "from any of its pieces, the whole designation";
    EXPECT_EQ(designationHead(s, 4), 2);

    // Longer: the continuation lines are reused and one more is inserted.
    ReformeDesignation(*corps, 3, QStringLiteral("Parpaing creux de 20 cm\r\nhourdé au mortier bâtard dosé à 350 kg\r\n\r\n"));
    EXPECT_EQ(pieces(s), (QStringList{"T:Gros oeuvre", "F:Parpaing creux de ", "E:20 cm", "E:hourdé au mortier ",
                                      "E:bâtard dosé à 350 kg", "F:Suite"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();
    // The head keeps its NumBuf when its text is rewritten, so the line keeps its identity through
    // the edit.
    EXPECT_EQ(s.line(2).NumBuf, 2);
    EXPECT_TRUE(corps->modified());
    s.checkInvariants();

    // Shorter: the surplus pieces go.
    ReformeDesignation(*corps, 2, QStringLiteral("Parpaing"));
    EXPECT_EQ(pieces(s), (QStringList{"T:Gros oeuvre", "F:Parpaing", "F:Suite"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();

    // A section takes the text whole.
    ReformeDesignation(*corps, 1, QStringLiteral("Maçonnerie et gros oeuvre   "));
    // The section stays on one line whatever the length of its text, and the blanks typed at its
    // end are dropped.
    EXPECT_EQ(s.line(1).Libelle, QStringLiteral("Maçonnerie et gros oeuvre"));
    s.checkInvariants();
}

TEST_F(DesignationEditTest, AWiderOrNarrowerColumnCutsEveryDesignationAgainWithoutModifyingTheDocument)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Gros oeuvre et maçonnerie générale"));
    LigneDocument article = line(u'F', 2, QStringLiteral("Parpaing creux de 20 cm\r\nhourdé au mortier"));
    LigneDocument ouvrage = line(u'O', 3, QStringLiteral("Mur de clôture en parpaings"), 1);
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {tranche, article, ouvrage, line(u'F', 4, QStringLiteral("Sable"), 1)});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    // Taken before any width change: storedLines gives the lines with their designations joined
    // again, so it must not depend on where the cuts fall.
    const std::vector<LigneDocument> before = storedLines(s);
    // Seven lines: the section, the article in three pieces, the work in two and the sand. The
    // section text is longer than the article's first line but is left uncut.
    ASSERT_EQ(pieces(s).size(), 7) << pieces(s).join(QLatin1Char('|')).toStdString();

    corps->setDesignationWidth(41);
    // Setting the width does not replace the cutting step; this call applies it to the lines
    // already in the store. At 41 the 27 characters of the work fit on one line, so its
    // continuation goes, as does one of the article's.
    RecoupeDesignations(*corps);
    EXPECT_EQ(pieces(s), (QStringList{"T:Gros oeuvre et maçonnerie générale", "F:Parpaing creux de 20 cm",
                                      "E:hourdé au mortier", "O:Mur de clôture en parpaings", "F:Sable"}))
        << pieces(s).join(QLatin1Char('|')).toStdString();
    s.checkInvariants();

    corps->setDesignationWidth(11);
    RecoupeDesignations(*corps);
    EXPECT_GT(s.count(), 7);
    for (int i = 1; i <= s.count(); ++i) {
        // Sections are left out of the check because their text is not cut to the column.
        if (s.line(i).Type != kSection) {
            EXPECT_LE(s.line(i).Libelle.trimmed().size(), 10) << i;
        }
    }
    s.checkInvariants();

    const std::vector<LigneDocument> after = storedLines(s);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Two successive recuts must leave the stored text identical, including the hard break in
        // the article; NumBuf shows that each text is still on the same line.
        EXPECT_EQ(after[i].Libelle, before[i].Libelle) << i;
        EXPECT_EQ(after[i].NumBuf, before[i].NumBuf) << i;
    }
    // A change of column width is a matter of display, so it must not make the document look
    // edited.
    EXPECT_FALSE(corps->modified());
}

TEST(DesignationEditCellSearchTest, EachColumnOpensItsOwnSearch)
{
    LigneDocument fourniture;
    fourniture.Type = u'F';
    // The apostrophe and the trailing blank are there for the filter check at the end of the test.
    fourniture.CodeElem = QStringLiteral("A'B ");
    LigneDocument mo = fourniture;
    mo.Type = u'M';
    struct Case {
        const char* name;
        // A reference, so the two lines above must outlive the table.
        const LigneDocument& ligne;
        int colonne;
        bool shift;
        // The three flags are, in order, read-only, works first and account link; an empty
        // initialiser leaves them false.
        CellSearchContext contexte;
        CellSearchKind kind;
        const char* liste;
    };
    // Shift swaps the article and work lists, and "works first" swaps them back, so the two
    // together give articles. In column 20 the line type decides: a supply opens purchase prices,
    // labour opens suppliers. Read-only is tried on the designation column, which would otherwise
    // open its editor, to show that the refusal wins.
    const Case cases[] = {
        {"F4 in the reference", fourniture, 1, false, {}, CellSearchKind::ArticleList, "ELEMARTDF"},
        {"Shift+F4 in the reference", fourniture, 1, true, {}, CellSearchKind::WorkList, "ELEMOUVDF"},
        {"works first", fourniture, 1, false, {false, true, false}, CellSearchKind::WorkList, "ELEMOUVDF"},
        {"works first, Shift", fourniture, 1, true, {false, true, false}, CellSearchKind::ArticleList, "ELEMARTDF"},
        {"supplier of a supply", fourniture, 20, false, {}, CellSearchKind::PurchasePrices, "ELEMPA"},
        {"subcontractor of labour", mo, 20, false, {}, CellSearchKind::Suppliers, "FOURNI"},
        {"supplier record", mo, 20, true, {}, CellSearchKind::SupplierRecord, ""},
        {"account with a link", mo, 21, false, {false, false, true}, CellSearchKind::AccountChooser, ""},
        {"account without a link", mo, 21, false, {}, CellSearchKind::None, ""},
        {"designation", mo, 3, false, {}, CellSearchKind::DesignationEditor, ""},
        {"quantity", mo, 14, false, {}, CellSearchKind::None, ""},
        {"read-only", mo, 3, false, {true, false, false}, CellSearchKind::Refused, ""},
    };
    for (const Case& c : cases) {
        const CellSearchRequest r = cellSearch(c.ligne, c.colonne, c.shift, c.contexte);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.typeListe, QString::fromUtf8(c.liste)) << c.name;
    }
    const CellSearchRequest prix = cellSearch(fourniture, 20, false, {});
    // The code loses its trailing blank and sits between double quotes, which lets the apostrophe
    // through unchanged.
    EXPECT_EQ(prix.filtre, QStringLiteral("ElementPrixAchat.CodeElem = \"A'B\""));
    EXPECT_EQ(prix.mode, QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1;2,&Tous,F3,114,0:2002"));
}

} // namespace
