/*
 * Checks that saving a document body leaves the right rows, totals and stock in the database, and
 * that a save that fails or is given up changes none of them. A test stores a document, opens it
 * as a body, edits its LineStore in memory, raises the modified flag and calls EnregistreCorps,
 * then reads the tables back with SQL through the fixture's base. The flag has to be raised before
 * the save, because a body that is not modified gets its totals recomputed but no line written.
 * The last tests call the follow-up notice, the below-cost check and the block recomputation
 * directly, without a save.
 */
#include "BodyFixture.h"

#include "documents/editor/BodySave.h"
#include "documents/editor/JobSiteNotice.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/StockExits.h"
#include "documents/editor/StoredLines.h"
#include "platform/dao/WriteFault.h"
#include "support/FakeWait.h"
#include "support/RecordingPanel.h"

#include <limits>

using namespace body;

namespace {

// F2: the save that leaves for the footer.
BodySaveRequest leaving(bool stockFacture = false)
{
    BodySaveRequest r;
    r.quitter = true;
    // Needed for an invoice to take supplies out of stock, but not sufficient: an estimate, or an
    // invoice whose DevOrig names an estimate, makes no exit even when this is true.
    r.stockFacture = stockFacture;
    return r;
}

// An estimate and an invoice of 12 stored lines: a priced free line before
// the first section, a section holding nine supplies and a free line.
class BodySaveTest : public BodyFixture {
protected:
    // Names the tables wanted on top of those BodyFixture brings itself: Devis, Facture, their
    // line tables and ElementArt are used below without being listed here.
    BodySaveTest()
        : BodyFixture({"Client", "FinancModeReg", "FinancModeRegLig", "FinancEcheancier", "ElementStock",
                       "ElementMvtStock"})
    {
    }

    // Builds a line whose gross and net prices are equal and whose two cost figures are half the
    // price, so expected sums can be worked out by hand: a supply sold at 10 costs 5.
    static LigneDocument priced(QChar type, qint32 id, const QString& libelle, double qte, double pv,
                                const QString& code = {})
    {
        LigneDocument l = line(type, id, libelle);
        l.Qte = qte;
        l.Prix.Deb = l.Prix.Pr = pv / 2;
        l.Prix.Pv = l.Prix.PvNet = pv;
        l.Tva = 1;
        l.CodeElem = code;
        return l;
    }

    // Stores a header and twelve lines whose figures already agree: 2 x 50 = 100 before the
    // section, then 9 x 10 + 5 = 95 inside it, 195 in all. The header starts with TotalHT at 0, so
    // a test that reads 195 there knows the save wrote it.
    void document(const QString& header, const QString& linesTable, const QString& code,
                  const QVariantMap& extra = {})
    {
        QVariantMap h{{"Code", code},          {"Taux1", 20.0},      {"Taux2", 5.5},
                      {"TotalHT", 0.0},        {"DossierEuro", false}, {"CalculEuro", false},
                      {"Date", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}};
        // Runs after the defaults because inserting an existing key replaces its value: a caller
        // can override a default as well as add a field such as CodeClient.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            h.insert(it.key(), it.value());
        add(header, h);
        std::vector<LigneDocument> lignes;
        lignes.push_back(priced(u' ', 1, QStringLiteral("Déplacement"), 2, 50));
        // The 95 must remain the sum of the ten lines below, and its cost of 47.5 the sum 9 x 5 +
        // 2.5. If the supplies change and this does not, loading re-sums the section and raises
        // the modified flag, which breaks the tests that expect an untouched body.
        LigneDocument tranche = priced(kSection, 2, QStringLiteral("Gros oeuvre"), 1, 95);
        tranche.IdTranche = QStringLiteral("01");
        tranche.CodeElem = QStringLiteral("1");
        lignes.push_back(tranche);
        for (int i = 0; i < 9; ++i) {
            LigneDocument f = priced(u'F', 3 + i, QStringLiteral("Fourniture %1").arg(i + 1), 1, 10,
                                     i < 2 ? QStringLiteral("CIMENT") : QString());
            f.IdTranche = QStringLiteral("01");
            lignes.push_back(f);
        }
        // Has the same blank type as the first line, but its IdTranche puts it inside the section,
        // so its 5 counts in the 95 and not in the sum before the section.
        LigneDocument fin = priced(u' ', 12, QStringLiteral("Nettoyage"), 1, 5);
        fin.IdTranche = QStringLiteral("01");
        lignes.push_back(fin);
        addLines(linesTable, code, lignes);
    }

    // Every stored row of a table, in a stable order, as text.
    QStringList rows(const QString& table, const QString& order)
    {
        // Two calls are compared as whole lists, so the order given must settle the place of every
        // row, as "Code, NumLig" does for lines; otherwise equal contents could compare as
        // different.
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (const QVariant& v : rs->Values())
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }

    int rowCount(const QString& sql) { return value(sql).toInt(); }
    double headerTotal(const QString& table, const QString& code)
    {
        // The code goes between the quotes as it is, so this helper is for codes without an
        // apostrophe, such as D1.
        return value(QStringLiteral("SELECT TotalHT FROM %1 WHERE Code = '%2'").arg(table, code)).toDouble();
    }
};

// The modified flag is deliberately left down here. The header total going from 0 to 195 shows
// that the totals are worked out even when the lines are left alone.
TEST_F(BodySaveTest, WithoutChangesNoLineIsWrittenButTheTotalsAreRecomputed)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const QStringList avant = rows(QStringLiteral("DevisLigne"), QStringLiteral("NumLig"));
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    const BodySaveResult r = EnregistreCorps(*corps, leaving());

    EXPECT_TRUE(r.saved);
    // The comparison takes in the whole table, so a row added, dropped or renumbered would show as
    // well as a changed figure.
    EXPECT_EQ(rows(QStringLiteral("DevisLigne"), QStringLiteral("NumLig")), avant);
    ASSERT_TRUE(r.totaux);
    EXPECT_DOUBLE_EQ(headerTotal(QStringLiteral("Devis"), QStringLiteral("D1")), 195);
}

// A section whose stored totals were altered outside the body (an import,
// a batch update): the body shows the sums of its lines, says so, and the
// save writes them, though no line was typed into.
TEST_F(BodySaveTest, StaleStoredSectionTotalsAreSummedOnLoadAndWrittenBySave)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    base->Execute(QStringLiteral("UPDATE DevisLigne SET Pv = 80, PvNet = 80, Deb = 40, Pr = 40 "
                                 "WHERE Code = 'D1' AND NumLig = 2"));
    // Has to exist before open(), since the message about the section totals is shown while the
    // body loads.
    RecordingPanel panel;
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    // The load replaces the stored 80 with 9 x 10 + 5 = 95 and raises the flag itself, which is
    // why the save below writes the section without a call to setModified.
    EXPECT_DOUBLE_EQ(corps->store().line(2).Prix.PvNet, 95);
    EXPECT_TRUE(corps->modified());
    EXPECT_TRUE(panel.text.contains(QStringLiteral("totaux des tranches"))) << panel.history.join(u'|').toStdString();

    const BodySaveResult r = EnregistreCorps(*corps, leaving());

    ASSERT_TRUE(r.saved);
    EXPECT_DOUBLE_EQ(value("SELECT PvNet FROM DevisLigne WHERE Code = 'D1' AND NumLig = 2").toDouble(), 95);
    EXPECT_DOUBLE_EQ(value("SELECT Deb FROM DevisLigne WHERE Code = 'D1' AND NumLig = 2").toDouble(), 47.5);
    EXPECT_DOUBLE_EQ(headerTotal(QStringLiteral("Devis"), QStringLiteral("D1")), 195);
}

// The counterpart of the stale section: the stored 95 already equals the sum of the lines, so the
// load must neither raise the flag nor show a message.
TEST_F(BodySaveTest, ConsistentStoredSectionsLoadUnchangedAndUnmodified)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    RecordingPanel panel;
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    EXPECT_FALSE(corps->modified());
    EXPECT_TRUE(panel.text.isEmpty()) << panel.text.toStdString();
    EXPECT_DOUBLE_EQ(corps->store().line(2).Prix.Ben, 0) << "figures no total shows stay as stored";
}

// The lines are read by the document's code: neither a neighbour whose code
// starts alike, nor a quote in the code, nor the case it is typed in changes
// which lines come.
TEST_F(BodySaveTest, ABodyLoadsTheLinesOfItsOwnCodeOnly)
{
    for (const char* code : {"D1", "D10", "D'2"})
        document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QString::fromUtf8(code));
    // Puts the owner's code in front of each designation, as in "D10 Fourniture 1", so the first
    // word of a loaded line tells which document it was read from.
    base->Execute(QStringLiteral("UPDATE DevisLigne SET Libelle = Code & ' ' & Libelle"));
    for (const char* code : {"d1", "D10", "D'2"}) {
        SCOPED_TRACE(code);
        const auto corps = open(QStringLiteral("DEVCLI"), QString::fromUtf8(code));
        QStringList libelles;
        // Continuation lines are skipped because they hold the rest of a designation and not its
        // start; the count then stays at one per stored row, twelve for each code.
        for (int i = 1; i <= corps->store().count(); ++i)
            if (!isContinuation(corps->store().line(i).Type))
                libelles << corps->store().line(i).Libelle.section(u' ', 0, 0);
        EXPECT_EQ(libelles.size(), 12);
        // The body opened as "d1" must still bring the twelve rows stored under "D1", hence the
        // upper case in the comparison.
        EXPECT_EQ(libelles.count(QString::fromUtf8(code).toUpper()), 12) << libelles.join(u',').toStdString();
    }
}

TEST_F(BodySaveTest, StoredTotalMatchesTheFooterWithALineBeforeTheFirstSection)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    // Line 0 was stored by an older save with stale figures: the save rebuilds it.
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    corps->store().at(1).Qte = 3;
    corps->setModified(true);

    const BodySaveResult r = EnregistreCorps(*corps, leaving());

    ASSERT_TRUE(r.saved);
    ASSERT_TRUE(r.totaux);
    EXPECT_DOUBLE_EQ(r.totaux->TotalHT, 150 + 95);
    EXPECT_DOUBLE_EQ(headerTotal(QStringLiteral("Devis"), QStringLiteral("D1")), r.totaux->TotalHT);
    EXPECT_DOUBLE_EQ(value("SELECT PvNet FROM DevisLigne WHERE Code = 'D1' AND NumLig = 0").toDouble(), 150);
    EXPECT_FALSE(corps->modified());
}

TEST_F(BodySaveTest, DeletingTheLastThreeLinesRemovesTheirRows)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    add(QStringLiteral("DevisLigne"), {{"Code", "D2"}, {"NumLig", 1}, {"Type", "F"}, {"Libelle", "autre devis"}});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    // The last one left in place becomes an empty line, which is not stored.
    for (int i = 0; i < 3; ++i)
        s.OpereLigne(kDelete, 10);
    // The first two deletions bring twelve lines down to ten. The third hits the last line, which
    // is emptied and stays in the body, so the count is 10 while only nine rows will be stored.
    ASSERT_EQ(s.count(), 10);
    corps->setModified(true);

    ASSERT_TRUE(EnregistreCorps(*corps, leaving()).saved);

    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM DevisLigne WHERE Code = 'D1' AND NumLig > 0"), 9);
    EXPECT_EQ(rowCount("SELECT MAX(NumLig) FROM DevisLigne WHERE Code = 'D1'"), 9);
    EXPECT_EQ(value("SELECT Libelle FROM DevisLigne WHERE Code = 'D1' AND NumLig = 9").toString(),
              QStringLiteral("Fourniture 7"));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM DevisLigne WHERE Code = 'D2'"), 1) << "another document's rows stay";
}

// Rows are numbered by their place in the body and not by the number they were loaded with, so one
// save both makes room for the new line and closes the gap.
TEST_F(BodySaveTest, AnInsertedLineShiftsTheRowsBelowItAndFillsAGapInTheNumbers)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    base->Execute(QStringLiteral("DELETE FROM DevisLigne WHERE Code = 'D1' AND NumLig = 6"));
    // A row of another document in the same table: the renumbering and deletion must stay within
    // D1.
    add(QStringLiteral("DevisLigne"), {{"Code", "D2"}, {"NumLig", 0}, {"Type", "T"}});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    const int n = s.OpereLigne(kInsertAfter, 2);
    s.at(n).Type = u'F';
    s.at(n).Libelle = QStringLiteral("Nouvelle");
    corps->setModified(true);

    ASSERT_TRUE(EnregistreCorps(*corps, leaving()).saved);

    QStringList libelles;
    auto rs = base->OpenRecordset(
        QStringLiteral("SELECT NumLig, Libelle FROM DevisLigne WHERE Code = 'D1' AND NumLig > 0 ORDER BY NumLig"),
        dao::dbOpenSnapshot);
    for (int attendu = 1; !rs->Eof(); rs->MoveNext(), ++attendu) {
        EXPECT_EQ(rs->Fields(0).Value().toInt(), attendu);
        libelles << rs->Fields(1).Value().toString();
    }
    EXPECT_EQ(libelles.size(), 12) << "eleven loaded lines and the new one";
    EXPECT_EQ(libelles.value(2), QStringLiteral("Nouvelle"));
    EXPECT_EQ(libelles.value(3), QStringLiteral("Fourniture 1"));
    EXPECT_EQ(libelles.value(11), QStringLiteral("Nettoyage"));
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM DevisLigne WHERE Code = 'D2'"), 1);
}

TEST_F(BodySaveTest, RowsStoredUnderTheCodeInOtherLettersAreRewrittenInPlaceNotDoubled)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    base->Execute(QStringLiteral("UPDATE DevisLigne SET Code = 'd1' WHERE NumLig <= 6"));
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    ASSERT_EQ(corps->store().count(), 12);
    corps->store().at(3).Libelle = QStringLiteral("Changée");
    corps->store().at(12).Libelle = QStringLiteral("Fin");
    corps->setModified(true);

    ASSERT_TRUE(EnregistreCorps(*corps, leaving()).saved);

    // Counts without a condition on Code, so that rows under either spelling are included and a
    // doubled line would give more than 12.
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM DevisLigne WHERE NumLig > 0"), 12);
    EXPECT_EQ(value("SELECT Libelle FROM DevisLigne WHERE NumLig = 3").toString(), QStringLiteral("Changée"));
    EXPECT_EQ(value("SELECT Libelle FROM DevisLigne WHERE NumLig = 12").toString(), QStringLiteral("Fin"));
}

// An older file numbered two rows below 0: they come first in the body, as
// any line but line 0 does, and a save numbers them with the others; the
// old rows go, so saving again and again never doubles them.
TEST_F(BodySaveTest, RowsNumberedBelowZeroAreBodyLinesRenumberedOnceBySave)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    // Ids 20 and 21 keep clear of the 1 to 12 used by document(); the last argument is the number
    // of the first row, so these two get -2 and -1.
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"),
             {priced(u' ', 20, QStringLiteral("Ancienne A"), 1, 7), priced(u' ', 21, QStringLiteral("Ancienne B"), 1, 3)},
             -2);
    const auto libelles = [&] {
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT NumLig, Libelle FROM DevisLigne WHERE Code = 'D1'"
                                                     " AND NumLig <> 0 ORDER BY NumLig"),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + u' ' + rs->Fields(1).Value().toString().section(u' ', 0, 1);
        return out;
    };
    QStringList attendu{QStringLiteral("1 Ancienne A"), QStringLiteral("2 Ancienne B"), QStringLiteral("3 Déplacement"),
                        QStringLiteral("4 Gros oeuvre")};
    for (int i = 1; i <= 9; ++i)
        attendu << QStringLiteral("%1 Fourniture %2").arg(i + 4).arg(i);
    attendu << QStringLiteral("14 Nettoyage");

    // The first pass moves the old rows to 1 and 2 and shifts the others by two. The second starts
    // from a file already renumbered and must end with the same fifteen rows.
    for (int fois = 1; fois <= 2; ++fois) {
        SCOPED_TRACE(fois);
        const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
        ASSERT_EQ(corps->store().count(), 14);
        EXPECT_EQ(corps->store().line(1).Libelle, QStringLiteral("Ancienne A"));
        // A different quantity on each pass proves that the second save writes too: the total is 7
        // + 103 + 95 = 205 the first time and 212 the second.
        corps->store().at(1).Qte = fois; // Ancienne A: 7.00 each
        corps->setModified(true);

        ASSERT_TRUE(EnregistreCorps(*corps, leaving()).saved);

        EXPECT_EQ(libelles(), attendu);
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM DevisLigne WHERE Code = 'D1'"), 15) << "line 0 and fourteen lines";
        // 7 x fois + 3 + 2 x 50 before the section, the section 9 x 10 + 5.
        EXPECT_DOUBLE_EQ(headerTotal(QStringLiteral("Devis"), QStringLiteral("D1")), 7 * fois + 103 + 95);
    }
}

// On screen a long designation takes one line of the body for each piece, but it is stored as one
// row. The fourteen lines in memory must therefore go back to rows 1 to 12, with "Fourniture 2"
// still at 4.
TEST_F(BodySaveTest, ADesignationOverThreeDisplayLinesIsStoredAsOneText)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    LineStore& s = corps->store();
    // Line 3 is "Fourniture 1"; two continuation lines typed under it, a
    // hard break after the second piece.
    s.at(3).Libelle = QStringLiteral("Parpaing creux   ");
    const auto suite = [&](int apres, const QString& texte, bool saut) {
        const int n = s.OpereLigne(kInsertAfter, apres);
        LigneDocument& l = s.at(n);
        l.Type = kText;
        l.Libelle = texte;
        l.Drapeaux.SautLigne = saut;
        return n;
    };
    suite(suite(3, QStringLiteral("de 20 cm"), true), QStringLiteral("posé à joints minces"), false);
    ASSERT_EQ(s.line(5).Type, kText);
    corps->setModified(true);

    ASSERT_TRUE(EnregistreCorps(*corps, leaving()).saved);

    EXPECT_EQ(value("SELECT Libelle FROM DevisLigne WHERE Code = 'D1' AND NumLig = 3").toString(),
              QStringLiteral("Parpaing creux de 20 cm\r\nposé à joints minces"));
    EXPECT_EQ(value("SELECT Libelle FROM DevisLigne WHERE Code = 'D1' AND NumLig = 4").toString(),
              QStringLiteral("Fourniture 2"));
    EXPECT_EQ(rowCount("SELECT MAX(NumLig) FROM DevisLigne WHERE Code = 'D1'"), 12);
}

// Covers the joining rule by itself: trailing blanks of a piece are dropped, and one blank is put
// between two pieces unless the text already ends, or the piece begins, with a blank or a break.
TEST(BodySaveStoredDesignationTest, PiecesJoinWithOneBlankAndCrLfAfterAHardBreak)
{
    struct Case {
        const char* name;
        QString texte;
        QString piece;
        bool saut;
        QString attendu;
    };
    const Case cases[] = {
        {"first piece", {}, QStringLiteral("Mur  "), false, QStringLiteral("Mur")},
        {"blank between", QStringLiteral("Mur"), QStringLiteral("porteur"), false, QStringLiteral("Mur porteur")},
        {"text ends with a blank", QStringLiteral("Mur "), QStringLiteral("porteur"), false,
         QStringLiteral("Mur porteur")},
        {"piece starts with a blank", QStringLiteral("Mur"), QStringLiteral(" porteur"), false,
         QStringLiteral("Mur porteur")},
        {"after a hard break", QStringLiteral("Mur\r\n"), QStringLiteral("porteur"), false,
         QStringLiteral("Mur\r\nporteur")},
        {"hard break", QStringLiteral("Mur"), QStringLiteral("porteur"), true, QStringLiteral("Mur porteur\r\n")},
    };
    for (const Case& c : cases) {
        // appendPiece extends the text it is given, so each case works on a copy.
        QString t = c.texte;
        appendPiece(t, c.piece, c.saut);
        EXPECT_EQ(t, c.attendu) << c.name;
    }
}

// Makes the first write fail, then the second, and so on, until a save gets through. After each
// failure the tables must read exactly as before, which holds only if stock, lines and totals are
// written in one transaction.
TEST_F(BodySaveTest, AWriteFailingAnywhereLeavesTheDocumentAndStockAsTheyWereAndTheBodyModified)
{
    add(QStringLiteral("Client"), {{"Code", "DUPONT"}});
    add(QStringLiteral("ElementArt"), {{"Code", "CIMENT"}, {"Type", "F"}});
    add(QStringLiteral("ElementStock"), {{"CodeElem", "CIMENT"}, {"QttAppro", 100.0}, {"QttConso", 0.0}, {"PAMP", 5.0}});
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"),
             {{"CodeClient", "DUPONT"}});
    // Each entry is a table name, then after the bar the columns that order its rows; contenu()
    // splits them again for rows().
    const QStringList tables{QStringLiteral("FactureLigne|Code, NumLig"), QStringLiteral("Facture|Code"),
                             QStringLiteral("ElementStock|CodeElem"), QStringLiteral("ElementMvtStock|NumLig"),
                             QStringLiteral("Client|Code")};
    auto contenu = [&] {
        QStringList all;
        for (const QString& t : tables)
            all << rows(t.section(u'|', 0, 0), t.section(u'|', 1));
        return all;
    };
    const QStringList avant = contenu();
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    // Every line is changed so that each one has a row to write, and the failure can fall on any
    // of them.
    for (int i = 1; i <= corps->store().count(); ++i)
        corps->store().at(i).Libelle += QStringLiteral(" modifiée");
    const int lignes = corps->store().count();

    int failing = 1;
    for (;; ++failing) {
        corps->setModified(true);
        MessageRecorder recorder;
        dao::faults::WriteFault fault(failing, base->Name());
        const bool saved = EnregistreCorps(*corps, leaving(true)).saved;
        // Fewer writes than the number armed means the fault was never reached: this save is
        // complete, so the loop ends before the comparison with the old contents, which no longer
        // applies.
        if (fault.writesSeen() < failing) {
            EXPECT_TRUE(saved);
            break;
        }
        EXPECT_FALSE(saved) << "write " << failing;
        EXPECT_TRUE(corps->modified()) << "write " << failing;
        EXPECT_EQ(corps->store().count(), lignes);
        // Checked after each failure and not just at the end, so the message tells which write
        // left something behind.
        EXPECT_EQ(contenu(), avant) << "write " << failing;
    }
    EXPECT_GT(failing, 14) << "stock, line 0, twelve lines and the totals";
    EXPECT_EQ(value("SELECT Libelle FROM FactureLigne WHERE Code = 'F1' AND NumLig = 10").toString(),
              QStringLiteral("Fourniture 8 modifiée"));
}

// Another workstation writing to the company file when the body is saved:
// the save waits for it and then writes the lines; held past two minutes,
// the question is asked, and giving up keeps the lines in memory, unsaved,
// until a later save writes them.
TEST_F(BodySaveTest, ANumberThatIsNoFigureIsNeverWritten)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    const QString before = value("SELECT Qte & '|' & Pv FROM DevisLigne WHERE Code = 'D1' AND NumLig = 3").toString();
    // Both values are needed: a test of a number against itself catches only NaN, and a test
    // against the largest double catches only infinity.
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        corps->store().at(3).Qte = bad;
        corps->setModified(true);
        MessageRecorder recorder;
        EXPECT_FALSE(EnregistreCorps(*corps, leaving()).saved);
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Erreur de saisie"));
        EXPECT_TRUE(corps->modified()) << "the lines stay in memory, unsaved";
        EXPECT_EQ(value("SELECT Qte & '|' & Pv FROM DevisLigne WHERE Code = 'D1' AND NumLig = 3").toString(), before);
    }
}

TEST_F(BodySaveTest, TheSaveWaitsForAnotherWorkstationsWriteAndKeepsTheLinesWhenGivenUp)
{
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    add(QStringLiteral("Devis"), {{"Code", "D2"}});
    // A second connection to the company file plays the other workstation; its transactions are
    // separate from those of base.
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    auto holdLock = [&] {
        // The transaction is left open on purpose, since the lock lasts until it is committed. It
        // changes D2 only, yet it holds up the save of D1.
        other->BeginTrans();
        other->Execute(QStringLiteral("UPDATE Devis SET TotalHT = 1 WHERE Code = 'D2'"));
    };
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    auto libelle = [&] {
        return value("SELECT Libelle FROM DevisLigne WHERE Code = 'D1' AND NumLig = 3").toString();
    };
    FakeWait clock;

    holdLock();
    // Lets go after 30 seconds, well within the two minutes, so the save must succeed without a
    // question. The transaction level is checked because the callback may run again after the
    // commit.
    clock.onPause = [&](qint64 now) {
        if (now >= 30000 && other->TransactionLevel() > 0)
            other->CommitTrans();
    };
    corps->store().at(3).Libelle = QStringLiteral("Attendu");
    corps->setModified(true);
    {
        MessageRecorder recorder;
        EXPECT_TRUE(EnregistreCorps(*corps, leaving()).saved);
        EXPECT_TRUE(recorder.texts.isEmpty()) << recorder.texts.join('|').toStdString();
    }
    EXPECT_GT(clock.pauses, 0);
    EXPECT_EQ(libelle(), QStringLiteral("Attendu"));

    holdLock();
    // With no callback the lock is never released, so this save runs past the limit and has to
    // ask.
    clock.onPause = nullptr;
    corps->store().at(3).Libelle = QStringLiteral("Abandonné");
    corps->setModified(true);
    {
        MessageRecorder recorder(2); // "&Interrompre"
        EXPECT_FALSE(EnregistreCorps(*corps, leaving()).saved);
        ASSERT_EQ(recorder.shown.size(), 2);
        EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Réseau"));
        EXPECT_EQ(recorder.shown[1].title, QStringLiteral("Interrompre"));
    }
    EXPECT_TRUE(corps->modified());
    EXPECT_EQ(corps->store().at(3).Libelle, QStringLiteral("Abandonné"));
    // The file still holds the text of the first save, while the body holds the new one: giving up
    // loses nothing on either side.
    EXPECT_EQ(libelle(), QStringLiteral("Attendu"));

    other->CommitTrans();
    // setModified is not called again: the flag left up by the abandoned save is what makes this
    // one write the line.
    EXPECT_TRUE(EnregistreCorps(*corps, leaving()).saved);
    EXPECT_EQ(libelle(), QStringLiteral("Abandonné"));
    FermeBase(other);
}

// Saving an invoice again first gives back what its previous save took out, then takes out the
// present quantities; otherwise each save would consume the same supplies once more.
TEST_F(BodySaveTest, InvoiceStockExitsAreReplacedOnEachSave)
{
    add(QStringLiteral("Client"), {{"Code", "DUPONT"}});
    add(QStringLiteral("ElementArt"), {{"Code", "CIMENT"}, {"Type", "F"}});
    add(QStringLiteral("ElementArt"), {{"Code", "SABLE"}, {"Type", "F"}});
    add(QStringLiteral("ElementStock"), {{"CodeElem", "CIMENT"}, {"QttAppro", 10.0}, {"QttConso", 0.0}, {"PAMP", 5.0}});
    add(QStringLiteral("ElementStock"), {{"CodeElem", "SABLE"}, {"QttAppro", 1.0}, {"QttConso", 0.0}, {"PAMP", 2.0}});
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"),
             {{"CodeClient", "DUPONT"}});
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    corps->store().at(5).CodeElem = QStringLiteral("SABLE");
    corps->store().at(5).Qte = 4; // more than the stock holds
    corps->setModified(true);

    const BodySaveResult premier = EnregistreCorps(*corps, leaving(true));
    ASSERT_TRUE(premier.saved);
    EXPECT_EQ(premier.stockShortfalls, 1);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM ElementMvtStock WHERE Provenance = 'Facture [F1]' AND TypeMvt = 'S'"),
              2);
    EXPECT_DOUBLE_EQ(value("SELECT QttConso FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 2);

    // Consumption should become 3 + 1 = 4. Without the return of the first 2 it would read 6.
    corps->store().at(3).Qte = 3;
    corps->setModified(true);
    ASSERT_TRUE(EnregistreCorps(*corps, leaving(true)).saved);
    EXPECT_EQ(rowCount("SELECT COUNT(*) FROM ElementMvtStock"), 2);
    EXPECT_DOUBLE_EQ(value("SELECT QttConso FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 4)
        << "the first save's exits were given back";
    EXPECT_DOUBLE_EQ(value("SELECT QttConso FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 0);
    EXPECT_EQ(stockShortfallText(1),
              QStringLiteral("i#1 fourniture n'a pu être sortie@du stock car le stock est épuisé."));
}

// Exits and what is given back keep the quantity decimals, as every other
// stock quantity does.
TEST_F(BodySaveTest, InvoiceStockExitsKeepTheQuantityDecimals)
{
    add(QStringLiteral("Client"), {{"Code", "DUPONT"}});
    add(QStringLiteral("ElementArt"), {{"Code", "SABLE"}, {"Type", "F"}});
    // A consumed total left unrounded by an older version.
    add(QStringLiteral("ElementStock"), {{"CodeElem", "SABLE"}, {"QttAppro", 10.0}, {"QttConso", 3.004}, {"PAMP", 2.0}});
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"),
             {{"CodeClient", "DUPONT"}});
    // Stands for the exit of an earlier save: its Provenance ties it to invoice F1, so the next
    // save gives back these 2 before taking anything out.
    add(QStringLiteral("ElementMvtStock"), {{"TypeMvt", "S"}, {"Provenance", "Facture [F1]"}, {"CodeElem", "SABLE"},
                                            {"Quantite", 2.0}, {"PA", 2.0}});
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    corps->store().at(5).CodeElem = QStringLiteral("SABLE");
    // The double nearest to 1.255 lies just below it, and times 100 gives 125.49999999999999, so a
    // plain rounding would store 1.25 instead of the 1.26 expected.
    corps->store().at(5).Qte = 1.255;
    corps->setModified(true);
    ASSERT_TRUE(EnregistreCorps(*corps, leaving(true)).saved);
    EXPECT_DOUBLE_EQ(value("SELECT Quantite FROM ElementMvtStock WHERE CodeElem = 'SABLE'").toDouble(), 1.26);
    // The stray 0.004 goes as well: 3.004 less 2 plus 1.26 must be stored as 2.26, not 2.264.
    EXPECT_DOUBLE_EQ(value("SELECT QttConso FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 3 - 2 + 1.26);

    // A quantity of zero still gives back the earlier exit, and 2.26 - 1.26 leaves 1.
    corps->store().at(5).Qte = 0;
    corps->setModified(true);
    ASSERT_TRUE(EnregistreCorps(*corps, leaving(true)).saved);
    EXPECT_DOUBLE_EQ(value("SELECT QttConso FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 1);
}

TEST_F(BodySaveTest, NoStockExitForAnEstimateAnInvoiceFromAnEstimateOrWithoutTheSetting)
{
    add(QStringLiteral("Client"), {{"Code", "DUPONT"}});
    add(QStringLiteral("ElementArt"), {{"Code", "CIMENT"}, {"Type", "F"}});
    // Ten in stock is more than the 2 any of these documents would need, so the absence of
    // movements comes from the rules and not from a shortage.
    add(QStringLiteral("ElementStock"), {{"CodeElem", "CIMENT"}, {"QttAppro", 10.0}, {"QttConso", 0.0}, {"PAMP", 5.0}});
    document(QStringLiteral("Devis"), QStringLiteral("DevisLigne"), QStringLiteral("D1"));
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F1"),
             {{"CodeClient", "DUPONT"}, {"DevOrig", "D1"}});
    document(QStringLiteral("Facture"), QStringLiteral("FactureLigne"), QStringLiteral("F2"),
             {{"CodeClient", "DUPONT"}});
    struct Case {
        const char* type;
        const char* code;
        bool setting;
    };
    // Each case fails one condition: D1 is an estimate, F1 has a DevOrig, and F2 could make exits
    // but is saved with the setting off.
    for (const Case& c : {Case{"DEVCLI", "D1", true}, Case{"FACCLI", "F1", true}, Case{"FACCLI", "F2", false}}) {
        const auto corps = open(QString::fromLatin1(c.type), QString::fromLatin1(c.code));
        corps->setModified(true);
        EXPECT_TRUE(EnregistreCorps(*corps, leaving(c.setting)).saved) << c.code;
        // Nothing empties the movements between cases, so a movement made by one of them would
        // also fail those after it.
        EXPECT_EQ(rowCount("SELECT COUNT(*) FROM ElementMvtStock"), 0) << c.code;
    }
}

} // namespace

namespace {

class BodySaveJobSitesTest : public BodyFixture {
protected:
    BodySaveJobSitesTest() : BodyFixture({"Suivi"}) {}
};

// Support lists document codes with a tab before and after each, which lets D1 be found between
// D10 and the end of the list without matching D10 or D12 themselves.
TEST_F(BodySaveJobSitesTest, TheNoticeNamesTheFollowUpsBuiltFromTheDocument)
{
    add(QStringLiteral("Suivi"), {{"Code", "S1"}, {"Libelle", "Villa Martin"}, {"TypeSupport", "D"},
                                  {"Support", "\tD10\tD1\t"}});
    add(QStringLiteral("Suivi"), {{"Code", "S2"}, {"Libelle", "Garage"}, {"TypeSupport", "D"}, {"Support", "\tD1\t"}});
    add(QStringLiteral("Suivi"), {{"Code", "S3"}, {"Libelle", "Autre"}, {"TypeSupport", "D"}, {"Support", "\tD12\t"}});
    // The same code under support type F means invoice D1, so it must appear in the notice for the
    // invoice and not in the one for the estimate.
    add(QStringLiteral("Suivi"), {{"Code", "S4"}, {"Libelle", "Facturé"}, {"TypeSupport", "F"}, {"Support", "\tD1\t"}});

    EXPECT_EQ(jobSiteNotice(*base, QStringLiteral("DEVCLI"), QStringLiteral("D1")),
              QStringLiteral("i#Les suivis suivants utilisent ce devis comme support,@veillez à les mettre à jour :@"
                             "S1 - Villa Martin,@S2 - Garage"));
    EXPECT_EQ(jobSiteNotice(*base, QStringLiteral("FACCLI"), QStringLiteral("D1")),
              QStringLiteral("i#Les suivis suivants utilisent cette facture comme support,@veillez à les mettre à "
                             "jour :@S4 - Facturé"));
    // With no follow-up to name, the text is empty and not a heading without a list.
    EXPECT_TRUE(jobSiteNotice(*base, QStringLiteral("DEVCLI"), QStringLiteral("D2")).isEmpty());
}

} // namespace

namespace {

class BodySaveBelowCostTest : public BodyFixture {};

// Adds up the lines before the first section and the sections themselves: net 30 + 105 = 135
// against a cost of 40 + 100 = 140.
TEST_F(BodySaveBelowCostTest, ComparesTheNetTotalWithTheCostOverSectionsAndLinesBeforeThem)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"Taux1", 20.0}});
    LigneDocument avant = line(u' ', 1, QStringLiteral("Déplacement"));
    avant.Qte = 1;
    avant.Prix.Deb = 40;
    avant.Prix.PvNet = 30;
    LigneDocument tranche = line(kSection, 2, QStringLiteral("Lot 1"));
    tranche.IdTranche = QStringLiteral("01");
    tranche.Qte = 1;
    tranche.Prix.Deb = 100;
    tranche.Prix.PvNet = 105;
    // The section holds the sums of its line, as a save leaves them.
    LigneDocument dedans = line(u'F', 3, QStringLiteral("Fourniture"));
    dedans.IdTranche = QStringLiteral("01");
    dedans.Qte = 1;
    dedans.Prix.Deb = 100;
    dedans.Prix.PvNet = 105;
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {avant, tranche, dedans});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    EXPECT_TRUE(totalBelowCost(*corps)) << "135 against 140";
    // Only the section's own figure changes, not the supply inside it, and the answer changes with
    // it: the check reads sections and does not add up their lines. At 30 + 110 = 140 the two
    // sides are equal, which is not below cost.
    corps->store().at(2).Prix.PvNet = 110;
    EXPECT_FALSE(totalBelowCost(*corps));
    corps->store().at(1).Drapeaux.Variante = true;
    corps->store().at(2).Prix.PvNet = 99;
    EXPECT_TRUE(totalBelowCost(*corps)) << "an option does not count";
}

} // namespace

namespace {

// An outer block adds up the figures of the sections inside it, so the innermost must be done
// first; in the other order "Lot" would be summed from the old figures of "Sous-lot".
TEST_F(BodySaveBelowCostTest, RecomputingTheWholeBodySumsInnerBlocksFirst)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"Taux1", 20.0}});
    LigneDocument lot = line(kSection, 1, QStringLiteral("Lot"));
    lot.IdTranche = QStringLiteral("01");
    LigneDocument sous = line(kSection, 2, QStringLiteral("Sous-lot"));
    sous.IdTranche = QStringLiteral("02");
    // Level 2 nests this section in the one above. The two supplies carry its IdTranche and level,
    // so they count in "Lot" only through it.
    sous.NivTr = 2;
    LigneDocument a = line(u'F', 3, QStringLiteral("A"));
    a.IdTranche = QStringLiteral("02");
    a.NivTr = 2;
    a.Qte = 2;
    a.Prix.Deb = a.Prix.Pr = a.Prix.Pv = a.Prix.PvNet = 10;
    // The copy keeps the section, level and prices of the first supply, so only its number and
    // quantity are set. The inner sum is 2 x 10 + 1 x 10 = 30.
    LigneDocument b = a;
    b.NumBuf = 4;
    b.Qte = 1;
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {lot, sous, a, b});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));

    recomputeAllBlocks(*corps);

    EXPECT_DOUBLE_EQ(corps->store().line(2).Prix.Pv, 30);
    EXPECT_DOUBLE_EQ(corps->store().line(1).Prix.Pv, 30) << "the outer section takes the inner one's new sum";
}

} // namespace
