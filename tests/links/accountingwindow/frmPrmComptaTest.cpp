/*
 * Drives the accounting settings window with key strokes, focus changes and button clicks, then
 * reads the DefSteCompta row back with SQL to see what was really saved. SetUp opens a new company
 * for each test; a test may replace its settings row, but only before open(), because the window
 * shows what it loaded then. Fields are addressed by index through type(), and most tests end with
 * validate(), which saves and waits for the window to delete itself. The link hooks and the loaded
 * link settings are global, so TearDown puts them back for the next test.
 */
#include "links/accountingwindow/frmPrmCompta.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/AccountingLink.h"
#include "company/settings/ParametresSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "links/accounting/LienCompta.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class frmPrmComptaTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
    // Takes things down from the inside out: the window goes while the company database is still
    // open, then the link state, then the company and the task file, and the base fixture last.
    void TearDown() override
    {
        // The pointer is already null when the window closed itself, so this only deletes a window
        // that a test left open, as the refused folder test does.
        if (form)
            delete form.data();
        // FakeProgram stores lambdas that capture its own address, and it dies with the test body.
        // The hooks must therefore not outlive the test.
        resetAccountingLink();
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    static void execute(const QString& sql) { companyDatabase()->Execute(sql); }
    static QString stored(const char* field)
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT ") + QLatin1String(field)
                                                       + QStringLiteral(" FROM DefSteCompta"),
                                                   dao::dbOpenSnapshot);
        return rs->Eof() ? QStringLiteral("<none>") : rs->Fields(0).Value().toString();
    }

    // Loads the window before showing it, and makes it the active one: Qt gives keyboard focus
    // only inside the active window, and both type() and the focus checks rely on it.
    frmPrmCompta& open()
    {
        form = new frmPrmCompta;
        EXPECT_TRUE(form->Charge());
        form->show();
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Types into the field as the user does, then leaves it with the key.
    void type(int index, const QString& text, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus(Qt::TabFocusReason);
        // The focus change has to be handled before the keys arrive, since a refused field goes
        // back to the value it had on entry.
        QCoreApplication::processEvents();
        // With everything selected, the first key replaces the old content instead of adding to
        // it.
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, leave);
        QCoreApplication::processEvents();
    }
    // Sends F2 to the focused widget, or to the window if nothing has the focus. Deferred
    // deletions wait for the event loop, which a test does not return to, so they are delivered by
    // hand; only then does a null pointer prove that the window closed.
    void validate()
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << "the window closes";
    }

    QString dossier;
    QPointer<frmPrmCompta> form;
};

TEST_F(frmPrmComptaTest, AnEmptyProgramShowsTheTransferFileOnlyAndSavesIt)
{
    // In place of the settings a company starts with.
    execute(QStringLiteral("DELETE * FROM DefSteCompta"));
    execute(QStringLiteral("INSERT INTO DefSteCompta (TypeFicTrans, JalVente) VALUES ('', 'VT')"));
    Messages m;
    open();
    // Text() gives the code that is stored and text() the wording the user reads. The empty type
    // in the row is shown as F, and F reaches the table only on saving.
    EXPECT_EQ(form->Saisie[0]->Text(), "F");
    EXPECT_EQ(form->Saisie[0]->text(), "Fichier de transfert uniquement");
    EXPECT_EQ(form->LibelleRepertoire->text(), "Répertoire de transfert :");
    // isVisibleTo asks whether the field is hidden within the form, whatever the state of the form
    // on the screen.
    EXPECT_FALSE(form->Saisie[1]->isVisibleTo(form));
    EXPECT_EQ(form->Saisie[3]->Text(), "VT");
    EXPECT_EQ(form->Saisie[2]->Format(), "5;M;S") << "no search mark without a link";
    validate();
    EXPECT_EQ(stored("TypeFicTrans"), "F");
    EXPECT_EQ(stored("JalVente"), "VT");
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
}

TEST_F(frmPrmComptaTest, TheFirstVersionSavesTheDossierNumberAndSaysTheLinkIsNotInstalled)
{
    const QString compta = data() + "Compta/";
    ASSERT_TRUE(QDir().mkpath(compta + "Soc07"));
    Messages m;
    open();
    EXPECT_EQ(stored("TypeFicTrans"), "") << "the row is given to an empty table";
    // The field takes the code Z but typeLogiciel() answers A, and A is also what the table
    // receives.
    form->Saisie[0]->SetText("Z");
    EXPECT_EQ(form->typeLogiciel(), "A");
    EXPECT_EQ(form->LibelleRepertoire->text(), "Accès comptable :");
    EXPECT_TRUE(form->Saisie[1]->isVisibleTo(form));
    EXPECT_FALSE(form->Saisie[1]->isEnabled()) << "no dossier before a folder";
    type(13, compta);
    EXPECT_TRUE(form->Saisie[1]->isEnabled());
    // The unknown dossier brings a message but stays in the field, which is why it can still be
    // saved below.
    type(1, "Soc07");
    EXPECT_TRUE(m.any("Ce dossier n'existe pas")) << "no accounting program answers here";
    EXPECT_EQ(form->LienCpt->valeur(), 1);
    // Emptied so that the single message counted after the save can only come from the save.
    m.texts.clear();
    m.titles.clear();
    form->Bouton_Click(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(stored("TypeFicTrans"), "A");
    EXPECT_EQ(stored("Soc"), "Soc07");
    // The number is the end of the folder name: Soc07 gives 07, with its leading zero.
    EXPECT_EQ(stored("NumSoc"), "07");
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("La liaison avec la comptabilité ZUVKYB n'est pas\ninstallée"))
        << m.texts[0].toStdString();
    EXPECT_EQ(m.titles[0], "Information");
    EXPECT_EQ(accounting::lienCompta().socCompta, "Soc07") << "the link settings are loaded again";
    EXPECT_EQ(accounting::lienCompta().produit, "COMPTA");
}

TEST_F(frmPrmComptaTest, AFolderThatDoesNotExistIsRefused)
{
    Messages m;
    open();
    type(13, data() + "Absent");
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Répertoire non valide !");
    EXPECT_EQ(m.titles[0], "Comptabilité");
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[13]);
    // data() ends with a slash, which is cut off here to see the window put it back after turning
    // the path into capitals.
    const QString existing = data().chopped(1);
    type(13, existing);
    // Still one message, the one from the missing folder: this folder is accepted silently.
    EXPECT_EQ(m.texts.size(), 1);
    EXPECT_EQ(form->Saisie[13]->Text(), existing.toUpper() + '/') << "a long folder is kept whole";
}

// The folder field stores 255 characters: a longer path, typed or chosen,
// is refused with a word, never cut into another folder's.
TEST_F(frmPrmComptaTest, AFolderLongerThanItsFieldIsRefusedNotCut)
{
    QString longer = data();
    // Each turn adds 27 characters in a directory of its own, so the whole path passes the limit
    // while every name stays short enough for the file system. The folder is then created, leaving
    // length as the only ground for refusal.
    while (longer.size() <= 260)
        longer += QStringLiteral("Un dossier de comptabilite/");
    ASSERT_TRUE(QDir().mkpath(longer));
    const QString said = QStringLiteral("Le chemin de ce répertoire compte %1 caractères :\nil ne peut en compter plus de 255.");
    Messages m;
    open();
    type(13, longer);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(said.arg(longer.size()))) << m.texts[0].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[13]);
    EXPECT_EQ(form->Saisie[13]->Text(), longer.toUpper()) << "shown whole, as typed";

    m.texts.clear();
    form->Saisie[13]->SetText(data());
    {
        // Answers the file dialog in the user's place, within this block only. The window keeps
        // the folder of the chosen file, so the length it announces is that of the folder, without
        // "Transfert.txt".
        modal::ScopedResponder<OpenFileRequest> dialog([&](const OpenFileRequest&) { return longer + "Transfert.txt"; });
        form->Bouton_Click(2);
    }
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(said.arg(longer.size()))) << m.texts[0].toStdString();
    EXPECT_EQ(form->Saisie[13]->Text(), data()) << "the folder chosen before stays";

    // Exactly 255 characters: kept whole, as stored.
    QString fits = longer.left(255);
    fits = fits.left(fits.lastIndexOf(QLatin1Char('/')) + 1);
    fits += QString(255 - fits.size(), QLatin1Char('x'));
    ASSERT_TRUE(QDir().mkpath(fits));
    m.texts.clear();
    type(13, fits);
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
    validate();
    // Stored without a closing slash, unlike the shorter folder above: it would have been
    // character 256.
    EXPECT_EQ(stored("Rep"), fits.toUpper());
}

TEST_F(frmPrmComptaTest, RetentionAccountsKeepTheirRoots)
{
    Messages m;
    open();
    // Each field gets a wrong root, then a right one: 411000000 does not start with 4117 but
    // 411700000 does, and 512 does not start with 4 but 445 does. No accounting program is plugged
    // in, so these rules are the window's own.
    const struct {
        int field;
        const char* typed;
        bool kept;
        const char* message;
    } cases[] = {
        {9, "411000000", false, "Les comptes de Retenues de garantie\ndoivent être de racine 4117."},
        {9, "411700000", true, nullptr},
        {10, "512", false, "Les comptes de TVA sur R.G.\ndoivent être de racine 4."},
        {10, "445", true, nullptr},
    };
    for (const auto& c : cases) {
        m.texts.clear();
        const QString before = form->Saisie[size_t(c.field)]->Text();
        type(c.field, QLatin1String(c.typed));
        if (c.kept) {
            EXPECT_TRUE(m.texts.isEmpty()) << c.typed;
            // Without a link the account stays as typed: 445 is not filled up with zeros, as 701
            // is when a program answers.
            EXPECT_EQ(form->Saisie[size_t(c.field)]->Text(), QLatin1String(c.typed));
        } else {
            ASSERT_EQ(m.texts.size(), 1) << c.typed;
            EXPECT_EQ(m.texts[0], QStringLiteral("La racine saisie est invalide.\n\n") + QString::fromUtf8(c.message));
            EXPECT_EQ(form->Saisie[size_t(c.field)]->Text(), before) << "put back";
        }
    }
    validate();
    EXPECT_EQ(stored("CompteRG"), "411700000");
    EXPECT_EQ(stored("RacineTvaRG"), "445");
}

TEST_F(frmPrmComptaTest, SatelitHidesTheDossierAndNamesTheTransferFolder)
{
    // In place of the settings a company starts with.
    execute(QStringLiteral("DELETE * FROM DefSteCompta"));
    execute(QStringLiteral("INSERT INTO DefSteCompta (TypeFicTrans, Soc) VALUES ('A', 'Soc01')"));
    open();
    EXPECT_TRUE(form->Saisie[1]->isVisibleTo(form));
    // The letter S typed in the field picks the entry of that code. The row started as A with its
    // dossier visible, so the hidden fields below are a change made by this key.
    form->Saisie[0]->setFocus();
    QTest::keyClick(form->Saisie[0], Qt::Key_S);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Saisie[0]->Text(), "S");
    EXPECT_FALSE(form->Saisie[1]->isVisibleTo(form));
    EXPECT_FALSE(form->LibelleDossier->isVisibleTo(form));
    EXPECT_EQ(form->LibelleRepertoire->text(), "Répertoire de transfert :");
    EXPECT_TRUE(form->Saisie[13]->isEnabled());
    form->Saisie[0]->SetText("P");
    EXPECT_FALSE(form->Saisie[13]->isEnabled()) << "an edition finds its own folder";
    EXPECT_FALSE(form->Bouton[2]->isEnabled());
    EXPECT_TRUE(form->Saisie[1]->isVisibleTo(form));
}

// An accounting program that knows the journals AC (purchases) and VE
// (sales) and the accounts starting with 70 or 4117.
struct FakeProgram {
    // Every question in the order it came. The two choosers only record what they were asked and
    // choose nothing.
    QStringList asked;
    FakeProgram()
    {
        AccountingLink& l = accountingLink();
        l.programLinked = [] { return true; };
        l.chooseJournal = [this](QObject*, QObject*, const QString& type) { asked << "journal " + type; };
        l.chooseAccount = [this](QObject*, QObject*, const QString& roots) { asked << "compte " + roots; };
        // Code and type must match: AC passes for A and VE for V, while VE for A is refused and
        // gets an empty name.
        l.checkJournal = [this](QObject*, const QString& code, const QString& type, QString& nom) {
            asked << "controle " + code + " " + type;
            const bool ok = (code == "AC" && type == "A") || (code == "VE" && type == "V");
            nom = ok ? (type == "A" ? QStringLiteral("Achats") : QStringLiteral("Ventes")) : QString();
            return ok;
        };
        l.checkAccount = [this](QObject*, const QString& account, const QString&) {
            asked << "controle " + account;
            return account.startsWith("70") || account.startsWith("4117");
        };
    }
};

TEST_F(frmPrmComptaTest, WithAnActiveLinkJournalsAndAccountsAreCheckedByTheProgram)
{
    // In place of the settings a company starts with.
    execute(QStringLiteral("DELETE * FROM DefSteCompta"));
    execute(QStringLiteral("INSERT INTO DefSteCompta (TypeFicTrans, Soc, JalAchat, CompteF) "
                           "VALUES ('P', 'DOS1', 'AC', '706000000')"));
    // Declared before open() so that the hooks are in place while the window loads, and kept until
    // after the save.
    FakeProgram program;
    Messages m;
    open();
    EXPECT_TRUE(form->lienActif());
    EXPECT_EQ(form->typeLogiciel(), "P");
    EXPECT_EQ(form->Saisie[2]->Format(), "5;M;R;S");
    EXPECT_TRUE(form->Saisie[4]->Format().split(';').contains("R")) << form->Saisie[4]->Format().toStdString();

    type(3, "VE");
    EXPECT_EQ(form->NomJournal[1]->text(), "Ventes");
    // The row held AC here. A refused journal empties the field, while a refused account returns
    // to its value on entry.
    type(2, "VE");
    EXPECT_EQ(form->Saisie[2]->Text(), "") << "a sales journal is no purchases journal";
    EXPECT_EQ(form->NomJournal[0]->text(), "");
    // Filled up with zeros to nine digits, 701 becoming 701000000, before it replaces the
    // 706000000 that was loaded.
    type(4, "701");
    EXPECT_EQ(form->Saisie[4]->Text(), "701000000");
    type(5, "707");
    EXPECT_EQ(form->Saisie[5]->Text(), "707000000");
    // 790 starts with neither 70 nor 4117. The field was empty on entry, so it is empty again.
    type(6, "790");
    EXPECT_EQ(form->Saisie[6]->Text(), "") << "refused: back to its value on entry";
    type(9, "411700001");
    EXPECT_TRUE(program.asked.contains("controle 411700001"));

    form->Saisie[2]->setFocus();
    QCoreApplication::processEvents();
    // F4 opens the search of the focused field: journals of type A for purchases, accounts under
    // 4117 for retentions.
    QTest::keyClick(form->Saisie[2], Qt::Key_F4);
    form->Saisie[9]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(form->Saisie[9], Qt::Key_F4);
    EXPECT_TRUE(program.asked.contains("journal A"));
    EXPECT_TRUE(program.asked.contains("compte 4117"));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();

    validate();
    EXPECT_EQ(stored("JalAchat"), "");
    EXPECT_EQ(stored("JalVente"), "VE");
    EXPECT_EQ(stored("CompteF"), "701000000");
    EXPECT_EQ(stored("CompteMO"), "707000000");
    EXPECT_EQ(stored("CompteMat"), "");
    EXPECT_EQ(stored("TypeFicTrans"), "P");
    EXPECT_TRUE(accounting::lienCompta().actif);
    EXPECT_EQ(companyParameters().CompteF, "701000000") << "the company settings are loaded again";
}

// Esc is ignored as a character, not as a key: it presses "&Quitter;Ech",
// which leaves without saving.
TEST_F(frmPrmComptaTest, EscapePressesQuitWhichSavesNothing)
{
    open();
    type(7, "709");
    QTest::keyClick(form->Saisie[7], Qt::Key_Escape);
    // Handling one event may post another, so several rounds are run before looking at the window.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: already deleted, or hidden and still waiting for deletion.
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "Esc presses Quitter";
    EXPECT_EQ(stored("CompteRP"), "");
}

TEST_F(frmPrmComptaTest, TextsFitAtEveryScale)
{
    // The function builds and loads a new window at each call. It is not put in form, so TearDown
    // has nothing to delete here.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPrmCompta"), [] {
        auto* f = new frmPrmCompta;
        EXPECT_TRUE(f->Charge());
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
