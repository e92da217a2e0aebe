/*
 * Drives the finance link window with simulated clicks and keys on a company created for the test,
 * then checks three places: the fields of the window, the shared link state, and what the company
 * database and the dossier folder hold. The fixture opens the company before the window, and
 * deletes the window before it releases the finance module. Questions are answered by a scripted
 * responder, which has to exist before the step that asks. The link state lives outside the
 * fixture, so it is put back by hand after each test.
 */
#include "links/financewindow/frmPrmFinancier.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "links/finance/LienFinancierState.h"
#include "links/finance/ModuleFinancier.h"
#include "lists/choice/frmListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/finance/FinanceDossierStore.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

using financelink::etatFinancier;

namespace {

// Every message with its title and buttons, answered in turn.
struct Asked {
    QStringList texts;
    QStringList titles;
    QStringList buttons;
    // Button numbers count from 1 in the order of the captions: with
    // "R&emplacer;&Renommer;Annuler", 2 means Renommer. They are consumed from the front, one per
    // message.
    QList<int> answers;
    // The lambda holds a pointer to this object, so an Asked must stay where it was built. The
    // responder is declared last because it writes to the lists above: they exist before the first
    // message and outlive it.
    modal::ScopedResponder<messages::MessageRequest> responder{[this](const messages::MessageRequest& r) {
        texts << r.text();
        titles << r.title;
        QStringList captions;
        for (const messages::MessageButton& b : r.buttons)
            captions << b.caption;
        buttons << captions.join(QLatin1Char(';'));
        // Once the answers run out the first button is taken, so an unexpected question does not
        // stop a test. A test that expects none has to check texts.
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }};
};

class frmPrmFinancierTest : public ShellTest {
protected:
    // The company must be open before the dossiers folder is set and a window is built, since the
    // tests read and write through companyDatabase().
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Entreprise Martin")));
        ASSERT_EQ(OuvreSociete(), 0);
        finances = data() + QStringLiteral("Financier");
        ASSERT_TRUE(QDir().mkpath(finances));
        finance::setDossiersFolder(finances);
    }
    // Order matters: the window goes first because it works on the link state, then the finance
    // module, then the company. The flag and the product name are reset by hand, or the next test
    // would start with the link of this one.
    void TearDown() override
    {
        // The QPointer is already null when the window closed itself during the test.
        if (form)
            delete form.data();
        financelink::LibereModuleFinancier();
        etatFinancier().lien = false;
        etatFinancier().produit = QStringLiteral("DAVIDOVE");
        finance::setDossiersFolder({});
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    // The company as it opens with the link on that dossier.
    void linkedTo(const QString& dossier)
    {
        companyDatabase()->Execute(QStringLiteral("INSERT INTO DefSteFinancier (Lien, Dossier) VALUES (True, '")
                                   + dossier + QStringLiteral("')"));
        financelink::InitialiseLienFinancier(*companyDatabase());
    }
    // Returns an invalid QVariant when the table has no row. The tests use this to tell "nothing
    // was saved" from a saved False.
    static QVariant stored(const char* field)
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT ") + QLatin1String(field)
                                                       + QStringLiteral(" FROM DefSteFinancier"),
                                                   dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    static bool exists(const QString& dossier) { return finance::dossierExists(dossier); }

    // The window is created on the heap without a parent and followed through a QPointer, so form
    // turns null when the window deletes itself. It is shown and made active because the key tests
    // depend on keyboard focus.
    frmPrmFinancier& open()
    {
        form = new frmPrmFinancier;
        EXPECT_TRUE(form->Charge());
        form->show();
        QApplication::setActiveWindow(form);
        return *form;
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Replaces the whole text of the dossier field as a user would, then leaves it with Tab. The
    // tests expect the code to be checked, and the questions asked, by the time this returns.
    void type(const QString& text)
    {
        ctl::StdSais* f = form->Saisie;
        f->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        f->selectAll();
        // keyClicks with an empty text would send no key and leave the old code in place, so
        // emptying needs the Delete key on the selection.
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The key goes to the widget that has the focus, or to the window when none has it. A test for
    // a key of the dossier field must therefore focus that field first.
    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), key);
        // Outside a running event loop, processEvents() does not carry out deleteLater(). Sending
        // the deferred deletions here makes form null right after a key that closes the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Empty when no dossier is open, that is when the shared state holds no object.
    QString openDossier() const { return etatFinancier().objet ? etatFinancier().objet->Dossier : QString(); }

    QString finances;
    QPointer<frmPrmFinancier> form;
};

// Ticking the box changes the shared state at once, while the database is written when F2
// validates. The test follows both, then opens the finance dossier itself to see that it carries
// the name of the company.
TEST_F(frmPrmFinancierTest, TickingTheLinkAndGivingADossierSavesTheSettingsAndNamesTheDossier)
{
    Asked asked;
    open();
    EXPECT_FALSE(form->LienFin->isVisibleTo(form));
    click(form->Coche[0]);
    EXPECT_TRUE(etatFinancier().lien);
    EXPECT_TRUE(form->LienFin->isVisibleTo(form)) << "the finance program answered";
    type(QStringLiteral("FIN1"));
    EXPECT_EQ(form->Saisie->Text(), "FIN1");
    EXPECT_EQ(openDossier(), "FIN1");
    EXPECT_EQ(form->Coche[1]->valeur(), 1) << "the first application of a dossier is its master";
    press(Qt::Key_F2);
    ASSERT_TRUE(form.isNull()) << "the window closes once saved";
    EXPECT_TRUE(asked.texts.isEmpty()) << asked.texts.join('|').toStdString();
    EXPECT_EQ(stored("Lien").toBool(), true);
    EXPECT_EQ(stored("Dossier").toString(), "FIN1");
    auto fin = finance::openDossier(QStringLiteral("FIN1"));
    auto rs = fin->OpenRecordset(QStringLiteral("SELECT RaisonSociale FROM Dossier"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), "Entreprise Martin");
}

// Each case starts linked to FIN1 and types FIN2. With answer 2 (Renommer) the field and the open
// dossier become FIN2, FIN1 is gone and FIN2 exists. With answer 3 the field goes back to FIN1 and
// FIN2 is not created.
TEST_F(frmPrmFinancierTest, ChangingTheDossierCodeAsksToReplaceRenameOrCancel)
{
    struct Case {
        int answer;
        const char* field;
        bool oldKept;
        bool newMade;
    };
    // Replacing and renaming leave the same traces here because this company is the master of
    // FIN1.
    const Case cases[] = {
        {3, "FIN1", true, false},  // Annuler
        {2, "FIN2", false, true},  // Renommer
        {1, "FIN2", false, true},  // Remplacer: the master's old dossier goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        linkedTo(QStringLiteral("FIN1"));
        ASSERT_EQ(openDossier(), "FIN1");
        Asked asked;
        asked.answers = {c.answer};
        open();
        EXPECT_EQ(form->Saisie->Text(), "FIN1");
        EXPECT_EQ(form->Coche[1]->valeur(), 1);
        type(QStringLiteral("FIN2"));
        ASSERT_EQ(asked.texts.size(), 1) << asked.texts.join('|').toStdString();
        EXPECT_TRUE(asked.texts[0].startsWith(QStringLiteral("Vous avez remplacé le dossier FIN1 par le dossier FIN2")));
        EXPECT_EQ(asked.titles[0], "Lien financier");
        EXPECT_EQ(asked.buttons[0], "R&emplacer;&Renommer;Annuler");
        EXPECT_EQ(form->Saisie->Text(), QLatin1String(c.field));
        EXPECT_EQ(openDossier(), QLatin1String(c.field));
        EXPECT_EQ(exists(QStringLiteral("FIN1")), c.oldKept);
        EXPECT_EQ(exists(QStringLiteral("FIN2")), c.newMade);
        EXPECT_EQ(form->Coche[1]->valeur(), 1);

        // The cases share one fixture, so its state is undone by hand: window, then module, then
        // the stored row, then the files. A FIN1 or FIN2 left in the folder would falsify the
        // exists() checks of the next case.
        delete form.data();
        financelink::LibereModuleFinancier();
        companyDatabase()->Execute(QStringLiteral("DELETE * FROM DefSteFinancier"));
        for (const QString& f : QDir(finances).entryList(QDir::Files))
            QFile::remove(QDir(finances).filePath(f));
    }
}

// The field is emptied twice in the same window. The first answer, 2, restores FIN1 and keeps the
// file; the second, 1, deletes the dossier, closes it and unticks the master box.
TEST_F(frmPrmFinancierTest, EmptyingTheDossierOfItsMasterDeletesItOnlyWhenConfirmed)
{
    linkedTo(QStringLiteral("FIN1"));
    Asked asked;
    asked.answers = {2, 1}; // Conserver, then Supprimer
    open();
    type(QString());
    ASSERT_EQ(asked.texts.size(), 1);
    EXPECT_TRUE(asked.texts[0].contains(QStringLiteral("Vous avez supprimé le lien entre le dossier")));
    EXPECT_EQ(asked.buttons[0], "&Supprimer;&Conserver");
    EXPECT_EQ(form->Saisie->Text(), "FIN1") << "Conserver gives the code back";
    EXPECT_TRUE(exists(QStringLiteral("FIN1")));

    type(QString());
    EXPECT_EQ(asked.texts.size(), 2);
    EXPECT_FALSE(exists(QStringLiteral("FIN1")));
    EXPECT_EQ(openDossier(), "");
    EXPECT_EQ(form->Coche[1]->valeur(), 0);
}

TEST_F(frmPrmFinancierTest, AMissingFinanceProgramOffersToLocateIt)
{
    const QString programme = data() + QStringLiteral("Programmes/ZuvKyb/");
    ASSERT_TRUE(QDir().mkpath(programme));
    // An empty file is enough, as the test needs no more than a path to hand back.
    QFile exe(programme + QStringLiteral("Davidove.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    // This folder is not created, which is how the test makes the finance program missing.
    finance::setDossiersFolder(data() + QStringLiteral("absent"));

    QStringList requests;
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        // The filter contains bars of its own, so in the expected text the title is the part
        // before the first bar.
        requests << r.title + QLatin1Char('|') + r.filter;
        return programme + QStringLiteral("Davidove.exe");
    });
    Asked asked;
    asked.answers = {2}; // Non: the link is not made
    open();
    type(QStringLiteral("FIN1"));
    click(form->Coche[0]);
    ASSERT_EQ(asked.texts.size(), 1);
    EXPECT_TRUE(asked.texts[0].contains(QStringLiteral("(DAVIDOVE.EXE) ?")));
    EXPECT_EQ(asked.buttons[0], "&Oui;&Non");
    EXPECT_EQ(form->Coche[0]->valeur(), 0);
    EXPECT_EQ(form->Saisie->Text(), "") << "the boxes and the dossier are cleared";
    EXPECT_FALSE(etatFinancier().lien);
    EXPECT_TRUE(requests.isEmpty());

    // The earlier answer has been consumed, so the list is filled again before the same box is
    // clicked a second time.
    asked.answers = {1}; // Oui: the user shows where the program is
    click(form->Coche[0]);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], "Répertoire d'accès au Financier|ZUVKYB Financier Pradellonier|DAVIDOVE.Exe|"
                           "Applications|*.Exe|Tous|*.*");
    EXPECT_EQ(form->Coche[0]->valeur(), 1);
    EXPECT_NE(etatFinancier().objet, nullptr);
    // The setting holds the folder with its final slash, without the file name: the chosen
    // ".../ZuvKyb/Davidove.exe" is stored as ".../ZuvKyb/".
    EXPECT_EQ(LitParametre(QStringLiteral("Financier"), QStringLiteral("Repertoire")), programme)
        << "the next start finds the program there";
}

// F2 on a ticked link without a dossier must not write a row whichever button is chosen. Answer 1
// keeps the window open with the box unticked; answer 2 closes it and drops the link from the
// shared state.
TEST_F(frmPrmFinancierTest, ValidatingATickedLinkWithoutDossierOffersToChangeItOrLeave)
{
    Asked asked;
    asked.answers = {1}; // Modifier
    open();
    click(form->Coche[0]);
    press(Qt::Key_F2);
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(asked.texts.size(), 1);
    EXPECT_TRUE(asked.texts[0].contains(QStringLiteral("n'a pas été défini ou")));
    EXPECT_EQ(asked.titles[0], "Lien");
    EXPECT_EQ(form->Coche[0]->valeur(), 0) << "Modifier unticks the link";
    EXPECT_FALSE(stored("Lien").isValid()) << "nothing saved yet";

    // Modifier has unticked the box, so it is ticked again to bring back the situation that raises
    // the question.
    click(form->Coche[0]);
    asked.answers = {2}; // Quitter
    press(Qt::Key_F2);
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(stored("Lien").isValid());
    EXPECT_FALSE(etatFinancier().lien) << "the link is back to what the company holds";
    EXPECT_EQ(etatFinancier().objet, nullptr);
}

// Unticking acts on the shared state straight away, so leaving without saving has to rebuild it
// from the stored row: the link is on again and FIN1 is reopened.
TEST_F(frmPrmFinancierTest, QuittingAChangedLinkAsksAndPutsTheStoredOneBack)
{
    linkedTo(QStringLiteral("FIN1"));
    Asked asked;
    asked.answers = {2, 1}; // Non, then Oui
    open();
    click(form->Coche[0]);
    EXPECT_EQ(openDossier(), "") << "switching the link off closes the dossier";
    form->Bouton_Click(0);
    // Bouton_Click is called directly and so bypasses press(). The deferred deletions are sent
    // here, or the window would still seem open after it was told to close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull()) << "Non stays";
    EXPECT_TRUE(asked.texts[0].startsWith(QStringLiteral("Le paramétrage du lien financier a été modifié.")));
    form->Bouton_Click(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(etatFinancier().lien);
    EXPECT_EQ(openDossier(), "FIN1");
    EXPECT_EQ(stored("Dossier").toString(), "FIN1");
}

TEST_F(frmPrmFinancierTest, F4ListsTheFinanceDossiers)
{
    Asked asked;
    open();
    click(form->Coche[0]);
    // The click left the dossier field without the focus it needs, and press() sends F4 to the
    // focused widget.
    form->Saisie->setFocus();
    press(Qt::Key_F4);
    ASSERT_EQ(asked.texts.size(), 1);
    EXPECT_TRUE(asked.texts[0].startsWith(QStringLiteral("Aucun dossier financier n'a été créé."))) << asked.texts[0].toStdString();
    EXPECT_EQ(asked.titles[0], "Liaison financière");

    // Opening a code that does not exist yet creates its dossier, which gives the list its two
    // lines.
    finance::openDossier(QStringLiteral("FIN1"));
    finance::openDossier(QStringLiteral("FIN2"));
    QStringList shown;
    modal::ScopedResponder<lists::ChoiceListRequest> list([&](const lists::ChoiceListRequest& r) {
        shown = r.lines;
        // Choices count from 1, so 2 takes the second line, FIN2.
        return 2;
    });
    form->Saisie->setFocus();
    press(Qt::Key_F4);
    EXPECT_EQ(shown, QStringList({"FIN1", "FIN2"}));
    EXPECT_EQ(form->Saisie->Text(), "FIN2");
    EXPECT_EQ(openDossier(), "FIN2");
}

TEST_F(frmPrmFinancierTest, TextsFitAtEveryScale)
{
    // The lambda builds a window that is loaded but not shown, and hands it to the checker. An
    // empty list means that no text problem was found; otherwise the problems are printed one per
    // line.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPrmFinancier"), [] {
        auto* f = new frmPrmFinancier;
        EXPECT_TRUE(f->Charge());
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
