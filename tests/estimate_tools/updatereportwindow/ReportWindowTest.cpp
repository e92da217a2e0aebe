/*
 * Opens the report window on three fixed estimates and checks its totals modes, row movement,
 * layout field and printed text. The fixture prepares a printing setup for the DEVACTUA layouts,
 * and open() adds the rows, shows the window and makes it active so that keys and focus reach it.
 * Tests then act through the grid or the layout field and read cells, headers, recorded messages
 * or the printed text back. Both the window and the list of messages keep their state between
 * steps, so the order of steps within a test matters.
 */
#include "estimate_tools/updatereportwindow/frmDevisResultat.h"

#include "estimate_tools/estimateupdate/UpdateFixture.h"

#include "core/forms/FormTable.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "printing/Edition.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <vector>

// GoogleTest finds this printer through QString's own namespace, the global one, so it has to stay
// outside the anonymous namespace below. It makes failures show the text itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Three rows for the fixture's estimates: D2's net total is 0.
class ReportWindowTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        // Needs the folder `dir`, hence after the base SetUp; for the same reason it is released
        // before the base TearDown.
        printing = std::make_unique<StandardLayoutPrinting>(QDir(dir.path()), QStringLiteral("DEVACTUA"));
    }
    void TearDown() override
    {
        // The window is closed first and pending events are run, so that it can finish closing.
        // The delete then removes it if it still exists; if closing destroyed it, the QPointer is
        // null.
        if (window)
            window->close();
        QCoreApplication::processEvents();
        delete window.data();
        forms::resetFormTable();
        printing.reset();
        UpdateTest::TearDown();
    }

    frmDevisResultat* open()
    {
        window = new frmDevisResultat;
        // After code and description come five totals before the update and the same five after
        // it. The fifth is the third plus the fourth: 200 + 14 = 214 before, 300 + 21 = 321 after.
        // The space after D1 is deliberate, as the cell must read "D1".
        window->AddNewLig(QStringLiteral("D1 "), QStringLiteral("Devis du 02/03/2026 - Dupont"), 100, 110, 200, 14,
                          214, 150, 165, 300, 21, 321, false, false);
        window->AddNewLig(QStringLiteral("D2"), QStringLiteral("<Accès réseau non autorisé>"), 50, 55, 0, 0, 0, 50, 55,
                          0, 0, 0, false, false);
        // The first flag is set for D3 alone. Its costs still read in F while its total reads in
        // E, which is what the margin test below relies on.
        window->AddNewLig(QStringLiteral("D3"), QStringLiteral("Devis du 02/03/2026 - Martin"), 10, 11, 20, 4, 24,
                          12, 13.2, 20, 4, 24, true, false);
        window->ActiveForm(nullptr, QStringLiteral("Compte-rendu de l'actualisation des tarifs"));
        // Without an active window, setFocus() on the layout field would not give it the keyboard
        // focus that the Tab and F4 tests need.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        return window;
    }
    QString title(int column) { return window->Grille->horizontalHeaderItem(column)->text(); }
    // Columns 2 and 3 show the figures before and after the update for the current mode.
    QStringList shown(int row) { return {window->cellText(row, 2), window->cellText(row, 3)}; }
    void key(int k)
    {
        QTest::keyClick(window->Grille, Qt::Key(k));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<StandardLayoutPrinting> printing;
    QPointer<frmDevisResultat> window;
    MessageRecorder messages;
};

TEST_F(ReportWindowTest, TheModesShowTwoTotalsAtATimeAndMarginsOfANullNetAreEmpty)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Compte-rendu de l'actualisation des tarifs"));
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
    EXPECT_EQ(window->rowCount(), 3);
    EXPECT_EQ(window->currentRow(), 0);
    EXPECT_EQ(window->cellText(0, 0), QStringLiteral("D1"));
    EXPECT_EQ(title(2), QStringLiteral("Déboursé précédent"));
    EXPECT_EQ(shown(0), QStringList({"100,00 F", "150,00 F"}));
    // Columns 4 to 15 stay hidden and hold the row's own figures: 4 is the first total before the
    // update and 8 the fifth, as the last two checks show.
    for (int c = 4; c < 16; ++c)
        EXPECT_TRUE(window->Grille->isColumnHidden(c)) << c;

    // The steps follow on from one another, each starting in the mode the last one left. Minus
    // from mode 0 goes round to 5, the margins. For D1 that is (200 - 110) / 200 = 45 % before and
    // (300 - 165) / 300 = 45 % after.
    const struct {
        int key;
        int mode;
        const char* first;
        QStringList row0;
    } steps[] = {
        {Qt::Key_Plus, 1, "Prix revient précédent", {"110,00 F", "165,00 F"}},
        {Qt::Key_Plus, 2, "H.T. Net précédent", {"200,00 F", "300,00 F"}},
        {Qt::Key_Minus, 1, "Prix revient précédent", {"110,00 F", "165,00 F"}},
        {Qt::Key_Minus, 0, "Déboursé précédent", {"100,00 F", "150,00 F"}},
        {Qt::Key_Minus, 5, "% Marge précédente", {"45,00", "45,00"}},
    };
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(window->mode(), s.mode);
        EXPECT_EQ(title(2), QString::fromUtf8(s.first));
        EXPECT_EQ(shown(0), s.row0);
    }
    EXPECT_EQ(title(3), QStringLiteral("% Marge actualisée"));
    // D2 has a net total of 0, which cannot be divided by, so both margins stay empty. For D3 the
    // cost is rounded to the cent before the margin is taken: (20 - 1.68) / 20 gives 91,60, where
    // the unrounded cost would give 91,62.
    EXPECT_EQ(shown(1), QStringList({"", ""}));
    // Costs in francs, computed in euros: 11 F are 1.68 E, 13.20 F 2.01 E.
    EXPECT_EQ(shown(2), QStringList({"91,60", "89,95"}));
    // The button goes round to the first mode.
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(window->mode(), 0);
    // Read in mode 0, the hidden cells keep their own currency side by side: cost in F, total in
    // E.
    EXPECT_EQ(window->cellText(2, 4), QStringLiteral("10,00 F"));
    EXPECT_EQ(window->cellText(2, 8), QStringLiteral("24,00 E"));
}

TEST_F(ReportWindowTest, ArrowsAndPagesMoveWithinTheRowsAndAClickBelowTakesTheLast)
{
    ASSERT_TRUE(open());
    // Moves build on one another: Up stays on the first row, Down goes to 1, PageDown to 2, a
    // further Down stays there, and PageUp returns to 0. The click below therefore starts from the
    // first row, and landing on the last one is its own effect.
    const struct {
        int key;
        int row;
    } moves[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_Down, 2}, {Qt::Key_PageUp, 0}};
    for (const auto& m : moves) {
        key(m.key);
        EXPECT_EQ(window->currentRow(), m.row) << m.key;
    }
    QWidget* viewport = window->Grille->viewport();
    // Three pixels above the bottom edge, under the three rows, where no cell lies.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 3));
    EXPECT_EQ(window->currentRow(), 2);
}

TEST_F(ReportWindowTest, PrintingListsEachEstimateWithItsTotalsBeforeAndAfter)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->Parametrage->Text(), QStringLiteral("1"));
    EXPECT_EQ(window->NomParametrage->text(), QStringLiteral("Compte-rendu standard"));
    window->Sortie->SetText(QStringLiteral("I"));
    QTest::keyClick(window->Grille, Qt::Key_F3);
    QCoreApplication::processEvents();
    const QString text = printing->printed();
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
    for (const char* shownText : {"Compte-rendu d'actualisation des devis", "D1", "Devis du 02/03/2026 - Dupont",
                                  "D2", "<Accès réseau non autorisé>", "D3", "Martin", "214,00", "321,00", "45,00",
                                  "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shownText))) << shownText << "\n" << text.toStdString();
    // Each row once: the list of codes ended after the third.
    EXPECT_EQ(text.count(QStringLiteral("Actualisé")), 3) << text.toStdString();

    // F2 prints as F3 does.
    QTest::keyClick(window->Grille, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(printing->printed().contains(QStringLiteral("Martin")));
}

TEST_F(ReportWindowTest, WithoutLayoutPrintingIsOffAndAnUnknownNumberIsRefused)
{
    ASSERT_TRUE(open());
    window->Parametrage->setFocus();
    QCoreApplication::processEvents();
    // Selected first so that 7 replaces the 1 instead of joining it. The number is checked when
    // Tab leaves the field, and the refused one gives way to 1 again.
    window->Parametrage->selectAll();
    QTest::keyClicks(window->Parametrage, QStringLiteral("7"));
    QTest::keyClick(window->Parametrage, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Ce paramétrage n'existe pas !"))) << qPrintable(messages.texts[0]);
    EXPECT_EQ(window->Parametrage->Text(), QStringLiteral("1"));
    // Closed before the layouts are deleted, so that the second open() meets a database without
    // any.
    window->close();
    QCoreApplication::processEvents();

    printing->layouts->Execute(QStringLiteral("DELETE * FROM Param WHERE TypParam = 'DEVACTUA'"));
    ASSERT_TRUE(open());
    // The recorder still holds the refusal from above, so the new message is the second, at index
    // 1.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été"))) << qPrintable(messages.texts[1]);
    EXPECT_EQ(messages.titles[1], QStringLiteral("Impression du compte-rendu"));
    EXPECT_FALSE(window->Bouton[1]->isEnabled());
    EXPECT_FALSE(window->Parametrage->isEnabled());
    EXPECT_FALSE(window->Sortie->isEnabled());
    // Its rows are shown all the same.
    EXPECT_EQ(window->rowCount(), 3);
}

TEST_F(ReportWindowTest, F4OnTheLayoutAsksThePrintDialogForTheNumberAndCopies)
{
    std::vector<printing::PrintDialogRequest> asked;
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        // The request is copied for checking after the dialog. The reply gives 1 as the layout
        // number, which the field must then show with its name.
        asked.push_back(r);
        return printing::PrintDialogRequest::Choice{true, QLatin1Char('I'), 1, 2};
    });
    ASSERT_TRUE(open());
    window->Parametrage->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(window->Parametrage, Qt::Key_F4);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].typeParam, QStringLiteral("DEVACTUA"));
    EXPECT_EQ(asked[0].numero, 1);
    EXPECT_EQ(window->Parametrage->Text(), QStringLiteral("1"));
    EXPECT_EQ(window->NomParametrage->text(), QStringLiteral("Compte-rendu standard"));
}

TEST_F(ReportWindowTest, TextsFitAtEveryScale)
{
    // The window is built through open(), so the texts are measured with its rows and title in
    // place.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDevisResultat"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
