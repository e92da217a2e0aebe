/*
 * These tests open the discount grid of one manufacturer on a real company database, edit it
 * through cells, keys and buttons, then read the tables back with SQL. The fixture opens a company
 * and inserts two manufacturers with their families and a few discounts before any window exists.
 * The grid keeps its edits to itself until Bouton 1 writes them, while Bouton 0 closes without
 * writing. Rows are addressed by number, and headings and separators count as rows.
 */
#include "catalogues/cletariffwindow/frmInterCleRem.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// The window is held by a QPointer, which turns null when the window is destroyed. Tests rely on
// this to see that it closed, and TearDown to avoid deleting it twice.
class DiscountGridTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        setCurrentFolderName(createCompany("Entreprise Martin"));
        // companyDatabase() is used only after the company has been opened, and the rows go in
        // before the grid reads them.
        ASSERT_EQ(OuvreSociete(), 0);
        auto& db = *companyDatabase();
        db.Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu, Remise) VALUES ('12', 'LEGRAND', True, 3)");
        db.Execute("INSERT INTO ImportCleFamille (CodeFam, NomFam, Visu, Remise) VALUES ('7', 'HAGER', True, 0)");
        for (const char* code : {"A", "B", "101"})
            db.Execute(QStringLiteral("INSERT INTO ImportCleRemise (CodeFam, NomFam, CodeRem) VALUES ('12', 'LEGRAND', '%1')")
                           .arg(QString::fromLatin1(code)));
        db.Execute("INSERT INTO ImportCleRemise (CodeFam, NomFam, CodeRem) VALUES ('7', 'HAGER', '200')");
        // Only family A and the global discount have a row. B and 101 start without one, so a test
        // can see a row being created.
        db.Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'A', 10, 5)");
        db.Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '', 3, 0)");
    }
    void TearDown() override
    {
        // The window goes first, while the company it works on is still open.
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    frmInterCleRem& open(const QString& code)
    {
        form = frmInterCleRem::ActiveForm(nullptr, code);
        EXPECT_FALSE(form.isNull());
        // Without an active window, the focus moves and key presses of the tests would not reach
        // the fields.
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Lines are numbered from 1. Heading texts sit in the CodeRem column too, so they come out
    // among the codes.
    QStringList codes()
    {
        QStringList out;
        for (int i = 1; i <= form->grille().CurMaxLigne(); ++i)
            out << form->grille().DonneeL(i, "CodeRem").toString();
        return out;
    }
    QPointer<frmInterCleRem> form;
};

} // namespace

TEST_F(DiscountGridTest, ShowsTheManufacturerWithItsTwoHeadingsOrOnlyTheProductOne)
{
    open("12");
    EXPECT_EQ(form->windowTitle(), "Remises constructeur");
    EXPECT_EQ(form->Saisie[0]->text(), "12");
    EXPECT_EQ(form->Saisie[1]->text(), "LEGRAND");
    EXPECT_EQ(codes(), (QStringList{"Familles de remise :", "A", "B", "", "Familles de produit :", "101"}));
    EXPECT_EQ(form->grille().DonneeL(2, "Rem1").toDouble(), 10);
    EXPECT_EQ(form->grille().DonneeL(2, "Rem2").toDouble(), 5);
    // The next open() overwrites the pointer, and TearDown would then delete only the second
    // window.
    delete form.data();

    open("7");
    // With no discount family, both the first heading and the blank separator disappear.
    EXPECT_EQ(codes(), (QStringList{"Familles de produit :", "200"}));
}

TEST_F(DiscountGridTest, ValidatingRemovesALineSetBackToZeroAndWritesTheGlobalDiscount)
{
    open("12");
    form->grille().setDonneeL(2, "Rem1", 0);
    form->grille().setDonneeL(2, "Rem2", 0);
    form->grille().setDonneeL(6, "Rem1", 6);
    form->Saisie[2]->setFocus();
    form->Saisie[2]->selectAll();
    QTest::keyClicks(form->Saisie[2], "7,5");
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    // The closed window is destroyed by a deferred event. No event loop runs here, so the event is
    // sent by hand before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "Valider closes the window";

    QStringList remises;
    for (auto rs = companyDatabase()->OpenRecordset(
             "SELECT CodeRem, Remise1, Remise2 FROM RemiseCle WHERE CodeFam = '12' ORDER BY CodeRem", dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        remises << QStringLiteral("%1|%2|%3")
                       .arg(rs->Fields(0).Value().toString())
                       .arg(rs->Fields(1).Value().toDouble())
                       .arg(rs->Fields(2).Value().toDouble());
    // A is gone, B never had a rate and gets no row, and the global row, with its empty code,
    // sorts first.
    EXPECT_EQ(remises, (QStringList{"|7.5|0", "101|6|0"}));
    auto fam = companyDatabase()->OpenRecordset("SELECT Remise FROM ImportCleFamille WHERE CodeFam = '12'",
                                                dao::dbOpenSnapshot);
    // The global discount is kept in two places, the row with the empty code and the
    // manufacturer's own Remise, which was 3.
    EXPECT_EQ(fam->Fields(0).Value().toDouble(), 7.5);
}

TEST_F(DiscountGridTest, QuitterWritesNothing)
{
    open("12");
    form->grille().setDonneeL(2, "Rem1", 0);
    form->grille().setDonneeL(2, "Rem2", 0);
    QTest::mouseClick(form->Bouton[0], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto rs = companyDatabase()->OpenRecordset("SELECT Remise1 FROM RemiseCle WHERE CodeFam = '12' AND CodeRem = 'A'",
                                               dao::dbOpenSnapshot);
    // The row itself must have survived, with its 10, although both cells were set to 0.
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toDouble(), 10);
}

TEST_F(DiscountGridTest, F4InADiscountCellGivesTheGlobalDiscountThenNone)
{
    open("12");
    form->grille().MoveCellule(3, "Rem2"); // family B
    form->grille().SetFocus();
    // Cells are edited through one shared control, which must have the focus to receive F4.
    ASSERT_EQ(QApplication::focusWidget(), form->Cellule);
    QTest::keyClick(form->Cellule, Qt::Key_F4);
    // The key is pressed in the second column but fills both: the global 3 in the first, 0 in the
    // second.
    EXPECT_EQ(form->grille().DonneeL(3, "Rem1").toDouble(), 3);
    EXPECT_EQ(form->grille().DonneeL(3, "Rem2").toDouble(), 0);
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // B had no row before, so this one was created by validating.
    auto rs = companyDatabase()->OpenRecordset(
        "SELECT Remise1, Remise2 FROM RemiseCle WHERE CodeFam = '12' AND CodeRem = 'B'", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toDouble(), 3);
    EXPECT_EQ(rs->Fields(1).Value().toDouble(), 0);
}
