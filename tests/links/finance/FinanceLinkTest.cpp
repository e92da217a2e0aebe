/*
 * Checks how a document's due dates, payments and deposits travel from the company database to the
 * dossier of a finance program, with both databases created in a temporary folder. A test that
 * needs the link first writes its row with settings(), then calls InitialiseLienFinancier, which
 * reads that row and leaves the shared finance object in etatFinancier(). Schedules and payments
 * are then sent through the link and read back with LitReglements, or directly from the dossier
 * FIN1. Link state, dossiers folder and program settings are global to the process, so they are
 * put back after use. The labels of payment states are tested apart, without any database.
 */
#include "documents/engine/FinanceSchedules.h"
#include "documents/engine/ReglementsFinanciers.h"
#include "core/settings/Parametres.h"
#include "core/tables/LockedWrite.h"
#include "links/finance/LienFinancierState.h"
#include "links/finance/ModuleFinancier.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/finance/FinanceDossierStore.h"
#include "platform/finance/FinanceProgramLauncher.h"
#include "platform/finance/FinanceProject.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "security/rights/Rights.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace financelink;

namespace {

class FinanceLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("finance"));
        // The existence of this folder is what makes the finance program count as present; one
        // test points to a missing folder to get the opposite. It must be set before the link is
        // initialised.
        finance::setDossiersFolder(dir.filePath(QStringLiteral("finance")));
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        const schema::DatabaseDecl company = schema::companyDatabase();
        // Only these tables are created, from the company's own schema declaration, so code that
        // reaches for another one fails here.
        for (const char* name : {"Client", "FinancEcheancier", "DefSteFinancier"})
            schema::createTable(*db, *company.table(QString::fromLatin1(name)));
        // The party used by all the documents below. Its account, 411DUPONT, is expected later in
        // the due dates and payments, although no test passes it to the link.
        auto rs = db->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
        rs->AddNew();
        (*rs)["Code"] = QStringLiteral("DUPONT");
        (*rs)["Compte"] = QStringLiteral("411DUPONT");
        rs->Update();
    }
    void TearDown() override
    {
        // The module is released while the company database is still open. The flag and the folder
        // are then cleared, or the next test would start with a link already on.
        LibereModuleFinancier();
        etatFinancier().lien = false;
        finance::setDossiersFolder({});
        db.reset();
    }

    // Adds a row at each call rather than changing one, so it is called once in a test, before the
    // link is initialised.
    void settings(bool lien, const QString& dossier)
    {
        auto rs = db->OpenRecordset(QStringLiteral("DefSteFinancier"), dao::dbOpenTable);
        rs->AddNew();
        (*rs)["Lien"] = lien;
        (*rs)["Dossier"] = dossier;
        rs->Update();
    }

    // For tests that do not follow the flag: it goes in as false, even for a document written
    // before, and the write counts as done only if it also comes back true.
    bool write(const QString& type, const QString& code, const QList<double>& montants)
    {
        bool cree = false;
        return write(type, code, montants, cree) && cree;
    }
    // `cree` in: whether the finance program holds the document's schedule.
    bool write(const QString& type, const QString& code, const QList<double>& montants, bool& cree)
    {
        FinancialDocument d;
        d.TypeDoc = type;
        d.NumeroDoc = code;
        d.CodeTiers = QStringLiteral("DUPONT");
        d.Devise = QStringLiteral("E");
        d.DateDocument = QDate(2026, 3, 10);
        DueDates echeances;
        for (int i = 0; i < montants.size(); ++i) {
            LigneEcheance e;
            // One due date a month from the document's date: the amounts 30 and 70 fall on 10
            // March and 10 April 2026.
            e.DateEcheance = d.DateDocument.addMonths(i);
            e.Montant = montants[i];
            e.ModeP = QStringLiteral("C");
            echeances.append(e);
        }
        return EcritEcheances(*db, 3, d, echeances, cree);
    }
    // The finance program's due dates of a document, as "number/amount".
    QStringList financeDueDates(const QString& code)
    {
        // Opens the dossier by itself instead of asking the link's object, so the list is what the
        // file holds. Two due dates of 30 and 70 read "1/30" and "2/70"; a document without any
        // gives an empty list.
        auto fin = finance::openDossier(QStringLiteral("FIN1"));
        auto ech = fin->OpenRecordset(
            QStringLiteral("SELECT * FROM Echeance WHERE NumGest = '%1' ORDER BY Numero").arg(code));
        QStringList seen;
        for (; !ech->Eof(); ech->MoveNext())
            seen << QStringLiteral("%1/%2").arg((*ech)["Numero"].Value().toString(),
                                               (*ech)["MontantDev"].Value().toString());
        return seen;
    }

    // Needs a link that was initialised with success: the pointer is null after a failed start, as
    // one test checks.
    finance::ClsProjet& objet() { return *etatFinancier().objet; }

    // Declared before the database, so it is destroyed after it and the folder is removed once the
    // file is closed.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
};

} // namespace

TEST_F(FinanceLinkTest, OpeningWithTheLinkOnOpensTheDossierAsItsMaster)
{
    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    ASSERT_TRUE(OuvreLienFinancier(false));
    EXPECT_EQ(objet().Dossier, QStringLiteral("FIN1"));
    EXPECT_TRUE(EstApplicationMaitre());
    // The folder was empty at the start, so the dossier file was created by opening the link.
    EXPECT_TRUE(QFile::exists(finance::dossierFile(QStringLiteral("FIN1"))));
}

TEST_F(FinanceLinkTest, OpeningWithoutTheProgramSaysSoAndLeavesNoObject)
{
    settings(true, QStringLiteral("FIN1"));
    finance::setDossiersFolder(dir.filePath(QStringLiteral("absent")));
    MessageRecorder messages;
    InitialiseLienFinancier(*db);
    EXPECT_EQ(etatFinancier().objet, nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Le module financier n'a pas été trouvé")));
    // A later attempt still fails, and adds its own message after the one from the initialisation.
    EXPECT_FALSE(OuvreLienFinancier(true));
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("n'a pu être établi")));

    // With a caller that can locate the program, the user is asked first.
    int searches = 0;
    // The function given stands for the user's search. It is called once after the question, sets
    // the right folder and returns true, and the module then loads from there.
    EXPECT_TRUE(ChargeModuleFinancier([&] {
        ++searches;
        finance::setDossiersFolder(dir.filePath(QStringLiteral("finance")));
        return true;
    }));
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("(DAVIDOVE.EXE) ?")));
}

TEST_F(FinanceLinkTest, AnInvoiceScheduleBecomesDueDatesAndACreditNoteOnePayment)
{
    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0001"), {30.0, 70.0}));
    // Written again shorter: the old second due date goes.
    ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0002"), {40.0, 60.0}));
    ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0002"), {100.0}));
    ASSERT_TRUE(write(QStringLiteral("AC"), QStringLiteral("A0001"), {12.5}));
    // The second write replaces the first: only the payment of 15 is found below, not one of 12.5
    // beside it.
    ASSERT_TRUE(write(QStringLiteral("AC"), QStringLiteral("A0001"), {15.0}));

    auto fin = finance::openDossier(QStringLiteral("FIN1"));
    // The finance program's own tables, under this program's letter.
    auto ech = fin->OpenRecordset(QStringLiteral("SELECT * FROM Echeance ORDER BY NumGest, Numero"));
    QStringList seen;
    // Kept apart from the text because the values themselves do not matter, only that no two are
    // equal.
    QList<qlonglong> numbers;
    for (; !ech->Eof(); ech->MoveNext()) {
        seen << QStringLiteral("%1%2/%3/%4/%5/%6")
                    .arg((*ech)["ProvApp"].Value().toString(), (*ech)["ProvFic"].Value().toString(),
                         (*ech)["NumGest"].Value().toString(), (*ech)["Numero"].Value().toString(),
                         (*ech)["MontantDev"].Value().toString(), (*ech)["Compte"].Value().toString());
        numbers << (*ech)["NumEch"].Value().toLongLong();
    }
    // Six amounts were sent for three due dates left: 40 and 60 gave way to 100, and the two of
    // the credit note went to Reglement instead.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("EF/F0001/1/30/411DUPONT"), QStringLiteral("EF/F0001/2/70/411DUPONT"),
                                 QStringLiteral("EF/F0002/1/100/411DUPONT")}));
    EXPECT_EQ(QSet<qlonglong>(numbers.begin(), numbers.end()).size(), 3) << "each due date numbered once";
    auto reg = fin->OpenRecordset(QStringLiteral("SELECT * FROM Reglement"));
    ASSERT_FALSE(reg->Eof());
    EXPECT_EQ((*reg)["NumGest"].Value().toString(), QStringLiteral("A0001"));
    EXPECT_DOUBLE_EQ((*reg)["MontantDev"].Value().toDouble(), 15.0);
    EXPECT_TRUE((*reg)["FlAvoir"].Value().toBool());
    // Moving on and finding the end proves that there was a single row.
    reg->MoveNext();
    EXPECT_TRUE(reg->Eof());
}

// A schedule written inside a save that is then rolled back, by the save
// itself or by the transaction around it, leaves the finance program with
// the due dates it held before: the ones saved last, or none.
TEST_F(FinanceLinkTest, ARolledBackSaveGivesTheFinanceProgramBackItsDueDates)
{
    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    bool cree = false;
    ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0001"), {30.0, 70.0}, cree));
    ASSERT_TRUE(cree);
    const QStringList saved{QStringLiteral("1/30"), QStringLiteral("2/70")};
    ASSERT_EQ(financeDueDates(QStringLiteral("F0001")), saved);

    struct Case {
        const char* name;
        int levels;  // transactions around the write, the outermost rolled back
    };
    // With one level the write happens directly in the transaction that is rolled back. With two,
    // the inner one is committed first, which must not make the schedule final while the outer one
    // can still fall.
    for (const Case& c : {Case{"the save's own transaction", 1}, Case{"a level inside it", 2}}) {
        SCOPED_TRACE(c.name);
        {
            // Never committed, so its destructor rolls back at the end of the block. The inner one
            // is declared after it and therefore ends before it.
            dao::Transaction outer(*db);
            std::optional<dao::Transaction> inner;
            if (c.levels == 2)
                inner.emplace(*db);
            // True on entry because the finance program already holds the schedule of F0001.
            bool again = true;
            ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0001"), {100.0}, again));
            // The new due date is already in the dossier before the outcome is known. That is
            // another database than the one the transaction was opened on, so the return to 30 and
            // 70 has to be made by the link.
            EXPECT_EQ(financeDueDates(QStringLiteral("F0001")), QStringList{QStringLiteral("1/100")});
            if (inner)
                inner->Commit();
        }
        EXPECT_EQ(financeDueDates(QStringLiteral("F0001")), saved);
    }
    {
        dao::Transaction outer(*db);
        // False here: F0002 has no earlier schedule, so the rollback must leave nothing rather
        // than restore something.
        bool nouveau = false;
        ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0002"), {50.0}, nouveau));
    }
    EXPECT_TRUE(financeDueDates(QStringLiteral("F0002")).isEmpty());

    // Committed, the new schedule stays.
    {
        dao::Transaction outer(*db);
        bool again = true;
        ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0001"), {100.0}, again));
        outer.Commit();
    }
    EXPECT_EQ(financeDueDates(QStringLiteral("F0001")), QStringList{QStringLiteral("1/100")});
}

TEST_F(FinanceLinkTest, AMatchedPaymentMakesTheDocumentUnchangeable)
{
    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    ASSERT_TRUE(write(QStringLiteral("FC"), QStringLiteral("F0001"), {100.0}));
    QString message;
    // True means that the document may still be changed; the message is only looked at after a
    // refusal.
    EXPECT_TRUE(VerifieEcheancesPointees(*db, QStringLiteral("FC"), QStringLiteral("F0001"), message));

    finance::ClsReg& reg = *objet().Cls_Reg();
    // Reading number 0 starts a new payment; Ecrit then gives it the number used for the pointing.
    reg.Lit(0);
    // Application, file letter and document number together tie the payment to F0001, which is how
    // the check finds that its due dates are matched.
    reg.vApplication = tables::applicationTitle();
    reg.vProvfic = QStringLiteral("F");
    reg.VTypeTiers = QStringLiteral("C");
    reg.vCode = QStringLiteral("DUPONT");
    reg.vNumGest = QStringLiteral("F0001");
    reg.VMtDev = 100;
    ASSERT_TRUE(reg.Ecrit());
    ASSERT_TRUE(reg.Pointe(reg.vNumRgl, 100));
    EXPECT_FALSE(VerifieEcheancesPointees(*db, QStringLiteral("FC"), QStringLiteral("F0001"), message));
    EXPECT_EQ(message, QStringLiteral("Ce document n'est pas modifiable car@un règlement pointe ses échéances."));
}

// A payment received, pointed later as an invoice's deposit, becomes that
// invoice's deposit and keeps its date, mode and label.
TEST_F(FinanceLinkTest, APaymentPointedAsADepositKeepsWhatItWasNotGiven)
{
    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    finance::ClsReg& reg = *objet().Cls_Reg();
    reg.Lit(0);
    reg.vApplication = tables::applicationTitle();
    reg.vProvfic = QStringLiteral("F");
    reg.VTypeTiers = QStringLiteral("C");
    reg.vCode = QStringLiteral("DUPONT");
    // No document number is set: the payment belongs to no invoice until it is pointed below.
    reg.vDateR = QDate(2026, 3, 1);
    reg.vModeP = QStringLiteral("CHQ");
    reg.vLibelle = QStringLiteral("Chèque 1234");
    reg.VMtDev = 100;
    ASSERT_TRUE(reg.Ecrit());
    const long numero = reg.vNumRgl;

    FinancialDocument d;
    d.TypeDoc = QStringLiteral("FC");
    d.NumeroDoc = QStringLiteral("F0007");
    d.CodeTiers = QStringLiteral("DUPONT");
    d.Devise = QStringLiteral("E");
    // Only the number and the amount are filled in. Date and mode stay unset, and these gaps must
    // not overwrite what the payment already holds.
    SaisieReglement pointe;
    pointe.NumRgl = numero;
    pointe.Montant = 100;
    ASSERT_TRUE(TransmetAcompteFinancier(*db, d, pointe));
    // The same number comes back, so the existing payment was changed and no second one added.
    EXPECT_EQ(pointe.NumRgl, numero);
    const QList<ReglementDocument> lus = LitReglements(d);
    ASSERT_EQ(lus.size(), 1);
    EXPECT_TRUE(lus[0].VflAcompte);
    EXPECT_EQ(LibelleEtatReglement(lus[0]), QStringLiteral("Acompte associé"));
    // The object is shared with the link, which may have used it since, so the payment is read
    // again before its fields are compared.
    ASSERT_TRUE(reg.Lit(numero));
    EXPECT_EQ(reg.vDateR, QDate(2026, 3, 1));
    EXPECT_EQ(reg.vModeP, QStringLiteral("CHQ"));
    EXPECT_EQ(reg.vLibelle, QStringLiteral("Chèque 1234"));
}

TEST_F(FinanceLinkTest, TheFinanceProgramGetsNoPasswordOnItsCommandLine)
{
    MessageRecorder messages;
    // Called before any initialisation, so the launch is refused with a message and starts
    // nothing.
    EXPECT_FALSE(LanceFinancier());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Le lien avec le financier n'est pas actif.")));

    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    security::rightsState().userName = QStringLiteral("MARTIN");
    security::rightsState().password = QStringLiteral("s3cret");
    const QString journal = dir.filePath(QStringLiteral("journal.txt"));
    // The launched program inherits the environment, so the journal's path has to be set before
    // the launch.
    qputenv("ZUVFINANCIER_JOURNAL", journal.toUtf8());
    finance::setProgramPath(qEnvironmentVariable("FINANCE_PROGRAM"));
    ASSERT_TRUE(LanceFinancier());
    // Waits up to ten seconds for the program to end, so that the journal is complete when it is
    // read.
    ASSERT_TRUE(finance::attendFinProgramme(10000));
    qunsetenv("ZUVFINANCIER_JOURNAL");
    security::rightsState().password.clear();
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The journal shows the dossier and the user among the arguments. The next two checks say that
    // a password did reach the program, and that its text is not in the journal.
    EXPECT_TRUE(text.contains(QStringLiteral("/DerSoc:FIN1 /UTIMOT:MARTIN\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("mot de passe reçu")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
}

TEST_F(FinanceLinkTest, TheSharedSettingsNameTheFinanceFolderAndAWorkstationMayKeepTheProgramRunning)
{
    setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
    EcritParametre(QStringLiteral("Financier"), QStringLiteral("Repertoire"), dir.filePath(QStringLiteral("finance")));
    EcritParametre(QStringLiteral("Poste : 01"), QStringLiteral("Financier"), QStringLiteral("Oui"));
    // Forgets the folder given by SetUp, leaving the shared settings file as the only place that
    // names it.
    finance::setDossiersFolder({});
    const QString journal = dir.filePath(QStringLiteral("journal.txt"));
    qputenv("ZUVFINANCIER_JOURNAL", journal.toUtf8());
    finance::setProgramPath(qEnvironmentVariable("FINANCE_PROGRAM"));
    settings(true, QStringLiteral("FIN1"));
    // Nothing here calls LanceFinancier: with the workstation's "Oui", the initialisation starts
    // the program itself, so the journal and the program path are prepared first.
    InitialiseLienFinancier(*db);
    // The result is kept and asserted later, because a failed ASSERT returns at once and would
    // leave the environment variable and the settings path in place for other tests.
    const bool ended = finance::attendFinProgramme(10000);
    qunsetenv("ZUVFINANCIER_JOURNAL");
    setSharedSettingsPath({});
    EXPECT_TRUE(OuvreLienFinancier(false)) << "the program was found in the folder the settings name";
    ASSERT_TRUE(ended) << "the workstation's setting started the program";
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("/Uti:")));
}

TEST_F(FinanceLinkTest, PaymentsAndDepositsOfADocumentGoToTheFinanceProgramAndComeBackWithTheirState)
{
    auto saisie = [](const QDate& date, const QString& mode, double montant) {
        SaisieReglement s;
        s.DateReglement = date;
        s.ModeP = mode;
        s.Montant = montant;
        return s;
    };
    FinancialDocument facture;
    facture.TypeDoc = QStringLiteral("FC");
    facture.NumeroDoc = QStringLiteral("F0001");
    facture.CodeTiers = QStringLiteral("DUPONT");
    facture.Devise = QStringLiteral("E");
    facture.DateDocument = QDate(2026, 3, 10);

    // Without a link the call succeeds and gives no number: NumRgl stays 0, its value for a
    // payment not yet sent.
    SaisieReglement horsLien = saisie(QDate(2026, 3, 12), QStringLiteral("C"), 50.0);
    EXPECT_TRUE(TransmetReglementFinancier(*db, facture, horsLien)) << "nothing to do without the link";
    EXPECT_EQ(horsLien.NumRgl, 0);
    EXPECT_TRUE(LitReglements(facture).isEmpty());

    settings(true, QStringLiteral("FIN1"));
    InitialiseLienFinancier(*db);
    SaisieReglement acompte = saisie(QDate(2026, 3, 1), QStringLiteral("C"), 30.0);
    SaisieReglement reglement = saisie(QDate(2026, 3, 20), QStringLiteral("L"), 70.0);
    FinancialDocument autre = facture;
    autre.NumeroDoc = QStringLiteral("F0002");
    // A payment on another invoice of the same party. It must not appear when the first invoice is
    // read, where two are expected and not three.
    SaisieReglement ailleurs = saisie(QDate(2026, 3, 20), QStringLiteral("C"), 10.0);
    ASSERT_TRUE(TransmetAcompteFinancier(*db, facture, acompte));
    ASSERT_TRUE(TransmetReglementFinancier(*db, facture, reglement));
    ASSERT_TRUE(TransmetReglementFinancier(*db, autre, ailleurs));
    EXPECT_NE(acompte.NumRgl, reglement.NumRgl);

    // Changed, the payment keeps its number and is not added again.
    const long numero = reglement.NumRgl;
    // The number received from the first sending is still in the structure, so this sending
    // changes that payment: 65 replaces 70.
    reglement.Montant = 65.0;
    ASSERT_TRUE(TransmetReglementFinancier(*db, facture, reglement));
    EXPECT_EQ(reglement.NumRgl, numero);

    // Points the full amount, which moves the payment, but not the deposit, to its pointed state.
    ASSERT_TRUE(objet().Cls_Reg()->Pointe(numero, 65.0));
    const QList<ReglementDocument> lus = LitReglements(facture);
    ASSERT_EQ(lus.size(), 2);
    EXPECT_TRUE(lus[0].VflAcompte);
    EXPECT_EQ(lus[0].VMtDev, 30.0);
    EXPECT_EQ(LibelleEtatReglement(lus[0]), QStringLiteral("Acompte associé"));
    EXPECT_EQ(lus[1].VMtDev, 65.0);
    EXPECT_EQ(LibelleEtatReglement(lus[1]), QStringLiteral("Montant du règlement pointé"));
    ASSERT_TRUE(objet().Cls_Reg()->Lit(acompte.NumRgl));
    // The entry carried no label, so this one was supplied by the link for a deposit.
    EXPECT_EQ(objet().Cls_Reg()->vLibelle, QStringLiteral("Acompte"));
    EXPECT_EQ(objet().Cls_Reg()->vCompte, QStringLiteral("411DUPONT")) << "the party's account goes with it";

    // Recorded from here on, so the one message counted below belongs to the second deletion. The
    // first succeeds and leaves the other payment; the second finds nothing to remove.
    MessageRecorder messages;
    EXPECT_TRUE(SupprimeReglement(acompte.NumRgl));
    EXPECT_EQ(LitReglements(facture).size(), 1);
    EXPECT_FALSE(SupprimeReglement(acompte.NumRgl));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le règlement ne peut être supprimé !"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur"));
}

TEST(FinanceLinkPaymentStateTest, TheFirstStateThatHoldsNamesThePayment)
{
    struct Case {
        long remise;
        bool acompte;
        bool impaye;
        double pointe;
        const char* libelle;
    };
    // Each row from the second to the last adds one condition to the row before and the label
    // changes each time, which fixes the order: bank remittance first, then deposit, unpaid and
    // pointed amount. With 12.5 pointed and the unpaid flag set, the unpaid label wins. When
    // nothing holds, the label is empty.
    const Case cases[] = {
        {0, false, false, 0, ""},
        {0, false, false, 12.5, "Montant du règlement pointé"},
        {0, false, true, 12.5, "Règlement impayé"},
        {0, true, true, 12.5, "Acompte associé"},
        {4, true, true, 12.5, "Règlement remis en banque"},
    };
    for (const Case& c : cases) {
        SuiviReglement r;
        r.vNumRemise = c.remise;
        r.VflAcompte = c.acompte;
        r.vFlImpaye = c.impaye;
        r.VMtPointe = c.pointe;
        EXPECT_EQ(LibelleEtatReglement(r), QString::fromUtf8(c.libelle)) << c.libelle;
    }
}
