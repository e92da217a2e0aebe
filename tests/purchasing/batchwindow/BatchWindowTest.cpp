/*
 * Drives the batch window as a user would, by typing into its fields and pressing F2, then looks
 * at what reached the print engine, the message texts and the database. For printing, the engine's
 * archive hook stands in for the printer and asks the window for its codes through FROMZUVIMPR. A
 * default layout has to be recorded before a print window is opened, while a deletion window needs
 * none. The form is held in a QPointer because the window can close itself once its work is done.
 */
#include "purchasing/batchdocuments/BatchFixture.h"

#include "core/forms/FormTable.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionCaller.h"
#include "printing/engine/PrintEngine.h"
#include "purchasing/batchwindow/frmImpSupGrp.h"

#include "support/FormTexts.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>

namespace {

// The window on the batch company; the print engine records what it is
// asked to print instead of printing it.
class BatchWindowTest : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        // The base fixture opens the company first; this table is then added to it from the
        // company schema.
        schema::createTable(*base, *schema::companyDatabase().table(QStringLiteral("SysPositFiches")));
    }
    void TearDown() override
    {
        // A test may end with its window already gone. The QPointer is then null, so close is
        // skipped and the delete below does nothing.
        if (form)
            form->close();
        QCoreApplication::processEvents();
        delete form.data();
        // The hook is shared by the whole process and its lambdas hold references to locals of the
        // test that set them, so it must not outlive that test.
        printing::engineServices().archive = nullptr;
        forms::resetFormTable();
        BatchTest::TearDown();
    }
    void defaultLayout(const QString& edition)
    {
        // The default is kept per station and per edition. For CDEFOUR the key is
        // ParamDéfaut_CDEFOUR with the value 1, which the window later shows in Parametrage and
        // passes on as NumParam.
        EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(),
                              QStringLiteral("ParamDéfaut_") + edition, 1);
    }
    void order(const QString& code, const QDate& date)
    {
        add("CmdFou", {{"Code", code}, {"DateCmd", date}, {"CodeFou", "POINTP"}});
    }
    void type(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        // Selecting everything makes the typed text replace what the field held instead of being
        // added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QPointer<frmImpSupGrp> form;
};

TEST_F(BatchWindowTest, PrintingAllOrdersGivesTheEngineEachCodeOnceWithinTheDates)
{
    defaultLayout("CDEFOUR");
    order("C2", QDate(2026, 3, 2));
    order("C1", QDate(2026, 3, 1));
    order("C0", QDate(2025, 3, 1));
    QStringList titres;
    QVariantList answers;
    // Plays the engine's part: it notes the edition asked for, starts a copy, then reads one value
    // more than there are orders in the period, so that the end mark is seen too.
    printing::engineServices().archive = [&](printing::DescriptionEdition& e) {
        titres << e.TypeEdition + "|" + e.Titre + "|" + QString::number(e.NumParam);
        e.Feuille->FROMZUVIMPR(printing::kCallCopyStart, {});
        for (int i = 0; i < 3; ++i)
            answers << e.Feuille->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("CODECOURANT")});
    };
    form = frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kImpression, "CMDFOU");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Edition des commandes");
    EXPECT_EQ(form->Parametrage->Text(), "1");
    form->Sortie->SetText("V");
    type(form->Debut, "01/01/2026");
    // F2 launches the print, and the hook has run by the time the call returns, so its results can
    // be checked at once.
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(titres, QStringList{"CDEFOUR|Impression des commandes|1"});
    EXPECT_EQ(answers, QVariantList({"C1", "C2", "_VIDE"}));
    // Printing leaves the orders in place, including C0, which the date filter kept out of the
    // print.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFou"), 3);
}

// The date fields show two digits of the year once left: the period is
// still 2031's, not 1931's.
TEST_F(BatchWindowTest, DatesTypedPast2029BoundTheOrdersWithTheirCentury)
{
    defaultLayout("CDEFOUR");
    order("C1", QDate(2031, 3, 2));
    order("C0", QDate(2030, 3, 1));
    QVariantList answers;
    printing::engineServices().archive = [&](printing::DescriptionEdition& e) {
        e.Feuille->FROMZUVIMPR(printing::kCallCopyStart, {});
        for (int i = 0; i < 2; ++i)
            answers << e.Feuille->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("CODECOURANT")});
    };
    form = frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kImpression, "CMDFOU");
    ASSERT_TRUE(form);
    form->Sortie->SetText("V");
    // Focus changes are delivered only within an active window, and it is on leaving a date field
    // that its text is shortened.
    QApplication::setActiveWindow(form);
    type(form->Debut, "01/01/2031");
    QTest::keyClick(form->Debut, Qt::Key_Tab);
    type(form->Fin, "31/12/2031");
    QTest::keyClick(form->Fin, Qt::Key_Tab);
    EXPECT_EQ(form->Debut->Text(), "01/01/31");
    // The text now reads 01/01/31, yet the criteria must still give 2031. A period read as 1931
    // would leave C1 out and the print would be empty.
    EXPECT_EQ(form->criteres().debut, QDate(2031, 1, 1));
    EXPECT_EQ(form->criteres().fin, QDate(2031, 12, 31));
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(answers, QVariantList({"C1", "_VIDE"}));
}

// The delivered layout: each order of the period on the careful printer
// with its supplier, its lines and its total.
TEST_F(BatchWindowTest, TheDeliveredLayoutPrintsEachOrderWithItsLines)
{
    // No call to defaultLayout() here: this object has to be in place before ActiveForm, which
    // gives no window when the edition has no default layout.
    StandardLayoutPrinting printing(QDir(dir.path()), QStringLiteral("CDEFOUR"));
    add("CmdFou", {{"Code", "C1"}, {"DateCmd", QDate(2026, 3, 1)}, {"CodeFou", "POINTP"}, {"TotalHT", 250}});
    add("CmdFouLigne", {{"Code", "C1"}, {"NumLig", 1}, {"CodeElem", "BETON"}, {"Libelle", "Béton prêt à l'emploi"},
                        {"Qte", 5}, {"PA", 50}, {"PaNet", 50}});
    order("C2", QDate(2026, 3, 2));
    form = frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kImpression, "CMDFOU");
    ASSERT_TRUE(form) << texts.join('|').toStdString();
    form->Sortie->SetText("I");
    type(form->Debut, "01/01/2026");
    QTest::keyClick(form, Qt::Key_F2);
    const QString text = printing.printed();
    // The blank required after the code keeps C1 from being found inside a longer code such as
    // C10. C2 has no lines and must still be printed.
    for (const char* code : {"C1", "C2"})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Commande n°\\s+") + code + "\\s")))
            << code << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2026"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("POINTP"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("BETON\\s+Béton prêt à l'emploi\\s+5,00\\s+50,00"))))
        << qPrintable(text);
    // The total agrees with the single line: 5 units at 50,00 make 250,00.
    EXPECT_TRUE(text.contains(QStringLiteral("250,00"))) << qPrintable(text);
}

TEST_F(BatchWindowTest, NoDefaultLayoutNoPrintWindow)
{
    order("C1", QDate(2026, 3, 1));
    // Without a recorded default, ActiveForm returns null and explains itself in a message, so a
    // caller has to test the result before using it.
    EXPECT_FALSE(frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kImpression, "CMDFOU"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().startsWith("i#Aucun paramétrage d'édition n'a été@défini pour cette option."))
        << texts.first().toStdString();
}

TEST_F(BatchWindowTest, DeletionAsksForADocumentThenDeletesTheOneTyped)
{
    invoice("F1", 100);
    invoice("F2", 100);
    form = frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kSuppression, "FACCLI");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Suppression des factures");
    // The layout field exists only when printing; code shared by both modes must expect a null
    // pointer here.
    EXPECT_EQ(form->Parametrage, nullptr);
    // With no document typed, F2 must stop at the message. Were the empty field taken as "all",
    // both invoices would be deleted.
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(texts.last(), "!#La zone 'Facture' doit être renseignée !");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 2);
    type(form->Code, "F1");
    // Moving the focus away makes the window take in the typed code before F2 is pressed.
    form->Debut->setFocus();
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(texts.last(), "i#1 / 1 facture supprimée.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 1);
    EXPECT_EQ(value("SELECT Code FROM Facture").toString(), "F2");
    QCoreApplication::processEvents();
    // After a deletion the window may be destroyed or merely hidden; both count as closed.
    EXPECT_TRUE(!form || !form->isVisible());
}

TEST_F(BatchWindowTest, ADocumentGivenByItsCallerIsChosenWithItsParty)
{
    defaultLayout("CDEFOUR");
    order("C1", QDate(2026, 3, 1));
    form = frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kImpression, "CMDFOU", "C1");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Code->Text(), "C1");
    // The label is built from the order's date and the supplier's name, while Tiers receives the
    // supplier's code.
    EXPECT_EQ(form->Libelle->text(), "01/03/26 - Point P");
    EXPECT_EQ(form->Tiers->Text(), "POINTP");
    EXPECT_EQ(form->criteres().pieces.kind, documents::BatchChoice::One);
}

TEST_F(BatchWindowTest, TextsFitAtEveryScale)
{
    invoice("F1", 100);
    // The check is handed a function that opens the window, not a window already open. Deletion
    // mode is used, so no default layout has to be recorded first.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmImpSupGrp"), [] {
        return frmImpSupGrp::ActiveForm(nullptr, frmImpSupGrp::kSuppression, "FACCLI");
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
