#include "JobSiteFixture.h"

// Menu > Suivi des consommations, a new code: the record form proposes the
// estimate's customer as the label; typed over when the user reaches it with
// Tab, it is replaced, not appended to.
using FollowupLabelWalkTest = JobSiteTest;

TEST_F(FollowupLabelWalkTest, TheFollowUpsLabelIsReplacedByWhatIsTypedOverIt)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    frmSuiviConso* conso = openConsumption(w);
    ASSERT_TRUE(conso);
    ctl::StdSais* code = conso->Saisie[frmSuiviConso::kCode];
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F11);
    const QString nouveau = code->Text();
    QTest::keyClick(code, Qt::Key_Tab);
    settle();
    auto* fiche = shown<frmSuivi>();
    ASSERT_TRUE(fiche) << answers.texts.join('|').toStdString();
    typeIn(fiche->Saisie[1], QStringLiteral("D"));
    typeIn(fiche->Saisie[3], QStringLiteral("DV26008"));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), fiche->Saisie[4]);
    ASSERT_FALSE(fiche->Saisie[4]->Text().isEmpty()) << "the customer's name proposed";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Extension garage"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    ASSERT_FALSE(shown<frmSuivi>()) << answers.texts.join('|').toStdString();
    EXPECT_EQ(read("SELECT Libelle FROM Suivi WHERE Code = '" + nouveau + "'").toString(), "Extension garage");
}
