/*
 * Drives the history of one article's consumption through the consumption window that opens it,
 * using key presses and clicks, and checks the outcome in the windows, the tables and the stock.
 * The behaviour tests start from the 5 BETON booked in SetUp, open the history with F8, correct or
 * delete its entry, then close it so that the caller reloads. Corrections are read back from the
 * tables as well as from the grids, because the two are not refreshed at the same moment. Recorded
 * messages pile up in `texts` during a test, so it is cleared before a later step expects an exact
 * list.
 */
#include "SubWindowFixture.h"

#include "jobs/followup/ConsumptionValidation.h"
#include "jobs/historywindow/frmSuiviHisto.h"

#include "platform/ctl/StdBout.h"
#include "support/FormTexts.h"

#include <QTableWidget>

namespace {

const QDate kLundi(2026, 12, 14);

// BETON: 5 consumed on the whole site on Monday at 12.
class HistoryWindowTest : public SubWindowTest {
protected:
    void SetUp() override
    {
        SubWindowTest::SetUp();
        followup::PendingEntries entries;
        entries.AffecteTabRepart(5, 0, 0, QStringLiteral("BETON"), 12, 20);
        // The booking has to be validated before the site is opened, since the window shows what
        // it read at opening. A fatal failure in SetUp keeps the test body from running, so the
        // tests can use `beton` without checking it first.
        ASSERT_TRUE(followup::valideConsommation(
            *base, {QStringLiteral("CH1"), QStringLiteral("Chantier"), QStringLiteral("Livraison"), kLundi}, entries,
            QStringLiteral("Suivi des consommations")));
        openSite(QStringLiteral("CH1"));
        beton = row(QStringLiteral("BETON"));
        ASSERT_GE(beton, 1);
    }
    // The tests check this pointer before the first use and go on using it after the window has
    // closed, so closing must hide the window and not delete it.
    frmSuiviHisto* history() const { return form->historique(); }
    QString shown(int r, int c) const { return history()->Grille->item(r, c)->text(); }
    void typeInCell(const QString& text, Qt::Key leaving)
    {
        ctl::StdSais* s = history()->Saisie;
        ASSERT_TRUE(s->isVisible());
        // The old text is selected first so that the typed one replaces it. The leaving key is
        // what makes the window judge the entry: nothing is checked before it. A failed assertion
        // here leaves only this helper, not the test that called it.
        s->selectAll();
        QTest::keyClicks(s, text);
        QTest::keyClick(s, leaving);
    }
    double total()
    {
        return value("SELECT Sum(Quantite) FROM SuiviConso WHERE CodeSuivi = 'CH1' AND CodeElem = 'BETON'").toDouble();
    }

    int beton = 0;
};

TEST_F(HistoryWindowTest, AQuantityCorrectedWithTheKeysMovesTotalStockAndTheCallersGrid)
{
    EXPECT_EQ(cell(beton, "QteCons"), QStringLiteral("5"));
    gridKey(beton, Qt::Key_F8);
    ASSERT_TRUE(history() && history()->isVisible()) << texts.join('|').toStdString();
    EXPECT_EQ(history()->windowTitle(), QStringLiteral("Historique [Béton prêt]"));
    EXPECT_FALSE(form->isEnabled()) << "the caller waits while its history is open";
    ASSERT_EQ(history()->Grille->rowCount(), 1);
    // The entry as booked: 5 at a price of 12, with two decimals, a decimal comma and a two-digit
    // year.
    const char* expected[] = {"14/12/26", "Livraison", "5,00", "12,00"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(shown(0, c), QString::fromUtf8(expected[c])) << c;
    EXPECT_TRUE(history()->Grille->isColumnHidden(frmSuiviHisto::kTranche));

    // Enter edits the quantity; 0 is refused and the cell stays edited.
    QTest::keyClick(history()->Grille, Qt::Key_Return);
    typeInCell(QStringLiteral("0"), Qt::Key_Return);
    // Recorded texts start with the icon ("!", "i" or "?"), then one "#" per beep, then the lines
    // joined by "@". "@@" is therefore an empty line in the message.
    ASSERT_EQ(texts, QStringList{QStringLiteral("!#L'historique ne peut contenir de quantités nulles.@@Utilisez la "
                                                "touche F10 pour supprimer la ligne.")});
    EXPECT_EQ(titles.last(), QStringLiteral("Historique"));
    EXPECT_EQ(history()->ligneSaisie(), 0);
    texts.clear();
    // 3, and Enter goes on to the price; an arrow leaves it; Esc validates
    // as F2 does.
    typeInCell(QStringLiteral("3"), Qt::Key_Return);
    EXPECT_EQ(shown(0, frmSuiviHisto::kQuantite), QStringLiteral("3,00"));
    EXPECT_EQ(history()->ligneSaisie(), 0) << "the price is edited next";
    QTest::keyClick(history()->Saisie, Qt::Key_Left);
    EXPECT_EQ(history()->ligneSaisie(), -1);
    EXPECT_EQ(history()->Grille->currentColumn(), int(frmSuiviHisto::kQuantite));
    QTest::keyClick(history()->Grille, Qt::Key_Escape);

    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_FALSE(history()->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_DOUBLE_EQ(total(), 3);
    EXPECT_EQ(value("SELECT Quantite FROM SuiviConsoHisto WHERE CodeElem = 'BETON'").toDouble(), 3);
    // Type, quantity and price are joined in the query so that one comparison covers all three:
    // the movement must go from 5 to 3 and keep its price of 12.
    EXPECT_EQ(value("SELECT TypeMvt & Quantite & '@' & PA FROM ElementMvtStock").toString(), QStringLiteral("S3@12"));
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 3);
    // The line is looked up again because a reload may place the article on another one.
    EXPECT_EQ(cell(row(QStringLiteral("BETON")), "QteCons"), QStringLiteral("3")) << "the caller reloaded";
}

TEST_F(HistoryWindowTest, DeletingTheOnlyEntryRemovesItsTotalAndTheNextOpeningFindsNothing)
{
    gridKey(beton, Qt::Key_F8);
    ASSERT_TRUE(history() && history()->isVisible());
    // The responder reads `answer` when a message comes up, so it has to be set before the key
    // that asks the question.
    answer = 2; // "Non": the entry stays
    QTest::keyClick(history()->Grille, Qt::Key_F10);
    ASSERT_EQ(texts, QStringList{QStringLiteral("?#Confirmez-vous la suppression de cette ligne ?")});
    EXPECT_EQ(titles.last(), QStringLiteral("Historique"));
    EXPECT_EQ(history()->Grille->rowCount(), 1);
    EXPECT_DOUBLE_EQ(total(), 5);

    answer = 1;
    // The button must lead to the same deletion as F10. This time the question gets answer 1, and
    // the tables are emptied at once, before the window closes.
    QTest::mouseClick(history()->Bouton.at(frmSuiviHisto::kSupprimer), Qt::LeftButton);
    EXPECT_EQ(history()->Grille->rowCount(), 0);
    EXPECT_EQ(count("SuiviConso"), 0);
    EXPECT_EQ(count("SuiviConsoHisto"), 0);
    EXPECT_EQ(count("ElementMvtStock"), 0);
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 0);
    EXPECT_EQ(cell(row(QStringLiteral("BETON")), "QteCons"), QStringLiteral("5")) << "reloaded on validation only";

    EXPECT_TRUE(history()->close()) << "the close box validates";
    EXPECT_FALSE(history()->isVisible());
    EXPECT_TRUE(form->isEnabled());
    beton = row(QStringLiteral("BETON"));
    ASSERT_GE(beton, 1) << "still planned";
    // The line survives through its planned quantity of 8, and a consumption of nothing shows as
    // an empty cell, not as 0.
    EXPECT_EQ(cell(beton, "QteCons"), QString());

    texts.clear();
    gridKey(beton, Qt::Key_F8);
    EXPECT_EQ(texts, QStringList{QStringLiteral("i#Aucun historique ne concerne cet article.")});
    EXPECT_EQ(titles.last(), QStringLiteral("Information"));
    EXPECT_FALSE(history()->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(HistoryWindowTest, APendingReturnIsCheckedAgainAfterTheHistoryLoweredTheConsumption)
{
    // Types in the quantity cell of BETON and leaves it with Tab, which is when the entry is first
    // checked. The line is searched on each call, as the grid may have been reloaded in between.
    const auto typeQuantity = [this](const QString& text) {
        grid::Scroll& g = form->grille();
        g.SetFocus();
        g.MoveCellule(row(QStringLiteral("BETON")), QStringLiteral("QteSais"));
        form->SaisScroll->selectAll();
        QTest::keyClicks(form->SaisScroll, text);
        QTest::keyClick(form->SaisScroll, Qt::Key_Tab);
    };
    // A negative quantity is a return. With 5 consumed, -4 is accepted; the history then lowers
    // the consumption to 2, and the same -4 has become too large. The check made on typing is thus
    // not enough, and validation has to repeat it against the current figure.
    typeQuantity(QStringLiteral("-4"));
    ASSERT_TRUE(texts.isEmpty()) << "4 of the 5 consumed may go back";
    gridKey(beton, Qt::Key_F8);
    ASSERT_TRUE(history() && history()->isVisible());
    QTest::keyClick(history()->Grille, Qt::Key_Return);
    typeInCell(QStringLiteral("2"), Qt::Key_Return);
    QTest::keyClick(history()->Saisie, Qt::Key_Left);
    QTest::keyClick(history()->Grille, Qt::Key_Escape);
    ASSERT_DOUBLE_EQ(total(), 2);
    beton = row(QStringLiteral("BETON"));
    EXPECT_EQ(cell(beton, "QteCons"), QStringLiteral("2"));
    EXPECT_EQ(cell(beton, "QteSais"), QStringLiteral("-4")) << "the pending return stays on screen";

    gridKey(beton, Qt::Key_F2);
    ASSERT_EQ(texts, QStringList{QStringLiteral("!#Quantité saisie non valide !@@La quantité à déduire ne peut être"
                                                "@supérieure à la quantité consommée !")});
    EXPECT_EQ(titles.last(), QStringLiteral("Attention"));
    EXPECT_EQ(form->suivi(), QStringLiteral("CH1")) << "nothing validated, the entries kept";
    EXPECT_TRUE(form->modifie());
    // The cursor is on the refused line, and the checks below show that the refusal came before
    // any write: one history entry, no "E" movement, stock still at 2.
    EXPECT_EQ(form->grille().CurLig(), beton);
    EXPECT_DOUBLE_EQ(total(), 2);
    EXPECT_EQ(count("SuiviConsoHisto"), 1);
    EXPECT_EQ(count("ElementMvtStock WHERE TypeMvt = 'E'"), 0);
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 2);

    // Brought within what is consumed, it goes through.
    texts.clear();
    typeQuantity(QStringLiteral("-2"));
    gridKey(row(QStringLiteral("BETON")), Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_TRUE(form->suivi().isEmpty());
    // 2 consumed less 2 returned leaves 0, and the return is a stock movement of type "E" with a
    // positive quantity.
    EXPECT_DOUBLE_EQ(total(), 0);
    EXPECT_EQ(count("ElementMvtStock WHERE TypeMvt = 'E' AND Quantite = 2"), 1);
}

TEST_F(HistoryWindowTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmSuiviHisto"), [] {
        return new frmSuiviHisto;
    });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
