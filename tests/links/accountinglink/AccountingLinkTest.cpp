/*
 * Exercises the link between an open company and its accounting: checking and creating accounts,
 * journals and analytic posts, choosing a dossier, the settings window and starting the program. A
 * test picks its target with firstVersion(), which works on a COMPTA01 database, or edition(),
 * which goes through program objects whose calls are logged in callJournal(). Both write the
 * settings row, load it and then connect, in that order. Messages and dialogs are answered by
 * responders that must be alive before the call that triggers them. Link state, launcher and
 * product folder are shared by the process, so TearDown puts them back.
 */
#include "links/accountinglink/InstallLink.h"
#include "links/accountinglink/frmCreation.h"
#include "links/accountingwindow/frmPrmCompta.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "links/accounting/LienCompta.h"
#include "links/accounting/LienEdition.h"
#include "links/accounting/PremiereVersion.h"
#include "links/accounting/TypesJournaux.h"
#include "lists/choice/frmListe.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "platform/accounting/ClsProjet.h"
#include "platform/accounting/RunningWindows.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/TaskFile.h"
#include "schema/accounting/ComptaDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "security/rights/Rights.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <list>

namespace {

// An open company and a temporary accounting folder: two dossiers of the
// edition "ZUROZIZU" and a first-version company "Soc01".
class AccountingLinkTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        // Installed once the company is open, and undone in TearDown by closeLinks and
        // resetAccountingLink before the company closes.
        accounting::installAccountingLink();
        compta = data() + "Compta/";
        ASSERT_TRUE(QDir().mkpath(compta + "Soc01"));
        // The database is written from the schema definition, so it has the real tables but none
        // of the accounts or journals that the tests look for.
        schema::writeDatabase(schema::comptaDatabase("01"), compta + "Soc01/COMPTA01.Mdb");
        QFile(compta + "Soc01/Ste01.dat").open(QIODevice::WriteOnly);
        accountingprogram::setProductFolder("ZUROZIZU", compta + "Zuro");
        accountingprogram::createDossier("ZUROZIZU", "DOS1", "Entreprise A");
        accountingprogram::createDossier("ZUROZIZU", "DOS2", "Entreprise B");
        {
            // The block ends the life of this handle before a test opens the same file. The rows
            // are what later checks rely on: one account, one sales journal VE and one purchase
            // journal AC.
            auto db = dao::OpenDatabase(compta + "Zuro/DOS1/Compta.mdb");
            db->Execute("INSERT INTO PlanCp (Compte, Nom) VALUES ('706000000', 'Ventes de travaux')");
            db->Execute("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VE', 'Ventes', 'V')");
            db->Execute("INSERT INTO Journaux (Code, Nom, Type) VALUES ('AC', 'Achats', 'A')");
        }
        // Creating the dossiers may have logged calls. Tests look at the first and last entries,
        // so they start from an empty journal.
        accountingprogram::callJournal().clear();
    }
    void TearDown() override
    {
        // The QPointer is null when no window was made or when it is already gone, so nothing is
        // deleted twice.
        if (form)
            delete form.data();
        // A test can end with a list window still open on an accounting database. These go before
        // the links and the company are closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        companyServices().closeLinks();
        resetAccountingLink();
        accounting::setLanceur({});
        accountingprogram::setProductFolder("ZUROZIZU", QString());
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    // The number is cut from the folder name, two characters from the fourth on: "Soc01" gives 01,
    // "DOS1" gives 1 and an empty name gives an empty number. The link is loaded but not yet
    // connected.
    void settings(const QString& type, const QString& rep, const QString& soc)
    {
        companyDatabase()->Execute("DELETE * FROM DefSteCompta");
        companyDatabase()->Execute(QStringLiteral("INSERT INTO DefSteCompta (TypeFicTrans, Rep, Soc, NumSoc) "
                                                  "VALUES ('%1', '%2', '%3', '%4')")
                                       .arg(type, rep, soc, soc.mid(3, 2)));
        ChargeParametresCompta();
    }
    void firstVersion()
    {
        settings("A", compta, "Soc01");
        // A fatal assertion in a helper leaves only the helper. The test goes on after a failed
        // connection, so later failures can stem from this one.
        ASSERT_TRUE(VerifieLogicielCompta());
    }
    void edition()
    {
        // No folder is given for an edition: it is found through the product folder set in SetUp.
        settings("E", QString(), "DOS1");
        ASSERT_TRUE(VerifieLogicielCompta());
    }
    // Reads the first field of the first row through a handle of its own, so the result is what
    // really reached the file. No row gives a null QVariant, which the tests use to prove that
    // nothing was created. In spite of the name it serves any database whose path is given.
    static QVariant compta01(const QString& sql, const QString& path)
    {
        auto db = dao::OpenDatabase(path);
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    QString dossier;
    QString compta;
    QPointer<frmPrmCompta> form;
};

// Answers the creation dialogs: validated with the name given.
struct Creations {
    // The lambda keeps a pointer to this object, so a Creations must stay where it was built for
    // as long as the responder is registered.
    explicit Creations(QString nom)
        : scope([this, nom](const CreationRequest& r) {
              asked << r.titre + ":" + r.code;
              return CreationRequest::Answer{true, nom};
          })
    {
    }
    // Declared before the responder that appends to it, so it is built first and destroyed last.
    QStringList asked;
    modal::ScopedResponder<CreationRequest> scope;
};

TEST_F(AccountingLinkTest, FirstVersionCreatesAMissingAccountConfirmed)
{
    firstVersion();
    Messages m;
    Creations c("Dupont SA");
    EXPECT_TRUE(ControleCompteCompta(nullptr, "411DUPONT", "Dupont"));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Compte inexistant en comptabilité.\n\nSouhaitez-vous le créer maintenant ?");
    // The dialog is asked once, with the code that was typed. The name stored below is the
    // dialog's answer and not the "Dupont" passed to the check.
    EXPECT_EQ(c.asked, QStringList{"Création d'un compte:411DUPONT"});
    const QString path = compta + "Soc01/COMPTA01.Mdb";
    VerifieSocieteCompta(1); // the file is read from outside
    EXPECT_EQ(compta01("SELECT Nom FROM PlanCp WHERE Compte = '411DUPONT'", path).toString(), "Dupont SA");
    // The six flags are joined into one text. The & operator turns a null into nothing, so six
    // zeros prove that each flag was written and none left null.
    EXPECT_EQ(compta01("SELECT FlAna & FlEch & FlEnc & FlLet & FlCum & FlCen FROM PlanCp", path).toString(), "000000");
    EXPECT_TRUE(compta01("SELECT Compte FROM Tiers", path).isNull()) << "no third party for this check";

    // Takes the link back after the release above, because creeCompte writes through it.
    ASSERT_TRUE(VerifieSocieteCompta(0));
    // The name is left empty on purpose, which makes the default label appear. With tiers set, the
    // address goes to the Tiers table as well.
    accounting::FicheCompte client;
    client.compte = "411MARTIN";
    client.ville = "Lyon";
    client.tiers = true;
    accounting::creeCompte(client);
    VerifieSocieteCompta(1);
    EXPECT_EQ(compta01("SELECT Nom FROM PlanCp WHERE Compte = '411MARTIN'", path).toString(), "Libellé à définir");
    EXPECT_EQ(compta01("SELECT Ville FROM Tiers WHERE Compte = '411MARTIN'", path).toString(), "Lyon");

    // Declared later, this responder takes over from m and answers 2, which declines the creation:
    // the check fails and no account is written.
    Messages refuse(2);
    EXPECT_FALSE(ControleCompteCompta(nullptr, "401NON", "Non"));
    EXPECT_TRUE(compta01("SELECT Compte FROM PlanCp WHERE Compte = '401NON'", path).isNull());
}

TEST_F(AccountingLinkTest, FirstVersionJournalsAreCheckedWithTheirType)
{
    firstVersion();
    {
        // The journal is added through a separate handle that ends with the block, before the
        // check reads the table.
        auto db = dao::OpenDatabase(compta + "Soc01/COMPTA01.Mdb");
        db->Execute("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')");
    }
    Messages m;
    QString nom;
    // An existing journal of another type is refused with a message and no offer to create it. The
    // same code passes below when type V is asked for, and its name comes back in nom.
    EXPECT_FALSE(ControleJournal(nullptr, "VT", "A", nom));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Le journal VT saisi n'est pas du bon type\nJournal d'achat attendu");
    EXPECT_TRUE(ControleJournal(nullptr, "VT", "V", nom));
    EXPECT_EQ(nom, "Ventes");

    Creations c("Achats divers");
    m.texts.clear();
    // HA does not exist, so it is created with the name from the dialog and the type that was
    // asked for, here A.
    EXPECT_TRUE(ControleJournal(nullptr, "HA", "A", nom));
    VerifieSocieteCompta(1);
    EXPECT_EQ(compta01("SELECT Nom & '/' & Type FROM Journaux WHERE Code = 'HA'", compta + "Soc01/COMPTA01.Mdb").toString(),
              "Achats divers/A");
}

TEST_F(AccountingLinkTest, TheTwentyFirstWorkstationIsRefused)
{
    settings("A", compta, "Soc01");
    // Each connected workstation holds a lock on one byte of the company's task file. The test
    // fills all these places from other sessions on the same file.
    TaskFileSession& own = taskContext().active();
    ASSERT_TRUE(own.isOpen());
    std::list<TaskFileSession> others(accounting::kPostesCompta);
    int i = 0;
    for (TaskFileSession& other : others) {
        ASSERT_TRUE(other.open(own.path()));
        // The bytes are consecutive from kPremierOctetPoste, one per session. Two sessions on the
        // same byte would make the second lock fail.
        ASSERT_EQ(other.tryLock(accounting::kPremierOctetPoste + i++), files::TaskLockGranted);
    }
    Messages m;
    EXPECT_FALSE(VerifieSocieteCompta(0));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].contains("le nombre maximun de postes connectés en même temps est atteint."));
    EXPECT_EQ(m.titles[0], "Liaison comptable");
    // The full check goes through the same workstation limit and must refuse too.
    EXPECT_FALSE(VerifieLogicielCompta());

    // The first session in the list holds the first byte, as i started at 0. Freeing that one
    // place is enough for the next attempt.
    others.front().unlock(accounting::kPremierOctetPoste);
    EXPECT_TRUE(VerifieSocieteCompta(0)) << "a slot freed is taken";
    VerifieSocieteCompta(1);
}

TEST_F(AccountingLinkTest, EditionsWriteThroughTheProgramObjects)
{
    edition();
    ASSERT_NE(accounting::objetCompta(), nullptr);
    EXPECT_EQ(accounting::objetCompta()->Dossier, "DOS1");
    accountingprogram::SousObjet* comptes = accounting::CreeCompteCompta();
    ASSERT_NE(comptes, nullptr);
    // Emptied after the connection and the creation of the account object, so that the first entry
    // is the first call of the write itself.
    accountingprogram::callJournal().clear();
    // Only the account number is filled in. The name falls back to the default label, even though
    // another text is passed as third argument, and the absent rate leaves vTva unset.
    accounting::FicheCompte fiche;
    fiche.compte = "401000000";
    EXPECT_TRUE(accounting::ecritCompteEdition(*comptes, fiche, "Fournisseurs"));
    accounting::LibereTacheCompta(comptes);
    const QStringList& calls = accountingprogram::callJournal();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), "LitCree 401000000");
    EXPECT_TRUE(calls.contains("vNom=Libellé à définir"));
    EXPECT_FALSE(calls.contains("vTva=")) << "no rate, no vTva";
    // The record is written before the task is released. The last entry comes from
    // LibereTacheCompta, which the caller must call itself after CreeCompteCompta.
    EXPECT_EQ(calls.at(calls.size() - 2), "Ecrit");
    EXPECT_EQ(calls.last(), "EnleveTacheCompta");

    Messages m;
    Creations c("Fournitures");
    // This account was inserted in SetUp, so it passes without a message. The next one is missing
    // and goes through the question and the dialog.
    EXPECT_TRUE(ControleCompteCompta(nullptr, "706000000", ""));
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_TRUE(ControleCompteCompta(nullptr, "601000000", ""));
    EXPECT_EQ(m.texts.value(0), "Compte inexistant en comptabilité.\nSouhaitez-vous le créer maintenant ? ");
    EXPECT_EQ(compta01("SELECT Nom FROM PlanCp WHERE Compte = '601000000'", compta + "Zuro/DOS1/Compta.mdb").toString(),
              "Fournitures");

    QString nom;
    m.texts.clear();
    EXPECT_FALSE(ControleJournal(nullptr, "VE", "A", nom));
    EXPECT_EQ(m.texts.value(0), "Le journal VE saisi n'est pas du bon type\nJournal d'achat attendu");
    EXPECT_TRUE(ControleJournal(nullptr, "AC", "A", nom));
    EXPECT_EQ(nom, "Achats");

    // The installation's folder comes from the shared settings.
    accounting::FermeLienCompta();
    // The direct folder is cleared and the link closed, so the two dossiers can only be found
    // through the setting written next.
    accountingprogram::setProductFolder("ZUROZIZU", QString());
    EcritParametre("Comptabilité", "ZUROZIZU", compta + "Zuro");
    const auto dossiers = DossiersCompta();
    ASSERT_EQ(dossiers.size(), 2);
    EXPECT_EQ(dossiers[1].first, "DOS2");
    EXPECT_EQ(dossiers[1].second, "Entreprise B");
}

// A form that opens the program's lists and keeps what they answer.
struct ListCaller : QObject, lists::ListOwner {
    // Keeps each answer as type, button and identifier joined by colons. The list pointer may be
    // null, in which case the identifier is left empty.
    void FromZUVListe(lists::frmZUVListe* liste, const QString& type, int bouton) override
    {
        answers << type + ":" + QString::number(bouton) + ":" + (liste ? liste->GetID().toString() : QString());
    }
    QStringList answers;
};

// The list opens as a window of its own and the caller gets no pointer to it, so it is searched
// for among the top-level widgets. Returns nullptr when none is open.
lists::frmZUVListe* openList()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w))
            return l;
    return nullptr;
}

TEST_F(AccountingLinkTest, AnalyticPostsAreCheckedCreatedAndListed)
{
    edition();
    Messages m;
    Creations c("Chantier Dupont");
    EXPECT_TRUE(ControlePosteAnaCompta(nullptr, "CH01", ""));
    EXPECT_EQ(m.texts.value(0), "Poste analytique inexistant en comptabilité.\nSouhaitez-vous le créer maintenant ? ");
    EXPECT_EQ(c.asked, QStringList{"Création d'un poste analytique:CH01"});
    const QString base = compta + "Zuro/DOS1/Compta.mdb";
    EXPECT_EQ(compta01("SELECT Nom FROM PosteAna WHERE Code = 'CH01'", base).toString(), "Chantier Dupont");
    EXPECT_EQ(accountingprogram::callJournal().last(), "EnleveTacheCompta") << "the task is given back";

    m.texts.clear();
    EXPECT_TRUE(ControlePosteAnaCompta(nullptr, "CH01", "")) << "an existing post passes";
    EXPECT_TRUE(m.texts.isEmpty());
    // From here on questions are answered with 2, so CH02 is refused and must not be found in the
    // table.
    Messages refuse(2);
    EXPECT_FALSE(ControlePosteAnaCompta(nullptr, "CH02", ""));
    EXPECT_TRUE(compta01("SELECT Nom FROM PosteAna WHERE Code = 'CH02'", base).isNull());

    {
        auto db = dao::OpenDatabase(base);
        db->Execute("INSERT INTO PosteAna (Code, Nom) VALUES ('CH03', 'Chantier Martin')");
    }
    ListCaller caller;
    ChoisitPosteAnaCompta(&caller, nullptr);
    lists::frmZUVListe* liste = openList();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->GetType(), "COMPTA_ANA");
    // Both sides are reduced to their canonical form, since the same file may be written with
    // different separators or relative parts.
    EXPECT_EQ(QDir(liste->GetDb()->Name()).canonicalPath(), QDir(base).canonicalPath());
    // The rows arrive while events are processed. The loop stops at the first rows and gives up
    // after 20 rounds, so an empty list fails the next check instead of hanging.
    for (int i = 0; i < 20 && liste->NbrTotal() == 0; ++i)
        QCoreApplication::processEvents();
    // CH01 was created by the check and CH03 inserted directly; the refused CH02 does not count.
    EXPECT_EQ(liste->NbrTotal(), 2);

    // The first version has no analytic posts to check.
    delete liste;
    firstVersion();
    EXPECT_TRUE(ControlePosteAnaCompta(nullptr, "ZZ99", ""));
}

TEST_F(AccountingLinkTest, TheDossierIsChosenAmongTheEdition)
{
    edition();
    QStringList shown;
    {
        // The answer is the position of the line counted from 1, so 2 picks DOS2, and 0 stands for
        // closing without a choice. Each responder lives in its own block so that it is gone
        // before the next one.
        modal::ScopedResponder<lists::ChoiceListRequest> answer([&shown](const lists::ChoiceListRequest& r) {
            shown = QStringList{r.title} + r.lines;
            return 2;
        });
        EXPECT_EQ(accounting::ListeDossiersCompta(), "DOS2");
    }
    EXPECT_EQ(shown, (QStringList{"Dossiers", "DOS1 Entreprise A", "DOS2 Entreprise B"}));
    {
        modal::ScopedResponder<lists::ChoiceListRequest> none([](const lists::ChoiceListRequest&) { return 0; });
        EXPECT_EQ(accounting::ListeDossiersCompta(), "") << "closed without a choice";
    }

    // With the link closed and the product pointed at an empty folder there is nothing to offer.
    // The result is an empty text, as after a cancelled choice, but with a message.
    accounting::FermeLienCompta();
    ASSERT_TRUE(QDir().mkpath(compta + "Vide"));
    accountingprogram::setProductFolder("ZUROZIZU", compta + "Vide");
    Messages m;
    EXPECT_EQ(accounting::ListeDossiersCompta(), "");
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Aucun dossier comptable n'a été créé.\nVeuillez charger la comptabilité pour créer un dossier.");
    EXPECT_EQ(m.titles[0], "Liaison compable");
}

TEST_F(AccountingLinkTest, TheSettingsWindowChecksAgainstTheProgramAndItsLists)
{
    settings("E", QString(), "DOS1");
    Messages m;
    // Kept in the fixture's pointer and not in a local one, so that TearDown deletes the window
    // even when an assertion stops the test early.
    form = new frmPrmCompta;
    ASSERT_TRUE(form->Charge());
    form->show();
    // The keys and focus changes below need an active window, as the fields react to gaining and
    // losing focus.
    QApplication::setActiveWindow(form);
    // settings() only loads the link, so it is the window that made the connection.
    EXPECT_TRUE(form->lienActif());
    ctl::StdSais* ventes = form->Saisie[3];
    ventes->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(ventes, "VE");
    // Leaving the field is what runs the journal check and shows the name beside it.
    QTest::keyClick(ventes, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->NomJournal[1]->text(), "Ventes");

    ctl::StdSais* fourniture = form->Saisie[4];
    fourniture->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(fourniture, Qt::Key_F4);
    lists::frmZUVListe* liste = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w))
            liste = l;
    ASSERT_NE(liste, nullptr) << m.texts.join('|').toStdString();
    EXPECT_EQ(liste->GetType(), "COMPTA_CPT");
    EXPECT_EQ(QDir(liste->GetDb()->Name()).canonicalPath(),
              QDir(compta + "Zuro/DOS1/Compta.mdb").canonicalPath());
    EXPECT_TRUE(liste->GetRequete().contains("PlanCp")) << liste->GetRequete().toStdString();
    for (int i = 0; i < 20 && liste->NbrTotal() == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(liste->NbrTotal(), 1);
    liste->MoveFirst();
    EXPECT_EQ(liste->GetID().toString(), "706000000");
    // Stands for the user's choice: the callback is called directly with the list placed on its
    // first row, and the field that opened the list receives the identifier.
    form->FromZUVListe(liste, "COMPTA_CPT", 0);
    EXPECT_EQ(fourniture->Text(), "706000000");
}

TEST_F(AccountingLinkTest, TheProgramIsStartedWithoutThePassword)
{
    // Identity, user and password are in place before edition() connects, since the dossier object
    // is expected to hold the password afterwards.
    taskContext().identity = "Poste A";
    security::rightsState().userName = "MARTIN";
    security::rightsState().password = "Secret42";
    edition();
    QFile::copy(STANDIN_PROGRAM, compta + "Zuro/ZUROZIZU.Exe");
    // Runs the program and waits for its end, for 10 seconds at most, so that the file it records
    // is complete when LanceCompta returns.
    accounting::setLanceur([](const QString& programme, const QStringList& arguments, bool) {
        QProcess p;
        p.start(programme, arguments);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    });
    LanceCompta();
    QFile recorded(compta + "Zuro/Lancements.txt");
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(recorded.readAll()).trimmed();
    EXPECT_TRUE(line.startsWith("/Uti:Poste A /DerSoc:DOS1")) << line.toStdString();
    EXPECT_TRUE(line.contains(" /DerSoc:"));
    EXPECT_FALSE(line.contains("Secret42"));
    EXPECT_EQ(accounting::objetCompta()->MotdePasse, "Secret42") << "the program has it through the dossier";

    // Running, it is brought forward and not started again.
    recorded.close();
    // The record is removed so that its presence later on can only come from a new start.
    ASSERT_TRUE(recorded.remove());
    const QString titre = accounting::objetCompta()->TitleExe;
    // Makes the program appear to be running under its own title. LanceCompta must then activate
    // that window once and start nothing.
    accountingprogram::announceWindow(titre, true);
    LanceCompta();
    EXPECT_EQ(accountingprogram::activationCount(titre), 1);
    EXPECT_FALSE(recorded.exists());
    LanceComptaDossier(false);
    EXPECT_TRUE(recorded.exists()) << "a background start does not look for the window";
    // The announced window is withdrawn, as it would otherwise still count as running in later
    // tests.
    accountingprogram::announceWindow(titre, false);
}

TEST_F(AccountingLinkTest, WithoutALinkTheMenuSaysSo)
{
    // Type F is a transfer file without a program behind it, so the menu command can only explain
    // itself.
    settings("F", QString(), QString());
    Messages m;
    LanceCompta();
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Le lien avec la comptabilité n'est pas actif."));
    EXPECT_EQ(m.titles[0], "Accès à ZUVKYB Comptabilité");
}

TEST(AccountingLinkCreationDialogsTest, TheAnalyticPostHasANameAndValidates)
{
    Messages m;
    frmCreatAnalytique dialogue;
    dialogue.InitLocales("CH01", "");
    // Button 0 validates. Without a name it shows a message and leaves the result false; the same
    // dialog can then be filled in and validated again.
    dialogue.Bouton_Click(0);
    EXPECT_FALSE(dialogue.GetResultat());
    EXPECT_EQ(m.texts.value(0), "Vous devez renseigner le libéllé du poste analytique.");
    dialogue.Libelle->SetText("Chantier Dupont");
    dialogue.Bouton_Click(0);
    EXPECT_TRUE(dialogue.GetResultat());
    QString code;
    QString nom;
    dialogue.GetLocales(code, nom);
    EXPECT_EQ(code, "CH01");
    EXPECT_EQ(nom, "Chantier Dupont");
}

TEST(AccountingLinkJournalTypesTest, NamesAndGroups)
{
    // The expected journal follows the group and not the type itself: B belongs to group T, so
    // treasury is announced. An unknown type such as X falls into group D but has no label of its
    // own.
    const struct {
        const char* type;
        const char* groupe;
        const char* libelle;
        const char* attendu;
    } cases[] = {
        {"B", "T", "Banque de remise", "Journal de trésorerie attendu"},
        {"C", "T", "Caisse", "Journal de trésorerie attendu"},
        {"A", "A", "Journal d'achat", "Journal d'achat attendu"},
        {"V", "V", "Journal de vente", "Journal de vente attendu"},
        {"T", "T", "Journal de trésorerie", "Journal de trésorerie attendu"},
        {"D", "D", "Journal d'O.D.", "Journal d'O.D. attendu"},
        {"X", "D", "", "Journal d'O.D. attendu"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypeJournal(c.type), QLatin1String(c.groupe)) << c.type;
        EXPECT_EQ(LibelleTypeJournal(c.type), QString::fromUtf8(c.libelle)) << c.type;
        EXPECT_EQ(accounting::journalAttendu(c.type), QString::fromUtf8(c.attendu)) << c.type;
    }
    // The second argument asks for the plural form of the label.
    EXPECT_EQ(LibelleTypeJournal("A", true), "Journaux d'achat");
}

} // namespace
