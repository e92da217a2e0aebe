#include "JobSiteFixture.h"

// Menu > Suivi des consommations on the demonstration site: a quantity typed
// and saved with F2 empties the window for the next site. The cell editor
// keeps nothing of the quantity saved, and what is typed next is the next
// site's code, not a quantity in an editor left aside.
using ConsumptionSavedWalkTest = JobSiteTest;

TEST_F(ConsumptionSavedWalkTest, AfterTheConsumptionIsSavedTheNextSitesCodeIsTyped)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    frmSuiviConso* conso = openConsumption(w);
    ASSERT_TRUE(conso);
    const QString site = QString::fromLatin1(shell::kDemoSite);
    typeIn(conso->Saisie[frmSuiviConso::kCode], site);
    ASSERT_EQ(conso->suivi(), site);
    int row = -1;
    for (int i = 0; i < conso->lignes().size() && row < 0; ++i)
        if (!conso->lignes()[i].ref.startsWith('(') && conso->lignes()[i].prix > 0)
            row = i + 1;
    ASSERT_GE(row, 1);
    const QString consumed = "SELECT Sum(Quantite) FROM SuiviConsoHisto WHERE CodeSuivi = '" + site + "'";
    const double before = read(consumed).toDouble();
    enterCell(conso, row, "QteSais");
    conso->SaisScroll->selectAll();
    QTest::keyClicks(conso->SaisScroll, QStringLiteral("16"));
    QTest::keyClick(conso->SaisScroll, Qt::Key_F2);
    settle();
    EXPECT_DOUBLE_EQ(read(consumed).toDouble(), before + 16) << answers.texts.join('|').toStdString();
    ASSERT_TRUE(conso->suivi().isEmpty()) << "the window is emptied for the next site";
    EXPECT_EQ(conso->SaisScroll->text(), QString());
    ASSERT_EQ(QApplication::focusWidget(), conso->Saisie[frmSuiviConso::kCode]);
    QTest::keyClicks(QApplication::focusWidget(), site);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(conso->suivi(), site);
    EXPECT_DOUBLE_EQ(read(consumed).toDouble(), before + 16);
}
