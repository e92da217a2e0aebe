/*
 * Drives the footer-lines window mostly from the keyboard and checks the figures it shows, those
 * it gives back to the footer and those that reach the database. All tests but the scale test open
 * the footer on a stored document, open the window over it through openLines(), then read the
 * result from the widgets, from `pied` or by SQL. Percentages and amounts are worked out from one
 * another on the document's net total, so on 1000.00 a rate of 5 % is worth 50. Widget arrays
 * count from 0, while the stored NumLig counts from 1.
 */
#include "documents/footerwindow/FooterWindowFixture.h"

#include "documents/footerlineswindow/frmDFPostes.h"
#include "platform/win/Beep.h"
#include "support/FormTexts.h"

namespace {

// Half a centime: floating-point noise passes, but a figure wrong by a whole centime fails.
constexpr double kCent = 0.005;

// An estimate whose net total is 1000.00 francs, its footer open over the
// recording body, the footer-lines window behind Alt+P.
class FooterLinesWindowTest : public FooterWindowTest {
protected:
    void SetUp() override
    {
        FooterWindowTest::SetUp();
        frmDFPostes::install();
        win::resetBeepCount();
        addDocument(QStringLiteral("Devis"), QStringLiteral("D0001"), {priced(1, 600, 800, 1000, 1)});
    }
    void TearDown() override
    {
        // Searching the top-level widgets also catches a window that openLines() did not record.
        // topLevelWidgets() returns its own list, so deleting widgets does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDFPostes*>(w))
                delete w;
        FooterWindowTest::TearDown();
    }

    // Alt+P, or with the button "Postes compl." (its mnemonic would click
    // it only after its animation).
    frmDFPostes* openLines(const QString& code = QStringLiteral("D0001"), const QString& mesDisabled = QString(),
                           bool byButton = false)
    {
        if (!openFooter(QStringLiteral("DEVCLI"), code, mesDisabled))
            return nullptr;
        if (byButton)
            pied->BtnAna[0]->click();
        else
            press(Qt::Key_P, Qt::AltModifier);
        // The window is found by type among the visible top-level widgets, since neither the click
        // nor the key press returns it. One that is merely hidden is skipped.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmDFPostes*>(w); p && p->isVisible())
                lines = p;
        if (!lines) {
            ADD_FAILURE() << "no footer-lines window; messages: " << texts.join(u'|').toStdString();
            return nullptr;
        }
        // The focus checks and key() depend on the active window, so nothing may be typed before
        // the activation has taken effect.
        lines->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(lines));
        return lines;
    }
    // Types into a field and leaves it with Enter.
    void typeInto(ctl::StdSais* f, const QString& value)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, value);
        QTest::keyClick(f, Qt::Key_Return);
    }
    // Sends the key to the focused field when that field belongs to the lines window, as F10 and
    // the arrows act on the current line. If the focus is elsewhere or nowhere, the window itself
    // gets the key.
    void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == lines.data() ? target : lines.data(), k);
    }
    // Reads one column of a line of D0001 as saved, bypassing the windows. `n` is the stored line
    // number, from 1.
    QString stored(const char* column, int n)
    {
        return value(QStringLiteral("SELECT %1 FROM DevisPoste WHERE Code = 'D0001' AND NumLig = %2")
                         .arg(QString::fromLatin1(column))
                         .arg(n))
            .toString();
    }

    // A QPointer turns null when the window is deleted, so `lines && lines->isVisible()` is false
    // for a closed window whether it was hidden or destroyed.
    QPointer<frmDFPostes> lines;
};

TEST_F(FooterLinesWindowTest, APercentageShowsItsAmountAndAnAmountItsPercentage)
{
    ASSERT_TRUE(openLines());
    EXPECT_EQ(lines->windowTitle(), QStringLiteral("Postes complémentaires (montants en Francs)"));
    EXPECT_EQ(lines->property("HelpContext").toInt(), 912);

    typeInto(lines->Libelle[0], QStringLiteral("Remise"));
    typeInto(lines->PourCent[0], QStringLiteral("5"));
    // 1000 x 5 / 100 = 50.
    EXPECT_NEAR(lines->Montant[0]->valeur(), 50, kCent);
    EXPECT_TRUE(lines->Montant[0]->hasFocus()) << "Enter moves to the next field";

    typeInto(lines->Montant[1], QStringLiteral("30"));
    // The reverse way: 30 / 1000 = 3 %. As text that is one digit, a separator and four decimals,
    // hence the six characters. The total is then 50 + 30 = 80.
    EXPECT_NEAR(lines->PourCent[1]->valeur(), 3, 1e-9);
    EXPECT_EQ(lines->PourCent[1]->Text().size(), 6) << "four decimals";
    EXPECT_NEAR(lines->Total->valeur(), 80, kCent);
    // The field a line does not follow is drawn in the disabled colour.
    const QColor greyed = lines->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_EQ(lines->Montant[0]->palette().color(QPalette::Active, QPalette::Text), greyed);
    EXPECT_EQ(lines->PourCent[1]->palette().color(QPalette::Active, QPalette::Text), greyed);
    EXPECT_NE(lines->Montant[1]->palette().color(QPalette::Active, QPalette::Text), greyed);
}

TEST_F(FooterLinesWindowTest, F9WithFiveLinesUsedBeepsAndChangesNothingF10DeletesAndArrowsWrap)
{
    // The `false` makes each line a fixed amount: 10, 20, 30, 40 and 50 fill all five places,
    // leaving F9 no room to insert.
    for (int n = 1; n <= 5; ++n)
        addFooterLine(QStringLiteral("Devis"), QStringLiteral("D0001"), n, false, 10 * n);
    ASSERT_TRUE(openLines());
    lines->Montant[2]->setFocus();
    key(Qt::Key_F9);
    EXPECT_EQ(win::beepCount(), 1);
    for (int n = 0; n < 5; ++n)
        EXPECT_NEAR(lines->Montant[size_t(n)]->valeur(), 10 * (n + 1), kCent) << n;

    key(Qt::Key_F10);
    // The third line (30) is gone and those below move up one place. The freed fifth line is
    // blank, not zero.
    EXPECT_NEAR(lines->Montant[2]->valeur(), 40, kCent);
    EXPECT_EQ(lines->Montant[4]->Text(), QString());
    EXPECT_NEAR(lines->Total->valeur(), 10 + 20 + 40 + 50, kCent);

    // The arrows stay in the same column and wrap at both ends.
    lines->Libelle[0]->setFocus();
    key(Qt::Key_Up);
    EXPECT_TRUE(lines->Libelle[4]->hasFocus());
    key(Qt::Key_Down);
    EXPECT_TRUE(lines->Libelle[0]->hasFocus());
}

TEST_F(FooterLinesWindowTest, OnANetTotalOfZeroAnAmountKeepsTheWindowOpenAndTheStoredPercentage)
{
    // A text line carries no price, so the net total is 0 and an amount has no percentage. The
    // stored 4 % must survive the typing, and the division by zero must raise no message.
    addDocument(QStringLiteral("Devis"), QStringLiteral("D0002"), {text(QStringLiteral("Rien de chiffré"))});
    add(QStringLiteral("DevisPoste"), {{"Code", "D0002"}, {"NumLig", 1}, {"ChoixPC", false}, {"PourCent", 4.0},
                                       {"Montant", 40.0}, {"Libelle", "Déplacement"}});
    ASSERT_TRUE(openLines(QStringLiteral("D0002")));
    typeInto(lines->Montant[0], QStringLiteral("30"));
    EXPECT_TRUE(lines->isVisible());
    // Leaving out the first letter matches both "Erreur" and "erreur".
    EXPECT_TRUE(texts.filter(QStringLiteral("rreur")).isEmpty()) << texts.join(u'|').toStdString();
    EXPECT_NEAR(lines->PourCent[0]->valeur(), 4, 1e-9);
    EXPECT_NEAR(lines->Montant[0]->valeur(), 30, kCent);
}

TEST_F(FooterLinesWindowTest, ValidatingPacksTheLinesAndTheFooterTotalsFollow)
{
    ASSERT_TRUE(openLines());
    // Only the second and fourth lines are filled, so the gaps at 0 and 2 have to be closed on
    // validation.
    typeInto(lines->Libelle[1], QStringLiteral("Remise"));
    typeInto(lines->PourCent[1], QStringLiteral("5"));
    typeInto(lines->Libelle[3], QStringLiteral("Port"));
    typeInto(lines->Montant[3], QStringLiteral("20"));
    key(Qt::Key_F2);

    EXPECT_FALSE(lines && lines->isVisible());
    EXPECT_TRUE(pied->modified());
    // 5 % of 1000 plus 20 gives 70, hence a net of 1070.
    EXPECT_NEAR(shown(FooterField::Postes), 70, kCent);
    EXPECT_NEAR(shown(FooterField::TotalHTNet), 1070, kCent);
    const TotauxDocument t = pied->InfosPostes();
    ASSERT_EQ(t.NbPostes, 2);
    EXPECT_EQ(t.Postes[0].Libelle, QStringLiteral("Remise"));
    EXPECT_EQ(t.Postes[1].Libelle, QStringLiteral("Port"));

    // Saved with the footer, the percentage line keeps its rate when the
    // net total changes; the amount line keeps its amount.
    pied->activateWindow();
    press(Qt::Key_F2);
    EXPECT_EQ(stored("Libelle", 1), QStringLiteral("Remise"));
    EXPECT_EQ(stored("Libelle", 2), QStringLiteral("Port"));
    // The price is changed directly in the table and GetInfosPied() reads it again: 5 % of 2000 is
    // now 100, the 20 stays, and the net becomes 2120.
    base->Execute(QStringLiteral("UPDATE DevisLigne SET Pv = 2000, PvNet = 2000 WHERE Code = 'D0001'"));
    pied->GetInfosPied();
    EXPECT_NEAR(shown(FooterField::Postes), 100 + 20, kCent);
    EXPECT_NEAR(shown(FooterField::TotalHTNet), 2120, kCent);
}

TEST_F(FooterLinesWindowTest, QuittingWithChangesAsksNonDiscardsAnnulerStays)
{
    ASSERT_TRUE(openLines());
    typeInto(lines->PourCent[0], QStringLiteral("5"));
    // Reply 3 to the quitting question is "Annuler" and reply 2, further down, is "Non". Other
    // messages get 1.
    answer = [](const QString& t) { return t.contains(QStringLiteral("avant de quitter")) ? 3 : 1; };
    key(Qt::Key_Escape);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->isVisible());

    answer = [](const QString& t) { return t.contains(QStringLiteral("avant de quitter")) ? 2 : 1; };
    key(Qt::Key_Escape);
    EXPECT_FALSE(lines && lines->isVisible());
    // Discarded entries must leave the footer as it was: unmodified, and with no footer-line
    // amount.
    EXPECT_FALSE(pied->modified());
    EXPECT_NEAR(shown(FooterField::Postes), 0, kCent);
}

TEST_F(FooterLinesWindowTest, AReadOnlyDocumentShowsTheLinesWithoutEntry)
{
    // Here `true` makes the 5 a percentage, shown as 50 on the net of 1000.
    addFooterLine(QStringLiteral("Devis"), QStringLiteral("D0001"), 1, true, 5);
    ASSERT_TRUE(openLines(QStringLiteral("D0001"), QStringLiteral("Devis verrouillé"), true));
    EXPECT_NEAR(lines->Montant[0]->valeur(), 50, kCent);
    EXPECT_FALSE(lines->PourCent[0]->isEnabled());
    EXPECT_FALSE(lines->Bouton[0]->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_FALSE(lines && lines->isVisible());
}

TEST_F(FooterLinesWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFPostes"), [] {
        // The factory sets the title itself because no footer opens this window.
        auto* w = new frmDFPostes;
        w->setWindowTitle(QStringLiteral("Postes complémentaires (montants en Francs)"));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
