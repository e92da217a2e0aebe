/*
 * Stores documents in a database supplied by CompanyFixture, runs the document engine on them and
 * reads the rows back to check what was written. The first group of tests writes single lines and
 * compares the ways of loading them. The second stores a header, lines, footer entries and payment
 * terms, calls CalculeTotauxDocument, then checks the header, footer, customer and due dates.
 * Those rows must be in place before the call, which finds the document by its type and code. Many
 * expected amounts come from referenceEstimate, so changing a figure there shifts the results of
 * several tests.
 */
#include "AmountTolerance.h"
#include "CompanyFixture.h"

#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/MajCumulsTiers.h"
#include "platform/dao/WriteFault.h"
#include "support/MessageRecorder.h"
#include "documents/engine/LineRow.h"
#include "documents/engine/StoredDocument.h"
#include "documents/engine/Totaux.h"
#include "parties/customers/MontantsClient.h"
#include "platform/dao/TableDef.h"

namespace {

using docenginetest::cent;

// A line with nearly every field set to something other than its default, so a column that is
// skipped on writing or reading shows up in a comparison. The prices differ from one another,
// which also reveals two columns swapped.
LigneDocument fullLine()
{
    LigneDocument l = ligne(QLatin1Char('F'), 2.5, 1, 2, 3, 4, 2, 1);
    l.NumBuf = 17;
    l.IdTranche = QStringLiteral("0A");
    l.IdSsTotal = QStringLiteral("01");
    l.NivTr = 2;
    // The trailing spaces here, in Unite and in Libelle are deliberate: the reading tests expect
    // them to be gone once the line has been stored and loaded.
    l.Numerotation = QStringLiteral("1.2   ");
    l.CodeElem = QStringLiteral("PARPAING20");
    // Filled by position, so reordering the flags in the structure would change what this line
    // means. SautPage is the one left false; Marque is set although a stored line does not bring
    // it back.
    l.Drapeaux = {true, true, false, true, true};
    l.Prix.FgF = 10;
    l.Prix.FgMO = 11;
    l.Prix.FgMat = 12;
    l.Prix.Fg = 13;
    l.Prix.Ben = 14;
    l.Prix.coef = 1.5;
    l.Prix.PvEuro = 0.46;
    l.Prix.PvNetEuro = 0.61;
    l.Temps = 0.25;
    l.Compte = QStringLiteral("70400000");
    l.Unite = QStringLiteral("m2 ");
    l.FourSsTrait = QStringLiteral("SOUS01");
    l.QteOrig = 3;
    l.PvOrig = 2.9;
    l.Avt = 40;
    l.Libelle = QStringLiteral("Parpaing creux de 20   ");
    l.Info = QStringLiteral("Voir plan");
    l.FormuleMetre = QStringLiteral("2*1,25");
    l.ResultatMetre = QStringLiteral("2,50");
    return l;
}

} // namespace

class StoredDocumentsLinesTest : public CompanyFixture {};

// Takes one line through the table and back. Texts come back without their trailing spaces,
// numbers and the other flags unchanged, and Marque false although it was written from a line
// where it was true.
TEST_F(StoredDocumentsLinesTest, LineReadsBackAsWrittenTextsTrimmedMarkLost)
{
    const LigneDocument ecrite = fullLine();
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {ecrite});
    auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
    LigneDocument lue;
    ChargeLigneDocument(*rs, lue);
    EXPECT_EQ(lue.NumBuf, 17);
    EXPECT_EQ(lue.IdTranche, QStringLiteral("0A"));
    EXPECT_EQ(lue.Type, QLatin1Char('F'));
    EXPECT_EQ(lue.NivTr, 2);
    EXPECT_EQ(lue.NivOuv, 1);
    EXPECT_EQ(lue.Numerotation, QStringLiteral("1.2"));
    EXPECT_EQ(lue.Unite, QStringLiteral("m2"));
    EXPECT_EQ(lue.Libelle, QStringLiteral("Parpaing creux de 20"));
    EXPECT_TRUE(lue.Drapeaux.NonEdit && lue.Drapeaux.SautLigne && lue.Drapeaux.Variante);
    EXPECT_FALSE(lue.Drapeaux.SautPage);
    // Marque was true in the line written, so false here shows that it is not carried by the
    // table. This is also why fieldsOf leaves it out.
    EXPECT_FALSE(lue.Drapeaux.Marque);
    EXPECT_DOUBLE_EQ(lue.Qte, 2.5);
    EXPECT_DOUBLE_EQ(lue.Prix.coef, 1.5);
    EXPECT_DOUBLE_EQ(lue.Prix.PvNetEuro, 0.61);
    EXPECT_EQ(lue.Tva, 2);
    EXPECT_EQ(lue.FourSsTrait, QStringLiteral("SOUS01"));
    EXPECT_DOUBLE_EQ(lue.Avt, 40);
    EXPECT_DOUBLE_EQ(lue.PvOrig, 2.9);
    EXPECT_EQ(lue.ResultatMetre, QStringLiteral("2,50"));
}

// A free line has a single space as its type, which the trimming of texts would reduce to nothing.
// The loader has to give the space back, since the type decides how a line is treated.
TEST_F(StoredDocumentsLinesTest, FreeLineTypeSurvivesTheTrim)
{
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {ligne(QLatin1Char(' '), 1, 0, 0, 5, 5, 1)});
    auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
    LigneDocument lue;
    // Starts from another type so that the expected space can only come from the load, not from a
    // value the line already had.
    lue.Type = QLatin1Char('T');
    ChargeLigneDocument(*rs, lue);
    EXPECT_EQ(lue.Type, QLatin1Char(' '));
}

// The table has only a few of the line's columns. Writing must pass over the fields that have no
// column, and loading must leave the matching members as they were instead of resetting them or
// failing.
TEST_F(StoredDocumentsLinesTest, OlderTableWithoutProgressColumnsLeavesThoseFields)
{
    db->Execute(QStringLiteral("CREATE TABLE VieilleLigne (Code TEXT(8), NumLig LONG, Type TEXT(1), Qte DOUBLE, "
                               "Libelle MEMO)"));
    auto rs = db->OpenRecordset(QStringLiteral("VieilleLigne"), dao::dbOpenTable);
    rs->AddNew();
    // The document code and line number are set by hand because they place the row in its
    // document; EcritLigneDocument is given only the line's own content.
    rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("D1"));
    rs->Fields(QStringLiteral("NumLig")).SetValue(0);
    EcritLigneDocument(*rs, fullLine());
    rs->Update();
    // The load reads the current row, and in DAO an added row does not become the current one
    // after Update, so the recordset has to be moved onto it.
    rs->MoveFirst();

    LigneDocument cible;
    // These three values differ from those of fullLine (40, 3 and 2.9), so finding them unchanged
    // after the load proves that nothing was assigned to them.
    cible.Avt = 12;
    cible.QteOrig = 7;
    cible.PvOrig = 8;
    ChargeLigneDocument(*rs, cible);
    EXPECT_DOUBLE_EQ(cible.Qte, 2.5);
    EXPECT_EQ(cible.Libelle, QStringLiteral("Parpaing creux de 20"));
    EXPECT_DOUBLE_EQ(cible.Avt, 12);
    EXPECT_DOUBLE_EQ(cible.QteOrig, 7);
    EXPECT_DOUBLE_EQ(cible.PvOrig, 8);

    // The totals reading normally asks for many columns this table lacks, such as Deb or NivTr. It
    // must still return the line with the quantity it could find.
    const auto pourTotaux = readDocumentLines(*db, QStringLiteral("VieilleLigne"), QStringLiteral("D1"), LinesRead::Totals);
    ASSERT_EQ(pourTotaux.size(), 1u);
    EXPECT_DOUBLE_EQ(pourTotaux[0].Qte, 2.5);
}

// Every stored field of a line, as text, to compare two readings whole.
QStringList fieldsOf(const LigneDocument& l)
{
    // Seventeen significant digits are enough to tell any two doubles apart, so equal texts mean
    // equal values and no small difference is hidden by rounding.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    // A field added to the stored line must be added here too, otherwise the comparison of the two
    // readings would not notice a difference in it.
    return {QString::number(l.NumBuf), l.IdTranche, l.IdSsTotal, QString(l.Type), QString::number(l.NivTr),
            QString::number(l.NivOuv), l.Numerotation, l.CodeElem, n(l.Prix.Deb), n(l.Prix.FgF), n(l.Prix.FgMO),
            n(l.Prix.FgMat), n(l.Prix.Fg), n(l.Prix.Pr), n(l.Prix.Ben), n(l.Prix.coef), n(l.Prix.Pv), n(l.Prix.PvEuro),
            n(l.Prix.PvNet), n(l.Prix.PvNetEuro), n(l.Qte), l.Unite, l.Compte, l.Info, l.FourSsTrait,
            QString::number(l.Tva), n(l.Temps), l.FormuleMetre, l.ResultatMetre, QString::number(l.Drapeaux.NonEdit),
            QString::number(l.Drapeaux.SautLigne), QString::number(l.Drapeaux.SautPage),
            QString::number(l.Drapeaux.Variante), n(l.Avt), n(l.QteOrig), n(l.PvOrig)};
}

// The document's lines come from a forward read straight into each line;
// a recordset read row by row is the general way, and both must agree on
// every field, Null and odd values included, all columns or the totals' only.
TEST_F(StoredDocumentsLinesTest, DocumentLinesEqualTheLinesReadRowByRow)
{
    // The four lines cover the edges: accented text with trailing spaces and zero amounts, a level
    // of 255 (the largest a quint8 holds), a large negative price, and a last line whose columns
    // are set to Null below.
    LigneDocument libre = ligne(QLatin1Char(' '), 0, 0, 0, 0, 0, 0);
    libre.Libelle = QStringLiteral("Ligne libre accentuée é  ");
    LigneDocument pleine = fullLine();
    pleine.NivOuv = 255;
    pleine.Prix.Pv = -1234567.891;
    // The apostrophe in the code checks that readDocumentLines quotes it properly in its query;
    // unescaped, it would end the SQL text too early.
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D'1"), {fullLine(), libre, pleine, ligne(QLatin1Char('O'), 3, 1, 2, 3, 4, 1, 1)});
    // Null columns, of every kind, read as the line's empty values.
    QStringList nulls;
    // The column names are taken from the table itself, so a column added later is set to Null
    // without touching this test. Code and NumLig are left out because they select and order the
    // rows.
    const dao::Fields fields = db->TableDefs()[QStringLiteral("DevisLigne")].Fields();
    for (int f = 0; f < fields.Count(); ++f)
        if (const QString name = fields[f].Name(); name != QLatin1String("Code") && name != QLatin1String("NumLig"))
            nulls << name + QStringLiteral(" = Null");
    // Lines are numbered from 0, so 3 is the fourth and last one. The update has no condition on
    // the code, and runs while this document is the only one in the table.
    db->Execute(QStringLiteral("UPDATE DevisLigne SET %1 WHERE NumLig = 3").arg(nulls.join(QStringLiteral(", "))));
    // A second document in the same table: if the reading forgot to filter on the code, the count
    // of 4 checked below would become 5.
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("AUTRE"), {fullLine()});

    // Each way of reading is paired with the columns it is meant to load. The recordset below
    // selects just those, so a field outside the list keeps its default on both sides. A column
    // added to one of these readings must be added to its list, or the comparison fails.
    const std::pair<LinesRead, const char*> reads[] = {
        {LinesRead::Whole, "*"},
        {LinesRead::Totals, "Type, NivTr, NivOuv, Qte, Deb, Pr, Pv, PvEuro, PvNet, PvNetEuro, Temps, Tva, FourSsTrait, "
                            "Variante"},
        {LinesRead::Prices, "Type, NivTr, NivOuv, Qte, Deb, Pr, Pv, PvEuro, PvNet, PvNetEuro, Temps, Tva, FourSsTrait, "
                            "Variante, IdSsTotal, CodeElem, Compte, FgF, FgMO, FgMat, Fg, Ben, coef"},
    };
    for (const auto& [read, columns] : reads) {
        SCOPED_TRACE(columns);
        const auto lues = readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("D'1"), read);
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT %1 FROM DevisLigne WHERE Code = 'D''1' ORDER BY NumLig").arg(QLatin1String(columns)),
            dao::dbOpenSnapshot);
        std::size_t i = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++i) {
            // Stops the test before indexing past the end if the forward read returned fewer lines
            // than the recordset.
            ASSERT_LT(i, lues.size());
            // A new line for each row, because the loader leaves a member alone when its column is
            // absent: a reused one would carry values over from the row before.
            LigneDocument attendue;
            ChargeLigneDocument(*rs, attendue);
            EXPECT_EQ(fieldsOf(lues[i]), fieldsOf(attendue)) << "line " << i;
        }
        // Catches the opposite case, extra lines from the forward read, while the fixed count
        // after it catches both readings coming back equally short.
        EXPECT_EQ(i, lues.size());
        EXPECT_EQ(lues.size(), 4u);
    }
    EXPECT_TRUE(readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("AUCUN")).empty());
}

// Builds whole documents and gives short access to the stored results. devis and client read their
// table without a condition, so they suit tests holding one estimate and one customer; facture
// takes a code because several invoices can coexist.
class StoredDocumentsTotalsTest : public CompanyFixture {
protected:
    void estimateWithFooter(const QString& code)
    {
        addHeader(QStringLiteral("Devis"), code, {{QStringLiteral("Date"), date(2025, 1, 15)}});
        addLines(QStringLiteral("DevisLigne"), code, referenceEstimate());
        // The flag tells a percentage from an amount: the first entry is 10 % off, the second
        // 20.00 off and the third 50.00 added. On 351.00 that gives 351 - 35.10 - 20 + 50 =
        // 345.90.
        addFooter(QStringLiteral("DevisPoste"), code, 1, true, -10, QStringLiteral("Remise 10 %"));
        addFooter(QStringLiteral("DevisPoste"), code, 2, false, -20, QStringLiteral("Remise"));
        addFooter(QStringLiteral("DevisPoste"), code, 3, false, 50, QStringLiteral("Déplacement"));
    }
    // Stores the reference estimate as an invoice for DUPONT, with its footer and the two lines of
    // terms 3070. Entries in extra replace the defaults of the same name or add new ones, so a
    // test can cancel the deposit and the retention by passing zeros. The customer must be added
    // separately.
    void invoice(const QString& code, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("Date"), date(2025, 1, 15)},
                      {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
                      {QStringLiteral("ModReg"), QStringLiteral("3070")},
                      {QStringLiteral("Acompte"), 100.0},
                      {QStringLiteral("RG"), 5.0},
                      {QStringLiteral("DateRG"), date(2026, 1, 15)}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        addHeader(QStringLiteral("Facture"), code, v);
        addLines(QStringLiteral("FactureLigne"), code, referenceEstimate());
        addFooter(QStringLiteral("FacturePoste"), code, 1, true, -10, QStringLiteral("Remise 10 %"));
        addFooter(QStringLiteral("FacturePoste"), code, 2, false, -20, QStringLiteral("Remise"));
        addFooter(QStringLiteral("FacturePoste"), code, 3, false, 50, QStringLiteral("Déplacement"));
        addTermsLine(QStringLiteral("3070"), 1, 30, QStringLiteral("C"), 0, 0, QStringLiteral("C"), false);
        addTermsLine(QStringLiteral("3070"), 2, 70, QStringLiteral("F"), 30, 0, QStringLiteral("L"), true);
    }
    double devis(const QString& field) { return amount(QStringLiteral("SELECT * FROM Devis"), field); }
    double facture(const QString& code, const QString& field)
    {
        return amount(QStringLiteral("SELECT * FROM Facture WHERE Code = '%1'").arg(code), field);
    }
    double client(const QString& field) { return amount(QStringLiteral("SELECT * FROM Client"), field); }
    int echeances(const QString& type, const QString& code)
    {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT * FROM FinancEcheancier WHERE TypeDoc = '%1' AND NumeroDoc = '%2'").arg(type, code),
            dao::dbOpenSnapshot);
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext())
            ++n;
        return n;
    }
    // Finds a due date by document number and line alone, without the document type, so an invoice
    // and a credit note in the same test need different codes.
    QVariant echeance(const QString& code, int ligne, const QString& field)
    {
        return value(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = '%1' AND NLigne = %2")
                         .arg(code)
                         .arg(ligne),
                     field);
    }
};

TEST_F(StoredDocumentsTotalsTest, UnknownDocumentWritesNothing)
{
    EXPECT_FALSE(CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), QStringLiteral("NONE"), 1));
}

// Checks each stored figure against the reference estimate. The section counts through its own
// figures and its content is not added again: net 2 x 15 + 321 = 351, gross 30 + 331 = 361, Deb 20
// + 220 = 240 and Pr 24 + 264.50 = 288.50.
TEST_F(StoredDocumentsTotalsTest, EstimateHeaderAndFooterCarryTheHandCheckedFigures)
{
    estimateWithFooter(QStringLiteral("D0001"));
    const auto totaux = CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), 1.05);
    ASSERT_TRUE(totaux);

    // The free line before the section is in TotalHT as the footer shows it.
    EXPECT_NEAR(devis(QStringLiteral("TotalHT")), 351, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalHT")), totaux->TotalHT, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalPv")), 361, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalDeb")), 240, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalPR")), 288.5, cent);
    // The split by VAT code comes from the detail under the section. Code 1: 30 + 3 x (2 x 8 + 1.5
    // x 30) = 213. Code 2: 3 x 16 for the sub-work + 10 x 9 = 138. Together they must give
    // TotalHT.
    EXPECT_NEAR(devis(QStringLiteral("HT1")), 213, cent);
    EXPECT_NEAR(devis(QStringLiteral("HT2")), 138, cent);
    // The discounts are shared between the codes in proportion to their amounts, while the 50.00
    // charge goes wholly to code 1. Code 1: 213 x 0.9 - 20 x 213 / 351 + 50 = 229.56. Code 2: 138
    // x 0.9 - 20 x 138 / 351 = 116.34.
    EXPECT_NEAR(devis(QStringLiteral("HTNet1")), 229.56, cent);
    EXPECT_NEAR(devis(QStringLiteral("HTNet2")), 116.34, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalHTNet")), 345.90, cent);
    // 229.56 at 20 % gives 45.91 and 116.34 at 5.5 % gives 6.40. Their sum, 52.31, added to 345.90
    // makes the total of 398.21.
    EXPECT_NEAR(devis(QStringLiteral("TVA1")), 45.91, cent);
    EXPECT_NEAR(devis(QStringLiteral("TVA2")), 6.40, cent);
    EXPECT_NEAR(devis(QStringLiteral("TVA0")), 0, cent);
    EXPECT_NEAR(devis(QStringLiteral("TvaReelle")), 52.31, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalTVA")), 52.31, cent);
    EXPECT_NEAR(devis(QStringLiteral("TotalTTC")), 398.21, cent);
    EXPECT_NEAR(devis(QStringLiteral("NetAPayer")), 398.21, cent);
    // The option line is kept out of the totals and reported apart with its VAT: 100 x 1.20 = 120,
    // without the footer discounts.
    EXPECT_NEAR(devis(QStringLiteral("Variante")), 120, cent);
    // A line's time is already for its whole quantity and is multiplied only by the works that
    // contain it: 3 x (1 + 0.5) = 4.5. The 1.5 of the labour line and the 4 of the equipment line
    // play no part.
    EXPECT_NEAR(devis(QStringLiteral("Temps")), 4.5, cent);
    // The factor 1.05 is stored as a percentage, (1.05 - 1) x 100 = 5. It does not alter the
    // amounts: the test that passes 1 expects the same 398.21.
    EXPECT_NEAR(devis(QStringLiteral("Actua")), 5, 1e-9);

    const QString postes = QStringLiteral("SELECT * FROM DevisPoste WHERE NumLig = %1");
    EXPECT_NEAR(amount(postes.arg(1), QStringLiteral("Montant")), -35.10, cent);
    // A footer entry given as an amount gets its percentage worked out on TotalHT before any
    // discount: -20 / 351 = -5.698 % and 50 / 351 = 14.245 %. The entry given as a percentage gets
    // its amount instead.
    EXPECT_NEAR(amount(postes.arg(2), QStringLiteral("PourCent")), -5.698, 1e-6);
    EXPECT_NEAR(amount(postes.arg(3), QStringLiteral("PourCent")), 14.245, 1e-6);
    EXPECT_NEAR(amount(postes.arg(3), QStringLiteral("Montant")), 50, cent);
}

// A batch tool that has just written the lines gives them in memory: the
// header and footer it writes must be those a read of the stored lines gives.
TEST_F(StoredDocumentsTotalsTest, LinesGivenInMemoryWriteWhatTheStoredLinesWould)
{
    estimateWithFooter(QStringLiteral("D0001"));
    const QString header = QStringLiteral("SELECT * FROM Devis");
    const QStringList fields{QStringLiteral("TotalHT"), QStringLiteral("TotalHTNet"), QStringLiteral("TotalTVA"),
                             QStringLiteral("TotalTTC"), QStringLiteral("Variante"), QStringLiteral("Temps"),
                             QStringLiteral("HTNet1"), QStringLiteral("TVA2")};
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), 1.05));
    QList<double> lus;
    for (const QString& f : fields)
        lus << amount(header, f);
    // Clears what the first call stored, so the second comparison can succeed only if the call
    // given the lines writes the header itself.
    db->Execute(QStringLiteral("UPDATE Devis SET TotalHT = 0, TotalHTNet = 0, TotalTVA = 0, TotalTTC = 0, "
                               "Variante = 0, Temps = 0, HTNet1 = 0, TVA2 = 0"));
    const auto lignes = readDocumentLines(*db, QStringLiteral("DevisLigne"), QStringLiteral("D0001"), LinesRead::Prices);
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), 1.05, lignes));
    for (qsizetype i = 0; i < fields.size(); ++i)
        EXPECT_DOUBLE_EQ(amount(header, fields[i]), lus[i]) << fields[i].toStdString();
    // Guards against a comparison of zeros with zeros: the figures kept from the first call must
    // be the real ones.
    EXPECT_NEAR(lus[3], 398.21, cent);
}

// With the flag set the totals are returned to the caller but the stored ones stay at zero. The
// time is the exception, written here because the header held none.
TEST_F(StoredDocumentsTotalsTest, KeepFlagComputesWithoutWriting)
{
    estimateWithFooter(QStringLiteral("D0001"));
    const auto totaux = CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), 1, true);
    ASSERT_TRUE(totaux);
    EXPECT_NEAR(totaux->TotalTTC, 398.21, cent);
    EXPECT_EQ(devis(QStringLiteral("TotalTTC")), 0);
    EXPECT_NEAR(devis(QStringLiteral("Temps")), 4.5, cent); // only a zero time is filled in
}

// The forced total is 0.03 above the computed 398.21. The difference goes into the VAT, 398.24 -
// 345.90 = 52.34, while TvaReelle keeps the computed 52.31. The net before VAT is not touched.
TEST_F(StoredDocumentsTotalsTest, InvoiceWithDepositRetentionAndForcedTotal)
{
    addCustomer(QStringLiteral("DUPONT"), false, 1000, 500);
    invoice(QStringLiteral("F0001"));
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1, std::nullopt, true,
                                      398.24));
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TotalTTC")), 398.24, cent);
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TotalTVA")), 52.34, cent);
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TvaReelle")), 52.31, cent);
    // Only the sum of the two codes is checked, so the test does not settle which of them takes
    // the 0.03.
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TVA1")) + facture(QStringLiteral("F0001"), QStringLiteral("TVA2")),
                52.34, cent);
    // The deposit of 100.00 lowers the net to pay, but not the customer's figures: turnover and
    // balance both rise by the full 398.24.
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("NetAPayer")), 298.24, cent);
    EXPECT_NEAR(client(QStringLiteral("CA")), 1398.24, cent);
    EXPECT_NEAR(client(QStringLiteral("Solde")), 898.24, cent);

    // 298.24 less the 19.91 retained, on the 30/70 terms; then the retention.
    ASSERT_EQ(echeances(QStringLiteral("FC"), QStringLiteral("F0001")), 3);
    // The retention is 5 % of the whole 398.24, so 19.91, not of the net to pay. That leaves
    // 278.33 for the terms: 30 % is 83.50 and the second line has the remaining 194.83.
    EXPECT_NEAR(echeance(QStringLiteral("F0001"), 1, QStringLiteral("MontantEcheance")).toDouble(), 83.50, cent);
    EXPECT_EQ(echeance(QStringLiteral("F0001"), 1, QStringLiteral("DateEcheance")).toDate(), QDate(2025, 1, 15));
    EXPECT_NEAR(echeance(QStringLiteral("F0001"), 2, QStringLiteral("MontantEcheance")).toDouble(), 194.83, cent);
    // Thirty days after 15 January is 14 February, and this line of the terms then runs to the end
    // of that month.
    EXPECT_EQ(echeance(QStringLiteral("F0001"), 2, QStringLiteral("DateEcheance")).toDate(), QDate(2025, 2, 28));
    EXPECT_EQ(echeance(QStringLiteral("F0001"), 2, QStringLiteral("ModeDeReglement")).toString(), QStringLiteral("L"));
    EXPECT_NEAR(echeance(QStringLiteral("F0001"), 3, QStringLiteral("MontantEcheance")).toDouble(), 19.91, cent);
    EXPECT_TRUE(echeance(QStringLiteral("F0001"), 3, QStringLiteral("FlRG")).toBool());
    EXPECT_EQ(echeance(QStringLiteral("F0001"), 3, QStringLiteral("DateEcheance")).toDate(), QDate(2026, 1, 15));

    // Computing again moves nothing: no drift in the customer's figures.
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TotalTTC")), 398.24, cent);
    EXPECT_NEAR(client(QStringLiteral("CA")), 1398.24, cent);
    EXPECT_EQ(echeances(QStringLiteral("FC"), QStringLiteral("F0001")), 3);
}

TEST_F(StoredDocumentsTotalsTest, PriceChangeKeepsTheDueDatesAndTheirShares)
{
    addCustomer(QStringLiteral("DUPONT"), false, 0, 0);
    invoice(QStringLiteral("F0001"), {{QStringLiteral("Acompte"), 0.0}, {QStringLiteral("RG"), 0.0}});
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
    ASSERT_EQ(echeances(QStringLiteral("FC"), QStringLiteral("F0001")), 2);

    // The option line becomes a firm one: 100.00 more at 20 %, less 10 %.
    db->Execute(QStringLiteral("UPDATE FactureLigne SET Variante = False WHERE NumLig = 8"));
    db->Execute(QStringLiteral("UPDATE FactureLigne SET Pv = 431, PvNet = 421, Deb = 300, Pr = 354.5 WHERE NumLig = 1"));
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
    const double ttc = facture(QStringLiteral("F0001"), QStringLiteral("TotalTTC"));
    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TotalHT")), 451, cent);
    ASSERT_EQ(echeances(QStringLiteral("FC"), QStringLiteral("F0001")), 2);
    EXPECT_NEAR(echeance(QStringLiteral("F0001"), 1, QStringLiteral("PourcentageEcheance")).toDouble(), 30, 1e-6);
    EXPECT_NEAR(echeance(QStringLiteral("F0001"), 1, QStringLiteral("MontantEcheance")).toDouble()
                    + echeance(QStringLiteral("F0001"), 2, QStringLiteral("MontantEcheance")).toDouble(),
                ttc, cent);
    // The customer started at zero, so the turnover equals the new total only if the second save
    // replaced the first amount rather than adding to it.
    EXPECT_NEAR(client(QStringLiteral("CA")), ttc, cent);
}

TEST_F(StoredDocumentsTotalsTest, AWriteFailingAnywhereLeavesTheInvoiceItsCustomerAndItsScheduleAsTheyWere)
{
    addCustomer(QStringLiteral("DUPONT"), false, 0, 0);
    invoice(QStringLiteral("F0001"), {{QStringLiteral("Acompte"), 0.0}, {QStringLiteral("RG"), 0.0}});
    const QStringList tables{QStringLiteral("Facture"), QStringLiteral("FacturePoste"), QStringLiteral("Client"),
                             QStringLiteral("FinancEcheancier")};
    const QString before = content(tables);
    int failing = 1;
    // Makes the first write fail, then the second, and so on, until a save gets through. Each
    // failed attempt must restore the tables, so every round starts from the same content.
    for (;; ++failing) {
        MessageRecorder recorder;
        dao::faults::WriteFault fault(failing, db->Name());
        const bool written = CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1).has_value();
        // Fewer writes seen than the number chosen to fail means the fault did not strike, so this
        // save had to succeed.
        if (fault.writesSeen() < failing) {
            EXPECT_TRUE(written);
            break;   // ran through: no write left to fail
        }
        EXPECT_FALSE(written) << "write " << failing;
        EXPECT_EQ(recorder.shown.size(), 1) << "write " << failing;
        EXPECT_EQ(content(tables), before) << "write " << failing;
    }
    // The counter ends one above the number of writes in a full save, so this requires at least
    // three to have been interrupted. Without it, a fault that saw no write would let the loop
    // pass at once.
    EXPECT_GT(failing, 3);
    EXPECT_EQ(echeances(QStringLiteral("FC"), QStringLiteral("F0001")), 2);
}

// Totals saved beside a schedule left for another amount would have the
// customer owe two different sums.
TEST_F(StoredDocumentsTotalsTest, TermsThatGiveNoDateRefuseTheSaveUntilMendedAndAMatchedScheduleStaysAsItIs)
{
    addCustomer(QStringLiteral("DUPONT"), false, 1000, 500);
    invoice(QStringLiteral("F0001"),
            {{QStringLiteral("ModReg"), QStringLiteral("CASS")}, {QStringLiteral("Acompte"), 0.0}, {QStringLiteral("RG"), 0.0}});
    addTermsLine(QStringLiteral("CASS"), 1, 50, QStringLiteral("N"), 30, 0, QStringLiteral("C"), false);
    // The second line has a type the due date calculation refuses. The first is valid, so the
    // error is met when part of the schedule could already be worked out, and nothing of it may
    // remain.
    addTermsLine(QStringLiteral("CASS"), 2, 50, QStringLiteral("X"), 30, 0, QStringLiteral("C"), false);
    const QStringList tables{QStringLiteral("Facture"), QStringLiteral("FacturePoste"), QStringLiteral("Client"),
                             QStringLiteral("FinancEcheancier")};
    const QString before = content(tables);
    {
        MessageRecorder recorder;
        EXPECT_FALSE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
        EXPECT_EQ(recorder.texts, QStringList{QStringLiteral(
                                      "Les échéances ne peuvent être calculées :\nla ligne 2 du mode de règlement "
                                      "'CASS' est incorrecte.")});
        EXPECT_EQ(content(tables), before);
        // The refusal must also close the transaction it opened; one left pending would enclose
        // whatever is written next.
        EXPECT_EQ(db->TransactionLevel(), 0);
    }

    db->Execute(QStringLiteral("UPDATE FinancModeRegLig SET Typep = 'N' WHERE Code = 'CASS' AND Lig = 2"));
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
    const double net = facture(QStringLiteral("F0001"), QStringLiteral("NetAPayer"));
    ASSERT_GT(net, 0);
    ASSERT_EQ(echeances(QStringLiteral("FC"), QStringLiteral("F0001")), 2);
    EXPECT_NEAR(echeance(QStringLiteral("F0001"), 1, QStringLiteral("MontantEcheance")).toDouble()
                    + echeance(QStringLiteral("F0001"), 2, QStringLiteral("MontantEcheance")).toDouble(),
                net, cent);

    // Once the financial side has matched the schedule it is no longer the
    // document's: the totals are saved and the schedule stays.
    db->Execute(QStringLiteral("UPDATE FinancEcheancier SET Ech_Lien = 7"));
    db->Execute(QStringLiteral("UPDATE FactureLigne SET Pv = 431, PvNet = 421 WHERE NumLig = 1"));
    const QString schedule = content({QStringLiteral("FinancEcheancier")});
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
    EXPECT_GT(facture(QStringLiteral("F0001"), QStringLiteral("NetAPayer")), net);
    EXPECT_EQ(content({QStringLiteral("FinancEcheancier")}), schedule);
}

// A credit note of 100.00 with 20 % VAT takes 120.00 off both figures: 1000 - 120 = 880 and 500 -
// 120 = 380. Its due date holds the amount as a positive number, on the document's own date, and
// the 30/70 terms are not applied.
TEST_F(StoredDocumentsTotalsTest, CreditNoteLowersTheCustomerAndGetsOneDueDate)
{
    addCustomer(QStringLiteral("DUPONT"), false, 1000, 500);
    addHeader(QStringLiteral("Facture"), QStringLiteral("A0001"),
              {{QStringLiteral("Date"), date(2025, 3, 3)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
               {QStringLiteral("Avoir"), true}, {QStringLiteral("ModReg"), QStringLiteral("3070")}});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("A0001"), {ligne(QLatin1Char(' '), 1, 0, 0, 100, 100, 1)});
    addTermsLine(QStringLiteral("3070"), 1, 30, QStringLiteral("C"), 0, 0, QStringLiteral("C"), false);
    addTermsLine(QStringLiteral("3070"), 2, 70, QStringLiteral("F"), 30, 0, QStringLiteral("L"), true);
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("AVOIRCLI"), QStringLiteral("A0001"), 1));
    EXPECT_NEAR(client(QStringLiteral("CA")), 880, cent);
    EXPECT_NEAR(client(QStringLiteral("Solde")), 380, cent);
    ASSERT_EQ(echeances(QStringLiteral("AC"), QStringLiteral("A0001")), 1);
    EXPECT_NEAR(echeance(QStringLiteral("A0001"), 1, QStringLiteral("MontantEcheance")).toDouble(), 120, cent);
    EXPECT_EQ(echeance(QStringLiteral("A0001"), 1, QStringLiteral("DateEcheance")).toDate(), QDate(2025, 3, 3));
}

// The lines of a progress invoice give the work done since the start, 1500, and those figures stay
// in TotalHT and HT1. Only the net takes off the 1000 of the previous invoice: 500, or 600 with
// VAT.
TEST_F(StoredDocumentsTotalsTest, ProgressInvoiceShowsWorkDoneAndChargesTheRest)
{
    addCustomer(QStringLiteral("DUPONT"), false, 0, 0);
    addHeader(QStringLiteral("Facture"), QStringLiteral("P1"),
              {{QStringLiteral("TotalHT"), 1000.0}, {QStringLiteral("HT1"), 1000.0}});
    addHeader(QStringLiteral("Facture"), QStringLiteral("P2"),
              {{QStringLiteral("Date"), date(2025, 6, 30)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
               {QStringLiteral("FacPrec"), QStringLiteral("P1")}});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("P2"), {ligne(QLatin1Char(' '), 1, 0, 0, 1500, 1500, 1)});
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("P2"), 1));
    EXPECT_NEAR(facture(QStringLiteral("P2"), QStringLiteral("TotalHT")), 1500, cent);
    EXPECT_NEAR(facture(QStringLiteral("P2"), QStringLiteral("HT1")), 1500, cent);
    EXPECT_NEAR(facture(QStringLiteral("P2"), QStringLiteral("TotalHTNet")), 500, cent);
    EXPECT_NEAR(facture(QStringLiteral("P2"), QStringLiteral("TotalTTC")), 600, cent);
}

TEST_F(StoredDocumentsTotalsTest, EuroDocumentMovesAFrancCustomerByTheFrancValue)
{
    addCustomer(QStringLiteral("DUPONT"), false, 0, 0);
    LigneDocument l = ligne(QLatin1Char(' '), 1, 0, 0, 655.96, 655.96, 1);
    // The line carries its price in both currencies. With CalculEuro set the total is built on the
    // euro one, 100 x 1.20 = 120, and not on 655.96.
    l.Prix.PvEuro = l.Prix.PvNetEuro = 100;
    addHeader(QStringLiteral("Facture"), QStringLiteral("E1"),
              {{QStringLiteral("Date"), date(2025, 1, 2)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
               {QStringLiteral("CalculEuro"), true}});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("E1"), {l});
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("E1"), 1));
    EXPECT_NEAR(facture(QStringLiteral("E1"), QStringLiteral("TotalTTC")), 120, cent);
    EXPECT_NEAR(client(QStringLiteral("CA")), 787.15, cent); // 120 x 6.55957
}

// A customer kept in euros, a document in francs typed at 100,00 then
// retyped at 200,00: 200 / 6.55957 = 30.4898, so 30,49, where the changes
// converted one by one give 15,24 + 15,24 = 30,48. A credit note of 100,00
// then takes 15,24 off.
TEST_F(StoredDocumentsTotalsTest, ACustomerInAnotherCurrencyFollowsItsDocumentsConvertedWhole)
{
    addCustomer(QStringLiteral("DUPONT"), true, 0, 0);
    const QString c = QStringLiteral("C");
    const QString dupont = QStringLiteral("DUPONT");
    MajCumulsTiers(*db, c, dupont, 0, 100, false, false);
    EXPECT_NEAR(client(QStringLiteral("CA")), 15.24, 1e-9);
    // Passing the old and new amounts lets each be converted whole before the difference is taken:
    // 30.49 - 15.24 = 15.25 is added.
    MajCumulsTiers(*db, c, dupont, 100, 200, false, false);
    EXPECT_NEAR(client(QStringLiteral("CA")), 30.49, 1e-9);
    EXPECT_NEAR(client(QStringLiteral("Solde")), 30.49, 1e-9);
    MajCumulsTiers(*db, c, dupont, 0, 100, false, true);
    EXPECT_NEAR(client(QStringLiteral("CA")), 15.25, 1e-9);
    // Cancelling the document takes off the 30.49 it had brought in, 15.25 - 30.49 = -15.24, which
    // leaves just the credit note.
    MajCumulsTiers(*db, c, dupont, 200, 0, false, false);
    EXPECT_NEAR(client(QStringLiteral("CA")), -15.24, 1e-9);
}

// The turnover each save carries into a franc customer is what its invoices
// give summed again: 398.21 F, 120.00 EUR (787.15 F), and a credit note of
// 100.00 F at 20 % saved at 120.00 then again at 240.00:
// 398.21 + 787.15 - 240.00 = 945.36.
TEST_F(StoredDocumentsTotalsTest, TheTurnoverEachSaveCarriesIsTheCustomersInvoicesSummedAgain)
{
    addCustomer(QStringLiteral("DUPONT"), false, 0, 0);
    invoice(QStringLiteral("F0001"));
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));

    LigneDocument euros = ligne(QLatin1Char(' '), 1, 0, 0, 655.96, 655.96, 1);
    euros.Prix.PvEuro = euros.Prix.PvNetEuro = 100;
    addHeader(QStringLiteral("Facture"), QStringLiteral("E1"),
              {{QStringLiteral("Date"), date(2025, 1, 2)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
               {QStringLiteral("CalculEuro"), true}});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("E1"), {euros});
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("E1"), 1));

    addHeader(QStringLiteral("Facture"), QStringLiteral("A1"),
              {{QStringLiteral("Date"), date(2025, 3, 3)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
               {QStringLiteral("Avoir"), true}});
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("A1"), {ligne(QLatin1Char(' '), 1, 0, 0, 100, 100, 1)});
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("AVOIRCLI"), QStringLiteral("A1"), 1));
    db->Execute(QStringLiteral("UPDATE FactureLigne SET Pv = 200, PvNet = 200 WHERE Code = 'A1'"));
    // The second save must take off only the 120.00 that the first had not. Counting the whole
    // 240.00 again would leave the turnover 120.00 too low.
    ASSERT_TRUE(CalculeTotauxDocument(*db, QStringLiteral("AVOIRCLI"), QStringLiteral("A1"), 1));

    EXPECT_NEAR(facture(QStringLiteral("F0001"), QStringLiteral("TotalTTC")), 398.21, cent);
    EXPECT_NEAR(facture(QStringLiteral("A1"), QStringLiteral("TotalTTC")), 240, cent);
    EXPECT_NEAR(client(QStringLiteral("CA")), 945.36, 1e-9);
    // The sum over the stored invoices has to meet the running figure to the cent, so both must
    // round each converted document in the same way.
    EXPECT_NEAR(ChiffreAffairesClient(*db, {QStringLiteral("DUPONT"), false, 6.55957, 2}), 945.36, 1e-9);
}

TEST_F(StoredDocumentsTotalsTest, FailedSaveLeavesHeaderAndCustomerUntouched)
{
    addCustomer(QStringLiteral("DUPONT"), false, 1000, 500);
    invoice(QStringLiteral("F0001"));
    // Without this table the due dates cannot be written, so the save fails on them. The header
    // and the customer must then keep their earlier values, with no transaction left open.
    db->Execute(QStringLiteral("DROP TABLE FinancEcheancier"));
    EXPECT_FALSE(CalculeTotauxDocument(*db, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1));
    EXPECT_EQ(facture(QStringLiteral("F0001"), QStringLiteral("TotalTTC")), 0);
    EXPECT_EQ(client(QStringLiteral("CA")), 1000);
    EXPECT_EQ(client(QStringLiteral("Solde")), 500);
    EXPECT_EQ(db->TransactionLevel(), 0);
}

// The net of a progress chain adds every invoice of it in the currency of
// the last, a chain begun in francs and carried on in euros included:
// 6 559,57 F are 1 000,00 EUR (x 6,55957). The estimate's remainder, by VAT
// code, stays unknown across two currencies.
TEST_F(StoredDocumentsTotalsTest, AChainNetAddsFrancAndEuroInvoicesInTheLastOnesCurrency)
{
    struct Case {
        bool firstEuro;
        double firstNet;
        double lastNet;
        double serie;
    };
    // 500 EUR + 6 559,57 F = 500 + 1 000; 3 279,79 F + 1 000 EUR = 3 279,79 + 6 559,57.
    for (const Case& c : {Case{false, 6559.57, 500, 1500}, Case{true, 1000, 3279.79, 9839.36}}) {
        // Both cases use the same two codes, so the invoices of the first must go before the
        // second is stored.
        db->Execute(QStringLiteral("DELETE FROM Facture"));
        addHeader(QStringLiteral("Facture"), QStringLiteral("C1"),
                  {{QStringLiteral("CalculEuro"), c.firstEuro}, {QStringLiteral("TotalHTNet"), c.firstNet}});
        addHeader(QStringLiteral("Facture"), QStringLiteral("C2"),
                  {{QStringLiteral("CalculEuro"), !c.firstEuro}, {QStringLiteral("TotalHTNet"), c.lastNet},
                   {QStringLiteral("FacPrec"), QStringLiteral("C1")}});
        // C2 is passed as the invoice that a next one would follow. The result is in its currency
        // and its net already adds C2 to the C1 it refers to.
        const std::optional<PreviousInvoice> previous = readPreviousInvoice(*db, QStringLiteral("Facture"),
                                                                            QStringLiteral("C2"));
        ASSERT_TRUE(previous.has_value());
        EXPECT_EQ(previous->CalculEuro, !c.firstEuro);
        EXPECT_NEAR(previous->HTNetSerie, c.serie, cent) << c.firstEuro;
        // The remainder by VAT code has no value here because the two invoices are in different
        // currencies; a caller must test for it before use.
        EXPECT_FALSE(previous->reste.has_value());
    }
}
