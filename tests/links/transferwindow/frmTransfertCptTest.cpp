/*
 * Drives the accounting transfer form by keyboard against a company created afresh for each test.
 * The fixture opens the company, installs the accounting link and prepares a Compta folder. A test
 * then writes its link settings, loads the form and checks the messages, fields and files that
 * result. One test has the link find its journals in an accounting database, another writes a
 * transfer file, and the last checks how the form's texts fit. Settings are written before the
 * form is loaded, and forms go away before the company is closed.
 */
#include "links/transferwindow/frmTransVisu.h"
#include "links/transferwindow/frmTransfertCpt.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "links/accounting/LienCompta.h"
#include "links/accountinglink/InstallLink.h"
#include "platform/accounting/ClsProjet.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/accounting/ComptaDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class frmTransfertCptTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        accounting::installAccountingLink();
        compta = data() + "Compta/";
        ASSERT_TRUE(QDir().mkpath(compta));
        // The journal of calls outlives a single test, so it is emptied here; otherwise calls left
        // by an earlier test would break the check that it is empty.
        accountingprogram::callJournal().clear();
    }
    void TearDown() override
    {
        // The form is made with new and the QPointer does not own it, so surviving windows are
        // deleted here, while the company and its links are still open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmTransVisu*>(w) || qobject_cast<frmTransfertCpt*>(w))
                delete w;
        companyServices().closeLinks();
        resetAccountingLink();
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    static void execute(const QString& sql) { companyDatabase()->Execute(sql); }
    // Replaces the whole settings row, then reloads the parameters, because writing the table
    // alone would leave the values already loaded in force. Call it after SetUp has opened the
    // company and before the form is loaded.
    void settings(const QString& type, const QString& rep, const QString& soc, const QString& purchases)
    {
        execute("DELETE * FROM DefSteCompta");
        // NumSoc is cut from the folder name: "Soc01" gives "01", and an empty name gives an empty
        // number. The sales journal is left empty.
        execute(QStringLiteral("INSERT INTO DefSteCompta (TypeFicTrans, Rep, Soc, NumSoc, JalAchat, JalVente) "
                               "VALUES ('%1', '%2', '%3', '%4', '%5', '')")
                    .arg(type, rep, soc, soc.mid(3, 2), purchases));
        ChargeParametresCompta();
    }
    frmTransfertCpt& open()
    {
        form = new frmTransfertCpt;
        EXPECT_TRUE(form->Charge());
        form->show();
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Enters text as a user would. Selecting everything first makes the keys replace the old
    // content, and the final Tab leaves the field, which is what brings on the check of the
    // journal code.
    void type(int index, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    QString compta;
    QPointer<frmTransfertCpt> form;
};

TEST_F(frmTransfertCptTest, AJournalOfTheWrongTypeIsRefusedWithTheLinkMessage)
{
    ASSERT_TRUE(QDir().mkpath(compta + "Soc01"));
    schema::writeDatabase(schema::comptaDatabase("01"), compta + "Soc01/COMPTA01.Mdb");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(compta + "Soc01/Ste01.dat").open(QIODevice::WriteOnly);
    {
        // The block drops this database handle before the form is opened on the same accounting
        // folder.
        auto db = dao::OpenDatabase(compta + "Soc01/COMPTA01.Mdb");
        db->Execute("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')");
        db->Execute("INSERT INTO Journaux (Code, Nom, Type) VALUES ('AC', 'Achats', 'A')");
    }
    settings("A", compta, "Soc01", "AC");
    Messages m;
    open();
    ASSERT_TRUE(form->Saisie[3]->isVisible());
    // VT exists in the accounting database but has type V, while field 3 expects a purchase
    // journal, so the refusal concerns the type and not an unknown code.
    type(3, "VT");
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Le journal VT saisi n'est pas du bon type\nJournal d'achat attendu");
    EXPECT_EQ(form->Saisie[3]->Text(), "");

    // Clearing the recorder makes the next check cover the second entry alone.
    m.texts.clear();
    type(3, "AC");
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_EQ(form->LibelleJournaux[3]->text(), "Achats");
}

TEST_F(frmTransfertCptTest, ATransferFileLinkWritesTheFileWithoutAskingAnyProgram)
{
    settings("F", compta, "", "AC");
    execute("DELETE * FROM Tva");
    execute("INSERT INTO Tva (Code, Taux, CompteTvaDed) VALUES (1, 20, '445660000')");
    execute("INSERT INTO Fournisseur (Code, Nom) VALUES ('DUPONT', 'Dupont')");
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    // The 10th exists in every month, so the date is valid whenever the test runs, and going
    // through addMonths handles January by moving to the previous year.
    const QDate dated(lastMonth.year(), lastMonth.month(), 10);
    execute(QStringLiteral("INSERT INTO FactureFour (Code, [Date], CodeFou, TotalHT, TotalTVA, TotalTTC, TotalNet, "
                           "CalculEuro) VALUES ('FF0001', #%1#, 'DUPONT', 100, 20, 120, 120, True)")
                .arg(dated.toString("MM/dd/yyyy")));
    // The line agrees with its invoice: 1 x 100 before tax, with VAT code 1 at 20 percent, gives
    // 20 of tax and the 120 total.
    execute("INSERT INTO FactureFourLigne (Code, NumLig, Qte, PA, Compte, CodeTva) "
            "VALUES ('FF0001', 1, 1, 100, '601000000', 1)");

    Messages m;
    open();
    EXPECT_FALSE(form->Saisie[2]->isVisible()) << "no sales journal";
    EXPECT_TRUE(form->Non[2]->isVisible());
    EXPECT_EQ(form->LibelleJournaux[3]->text(), "Journal des achats");
    QTest::keyClick(form->Saisie[3], Qt::Key_F2);
    QCoreApplication::processEvents();

    EXPECT_TRUE(m.texts.contains("Vous avez demandé à transférer :\nle journal d'achat.\n\nConfirmez-vous votre choix ?"))
        << m.texts.join("|").toStdString();
    EXPECT_EQ(m.texts.last(), "3 écritures générées.");
    QFile file(compta + "ECRAC.DAT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One invoice gives three entries, so the file holds 3 x 922 = 2766 bytes; a missing or extra
    // entry changes the size.
    EXPECT_EQ(file.size(), 3 * 922);
    EXPECT_TRUE(accountingprogram::callJournal().isEmpty()) << accountingprogram::callJournal().join("|").toStdString();
    ASSERT_TRUE(form->visu());
    // Row 2 is the supplier side of the invoice, on account 401000000 with the full 120.
    EXPECT_EQ(form->visu()->cell(2, 3), "401000000");
    EXPECT_TRUE(form->visu()->cell(2, 6).startsWith("120")) << form->visu()->cell(2, 6).toStdString();
    EXPECT_TRUE(form->visu()->cell(2, 6).endsWith(" E"));

    m.texts.clear();
    // The shortcut is a toggle: the first press changes the title and shows a message, and the
    // second puts the plain title back.
    QTest::keyClick(form.data(), Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(form->windowTitle(), "Transfert comptable (à nouveau)");
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Vous avez activé le mode permettant de transférer"));
    QTest::keyClick(form.data(), Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(form->windowTitle(), "Transfert comptable");
}

TEST_F(frmTransfertCptTest, TextsFitAtEveryScale)
{
    settings("F", compta, "", "AC");
    Messages m;
    // The factory loads a new form on every call, so the settings above must already be in place
    // when the check asks for one.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmTransfertCpt"), [] {
        auto* f = new frmTransfertCpt;
        EXPECT_TRUE(f->Charge());
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();
}

} // namespace
