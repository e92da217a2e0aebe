/*
 * Covers opening a stored document as an editable body. The tests put rows in the database with
 * add() and addLines(), call open() with a document kind and a code, then read the store, the
 * header values and the settings. One stored row can become several display lines, so they follow
 * both how a text is cut and which ids the extra lines receive. The later ones go on to the
 * display modes and to the settings that opening a document writes.
 */
#include "BodyFixture.h"

#include "company/vat/ListeTva.h"
#include "core/settings/Parametres.h"

using namespace body;

namespace {

class LoadTest : public BodyFixture {};

TEST_F(LoadTest, CutsStoredLinesIntoDisplayLinesAndKeepsLineZeroApart)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"Taux1", 20.0}, {"Taux2", 5.5}, {"Actua", 10.0},
                                  {"TotalTTC", 120.0}, {"DossierEuro", false}});
    add(QStringLiteral("DevisPoste"), {{"Code", "D1"}, {"NumLig", 1}, {"ChoixPC", false}, {"Montant", 10.0},
                                       {"Libelle", "Remise"}});
    LigneDocument zero = line(kSection, 0, QStringLiteral("<Hors Tranche>"));
    zero.Qte = 1;
    // A figure that must not survive loading: the section is the first ordinary line, nothing
    // stands before it, and the reworked value is 0.
    zero.Prix.Pv = 999;
    zero.FormuleMetre = QStringLiteral("L=2*3");
    zero.ResultatMetre = QStringLiteral("6");
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {zero}, 0);
    LigneDocument tranche = line(kSection, 1, QStringLiteral("Gros oeuvre"));
    tranche.IdTranche = QStringLiteral("01");
    tranche.CodeElem = QStringLiteral("1");
    // Cut after a space into pieces of 20, 20 and 4 characters, so this row fills three display
    // lines.
    LigneDocument ouvrage = line(kWork, 2, QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii"), 1);
    ouvrage.IdTranche = QStringLiteral("01");
    ouvrage.Drapeaux.Variante = true;
    LigneDocument fourniture = line(u'F', 3, QStringLiteral("Ligne un\r\nLigne deux"), 1);
    fourniture.IdTranche = QStringLiteral("01");
    LigneDocument sousTotal = line(kSubtotal, 4, QStringLiteral("Sous-total"));
    sousTotal.IdTranche = QStringLiteral("01");
    sousTotal.IdSsTotal = QStringLiteral("02");
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {tranche, ouvrage, fourniture, sousTotal, line(u' ', 5)});
    // A row of another document in the same table, which opening D1 has to leave out.
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D2"), {line(u'F', 1, QStringLiteral("autre devis"))});

    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    const LineStore& s = corps->store();

    // Five stored rows give eight lines: three for the work, two for the supply and one for each
    // of the others. Text under the work has its own type, distinct from the E under the supply.
    EXPECT_EQ(types(s), QStringLiteral("TO\u00D6\u00D6FES "));
    EXPECT_EQ(s.line(2).Libelle, QStringLiteral("aaaa bbbb cccc dddd "));
    EXPECT_EQ(s.line(3).Libelle, QStringLiteral("eeee ffff gggg hhhh "));
    EXPECT_EQ(s.line(4).Libelle, QStringLiteral("iiii"));
    for (int i : {3, 4}) {
        EXPECT_EQ(s.line(i).IdTranche, QStringLiteral("01"));
        EXPECT_EQ(s.line(i).NivOuv, 1);
        EXPECT_TRUE(s.line(i).Drapeaux.Variante) << "the head's flags go with its text";
    }
    EXPECT_EQ(s.line(5).Libelle, QStringLiteral("Ligne un"));
    // SautLigne marks a piece that ended at a stored line break. The work's pieces were cut for
    // width, and the supply's last piece has no break after it.
    EXPECT_TRUE(s.line(5).Drapeaux.SautLigne);
    EXPECT_EQ(s.line(6).Libelle, QStringLiteral("Ligne deux"));
    EXPECT_FALSE(s.line(6).Drapeaux.SautLigne);

    EXPECT_EQ(sectionsOf(s), QStringLiteral("1,7|00 01 02 "));
    // Entry 0 is group 00, so entry 1 is the section, and its designation comes from the stored
    // CodeElem.
    EXPECT_EQ(s.sections()[1].designation, QStringLiteral("1"));
    QList<qint32> ids;
    for (int i = 1; i <= s.count(); ++i)
        ids << s.line(i).NumBuf;
    EXPECT_EQ(ids, (QList<qint32>{1, 2, 6, 7, 3, 8, 4, 5})) << "continuation lines take ids above the stored ones";
    // The highest stored id is 5, so the three extra pieces take 6, 7 and 8 in reading order.
    EXPECT_EQ(s.lastId(), 8);

    EXPECT_EQ(corps->surveyFormula(), QStringLiteral("L=2*3"));
    EXPECT_EQ(corps->surveyResult(), QStringLiteral("6"));
    EXPECT_EQ(s.outOfSection().Prix.Pv, 0) << "line 0's figures are worked out again";
    EXPECT_EQ(s.outOfSection().Libelle, QStringLiteral("<Hors Tranche>"));

    // Actua is a percentage turned into a factor: 1 + 10 / 100 = 1.1.
    EXPECT_DOUBLE_EQ(corps->actualisation(), 1.1);
    EXPECT_EQ(corps->rates()[1], 20);
    EXPECT_EQ(corps->rates()[2], 5.5);
    EXPECT_TRUE(corps->vatList().startsWith(QStringLiteral("&0 - Aucun;&1 - 20")));
    EXPECT_TRUE(corps->vatList().endsWith(QStringLiteral(" %;#F")));
    ASSERT_EQ(corps->footerLines().size(), 1u);
    EXPECT_EQ(corps->footerLines()[0].Montant, 10);
    // With DossierEuro false the stored amounts are in francs, and the euro ones are divided by
    // 6.55957 and rounded: 10 gives 1.52 and 120 gives 18.29.
    EXPECT_EQ(corps->footerLines()[0].MontantEuro, 1.52);
    EXPECT_EQ(corps->totalTTC(), 120);
    EXPECT_EQ(corps->totalTTCEuro(), 18.29);
    EXPECT_EQ(s.current().NumBuf, 0) << "the store is reset after loading";
}

// A text equal to the previous row's shares its string as the lines are
// read: each line must still get its own row's text, to the byte.
TEST_F(LoadTest, EachLineGetsItsOwnTextsWhenRowsRepeatThem)
{
    // Mixes true repeats with near misses: m2 and M2 differ by case, m2 and m² by one character,
    // and an empty unit sits between two U. A loose comparison, or a text carried over an empty
    // row, would show up here.
    const QStringList unites{QStringLiteral("m2"), QStringLiteral("m2"), QStringLiteral("M2"), QStringLiteral("m²"),
                             QStringLiteral("m²"), QStringLiteral("m³"), QStringLiteral("U"), QString(),
                             QStringLiteral("U"), QStringLiteral("m2")};
    std::vector<LigneDocument> lignes;
    for (int i = 0; i < unites.size(); ++i) {
        // Label and account change at a rhythm of their own, so repeats in one column do not line
        // up with those in another.
        LigneDocument l = line(u'F', i + 1, i % 3 ? QStringLiteral("Enduit") : QStringLiteral("Enduit é"));
        l.Unite = unites[i];
        l.Compte = i < 5 ? QStringLiteral("7061") : QStringLiteral("706");
        lignes.push_back(l);
    }
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), lignes);

    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    QStringList lues, comptes, libelles;
    for (int i = 1; i <= corps->store().count(); ++i) {
        lues << corps->store().line(i).Unite;
        comptes << corps->store().line(i).Compte;
        libelles << corps->store().line(i).Libelle;
    }
    EXPECT_EQ(lues, unites);
    EXPECT_EQ(comptes.join(u','), QStringLiteral("7061,7061,7061,7061,7061,706,706,706,706,706"));
    EXPECT_EQ(libelles.join(u','), QStringLiteral("Enduit é,Enduit,Enduit,Enduit é,Enduit,Enduit,Enduit é,Enduit,Enduit,Enduit é"));
}

TEST_F(LoadTest, AnEmptyDocumentOpensWithOneFreeLine)
{
    // The company list is shared by the whole program. It is put back right after opening, before
    // the first ASSERT, because a failed ASSERT leaves the test at once and later tests would
    // inherit the changed list.
    const QString listeSociete = ListeTva();
    setListeTva(QStringLiteral("&0 - Aucun;&2 - 5,50 %;#F"));
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("NEUF"));
    setListeTva(listeSociete);
    const LineStore& s = corps->store();

    ASSERT_EQ(s.count(), 1);
    EXPECT_EQ(s.line(1).Type, u' ');
    EXPECT_EQ(s.line(1).IdTranche, QStringLiteral("00"));
    EXPECT_EQ(s.line(1).NumBuf, 1);
    EXPECT_EQ(sectionsOf(s), QStringLiteral("|00 "));
    EXPECT_DOUBLE_EQ(corps->actualisation(), 1);
    // The rate is read out of the list text, where 5,50 is written with a decimal comma.
    EXPECT_EQ(corps->rates()[2], 5.5) << "without a header the company's rates apply";
    EXPECT_TRUE(corps->vatList().startsWith(QStringLiteral("&0 - Aucun;&2 - 5")));
}

TEST_F(LoadTest, StoredLinesWithoutAnIdOrSharingOneGetFreshIds)
{
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {line(u'F', 4), line(u'F', 0), line(u'F', 4), line(u'M', 2)});

    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    QList<qint32> ids;
    for (int i = 1; i <= corps->store().count(); ++i)
        ids << corps->store().line(i).NumBuf;
    // The highest stored id is 4, so the 0 and the second 4 become 5 and 6. The first line holding
    // 4 keeps it, and 2 stays as it is.
    EXPECT_EQ(ids, (QList<qint32>{4, 5, 6, 2}));
}

TEST_F(LoadTest, AnInvoiceOfAProgressSeriesNumbersAboveThePreviousInvoice)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}});
    add(QStringLiteral("Facture"), {{"Code", "F2"}, {"FacPrec", "F1"}});
    // Id 50 exists only here, and not on the last row. Numbering has to start from the highest id
    // of the previous invoice: F2 alone would go on with 8, an id its predecessor may use for
    // another line.
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F1"), {line(u'F', 1), line(u'F', 50), line(u'F', 7)});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F2"),
             {line(u'F', 1, QStringLiteral("aaaa bbbb cccc dddd eeee")), line(u'F', 7)});

    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F2"));
    LineStore& s = corps->store();

    EXPECT_EQ(corps->previousInvoice(), QStringLiteral("F1"));
    EXPECT_EQ(s.line(2).NumBuf, 51) << "the text line";
    EXPECT_EQ(s.line(3).NumBuf, 7) << "a stored line keeps its identity";
    EXPECT_EQ(s.line(s.OpereLigne(kInsertAfter, 3)).NumBuf, 52);
}

TEST_F(LoadTest, InvoicesHaveTheProgressColumns)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}});
    // The columns follow the kind given to open(); D1 has no row in this test. Quotes have 22
    // columns, invoices and credit notes 25, the last one at index 24.
    EXPECT_EQ(open(QStringLiteral("DEVCLI"), QStringLiteral("D1"))->columns().size(), 22u);
    const auto facture = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    ASSERT_EQ(facture->columns().size(), 25u);
    EXPECT_EQ(facture->columnCount(), 25);
    EXPECT_EQ(facture->columns()[24].titre, QStringLiteral("% Avt;% Avancement"));
    EXPECT_EQ(open(QStringLiteral("AVOIRCLI"), QStringLiteral("F1"))->columnCount(), 25);
}

TEST_F(LoadTest, WorksFoldAwayInModeThreeAndComeBackUnderTheirWork)
{
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {line(u' ', 1, QStringLiteral("avant")), line(kWork, 2, QStringLiteral("Mur en briques de 20 cm"), 1),
              line(u'F', 3, QStringLiteral("Briques"), 1), line(u'M', 4, QStringLiteral("Pose"), 1),
              line(u'F', 5, QStringLiteral("après"))});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    // The work's label takes two lines, which puts the work at 2, its text at 3, the components at
    // 4 and 5 and the loose supply at 6.
    ASSERT_EQ(types(s), QStringLiteral(" O\u00D6FMF"));

    // Each call moves one mode on. The argument is the line the user stands on, and the result is
    // the line to stand on once the new mode has hidden some.
    corps->nextDisplayMode(1);
    EXPECT_EQ(corps->nextDisplayMode(4), 3) << "a hidden component falls back on the work's text";
    EXPECT_EQ(s.displayMode(), 3);
    // The mode is also written to the station's settings, where a later opening finds it.
    EXPECT_EQ(LitParametre(stationSection(), QStringLiteral("Devis:Mode")), QStringLiteral("3"));
    EXPECT_EQ(s.OpereLigne(kNextVisible, 2), 3) << "the work's text stays in mode 3";
    EXPECT_EQ(s.OpereLigne(kNextVisible, 3), 6);
    EXPECT_EQ(s.current().Libelle, QStringLiteral("après"));
    EXPECT_EQ(s.OpereLigne(kPreviousVisible, 6), 3);
    EXPECT_FALSE(s.isVisible(4));
    EXPECT_FALSE(s.isVisible(5));

    // From mode 3 this goes to 4, and the next call wraps round.
    corps->nextDisplayMode(3);
    EXPECT_EQ(corps->nextDisplayMode(3), 3);
    EXPECT_EQ(s.displayMode(), 1) << "mode 4 wraps to 1";
    EXPECT_EQ(s.OpereLigne(kNextVisible, 3), 4);
    EXPECT_EQ(s.current().Libelle, QStringLiteral("Briques"));
    EXPECT_EQ(s.OpereLigne(kNextVisible, 4), 5);
    EXPECT_EQ(s.line(2).Type, kWork) << "under the same work";
}

TEST_F(LoadTest, MissingSettingsAreWrittenWithTheirDefaults)
{
    const QString poste = stationSection();
    // Three settings exist beforehand with values that opening must use and keep; those still
    // absent are filled in with defaults.
    EcritParametre(poste, QStringLiteral("Devis:Mode"), QStringLiteral("3"));
    EcritParametre(poste, QStringLiteral("Devis:Couleur Tranches"), QStringLiteral("255"));
    EcritParametre(QStringLiteral("Devis/Facture"), QStringLiteral("Quantité défaut"), QStringLiteral("2"));

    const auto devis = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    EXPECT_EQ(devis->store().displayMode(), 3);
    EXPECT_EQ(devis->settings().couleurTranches, 255);
    EXPECT_EQ(devis->settings().quantiteDefaut, 2);
    EXPECT_EQ(LitParametre(poste, QStringLiteral("Devis:Mode")), QStringLiteral("3"));
    // Not set above: this 255 is the default for subtotals, not the value given to the sections.
    EXPECT_EQ(LitParametre(poste, QStringLiteral("Devis:Couleur Sous-totaux")), QStringLiteral("255"));
    EXPECT_EQ(LitParametre(poste, QStringLiteral("Devis:Numérotation")), QStringLiteral("Oui"));
    EXPECT_EQ(LitParametre(poste, QStringLiteral("Devis:Colonnage 0")), kStandardLayout);
    EXPECT_EQ(LitParametre(QStringLiteral("Devis/Facture"), QStringLiteral("Recalcul Prix Vente")),
              QStringLiteral("Oui"));
    // Opening a quote leaves the invoice settings unwritten; Facture:Mode appears once an invoice
    // is opened below.
    EXPECT_TRUE(LitParametre(QStringLiteral("Devis/Facture"), QStringLiteral("Avancement Composantes")).isEmpty());
    EXPECT_TRUE(LitParametre(poste, QStringLiteral("Facture:Mode")).isEmpty());

    // A single O counts as yes, although the defaults are written as Oui.
    EcritParametre(QStringLiteral("Devis/Facture"), QStringLiteral("Avancement Composantes"), QStringLiteral("O"));
    const auto facture = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    EXPECT_TRUE(facture->settings().avancementComposantes);
    // Each kind has its own mode key, so the 3 stored for quotes does not reach the invoice.
    EXPECT_EQ(facture->store().displayMode(), 1);
    EXPECT_EQ(LitParametre(poste, QStringLiteral("Facture:Mode")), QStringLiteral("1"));
}

} // namespace
