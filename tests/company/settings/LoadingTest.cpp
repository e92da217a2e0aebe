/*
 * Opens companies whose DefSte row was prepared beforehand and checks where each setting ends up.
 * Values are written while the company is closed, then opening it loads them into the parameters
 * and passes them on to decimals, formats, printing and the document engine. The tests also cover
 * an empty row, Null fields, a reload while the company is open, and the general options, which
 * come from the shared settings and not from a company.
 */
#include "company/settings/ParametresSociete.h"

#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/settings/DocumentSettings.h"
#include "platform/entry/CompanyDecimals.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/settings/EtatEdition.h"
#include "company/settings/FormatCodes.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/Monnaie.h"
#include "company/settings/GeneralOptions.h"
#include "company/support/CompanyFixture.h"

class LoadingTest : public ShellTest {
protected:
    // OuvreSociete takes no argument: it opens the current folder, so the name has to be set
    // first. It returns 0 on success.
    void open(const QString& dossier)
    {
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
};

TEST_F(LoadingTest, SettingsComeFromDefSte)
{
    const QString a = createCompany("Entreprise Martin");
    // The values differ from a new company's where possible, so that a setting that was not loaded
    // is noticed.
    writeDefSte(a, [](DefSteRow& r) {
        r.set("FgF", 12.5);
        r.set("FgMO", 20);
        r.set("FgMat", 7);
        r.set("Ben", 10);
        r.set("RG", 5);
        r.set("DossierEuro", true);
        r.set("ValeurEuro", 6.55957);
        r.set("NHJ", 0);
        r.set("ModeCalcPVOuv", "C");
        r.set("TempsMat", true);
        r.set("StockFacture", true);
        r.set("TvaEnc", true);
        r.set("EdtMono", true);
        r.set("SortieEdt", "I");
        r.set("DecQte", 6);
        r.set("DecPU", 0);
        r.set("DecPTot", 2);
        r.set("EtatDevis0", "A");
        r.set("EtatDevis1", "B");
        r.set("EtatDevis2", "C");
        // The empty label ends the state lists, so "E" at position 4 appears in neither of them.
        r.set("EtatDevis3", "");
        r.set("EtatDevis4", "E");
    });
    open(a);
    const CompanyParameters& p = companyParameters();
    EXPECT_DOUBLE_EQ(p.FgF, 12.5);
    EXPECT_DOUBLE_EQ(p.FgMO, 20);
    EXPECT_DOUBLE_EQ(p.FgMat, 7);
    EXPECT_DOUBLE_EQ(p.Ben, 10);
    EXPECT_DOUBLE_EQ(p.RG, 5);
    EXPECT_TRUE(p.DossierEuro);
    // The symbol follows DossierEuro: 'E' here, and 'F' for the company without it in the next
    // test.
    EXPECT_EQ(currencySymbol(), QChar('E'));
    EXPECT_DOUBLE_EQ(p.TauxEuro, 6.55957);
    EXPECT_DOUBLE_EQ(p.NHJ, 1) << "0 hours per day becomes 1";
    EXPECT_EQ(p.ModeCalcPVOuv, "C");
    EXPECT_FALSE(totalDryCostMode()) << "a letter other than D is S";
    EXPECT_TRUE(p.TempsMat && p.StockFacture && p.TvaEnc && p.EdtMono);
    // No account was written above, so this is what applies when the test supplies none.
    EXPECT_EQ(p.CompteDefaut, "706000000");
    EXPECT_EQ(p.ListeChoixEtatsDevis, "&0 - A;&1 - B;&2 - C;#F");
    EXPECT_EQ(p.ListeTraductionEtatsDevis, "'0:A;1:B;2:C");
    EXPECT_EQ(TraduitCodeFormat("{ETATDEVIS}"), "'0:A;1:B;2:C");
    EXPECT_TRUE(printFlags().monochrome);
    EXPECT_EQ(startup::printEngine().destination, "I");
    // 6 was stored and 4 is in force: the ceiling on quantity decimals holds for loaded values as
    // well.
    EXPECT_EQ(NombreDecimales("Q"), 4);
    EXPECT_EQ(decimalSettings().quantityFormat, "#,0.0000;;#");
    EXPECT_EQ(decimalSettings().unitPriceFormat, "#,0;;#");
    EXPECT_EQ(entry::companyDecimals().quantity, 4);
    // The document engine keeps its own copy of these settings, which loading must fill too.
    EXPECT_TRUE(documentSettings().DossierEuro);
    EXPECT_TRUE(documentSettings().TempsMat);
}

TEST_F(LoadingTest, NextCompanyInheritsNothing)
{
    const QString a = createCompany("Euro et taux");
    // These values are chosen to differ from those expected of the second company: 3 and 0
    // decimals against 2, a rate of 30 against 0, a state label against none.
    writeDefSte(a, [](DefSteRow& r) {
        r.set("FgF", 30);
        r.set("Ben", 15);
        r.set("DossierEuro", true);
        r.set("DecQte", 3);
        r.set("DecPTot", 0);
        r.set("EtatDevis0", "Accepté");
    });
    const QString b = createCompany();
    {
        // A company whose settings row is still empty.
        auto db = dao::OpenDatabase(folder(b) + "Pradel.mdb");
        // With the row gone, loading finds no value to put over the first company's, so anything
        // it fails to reset would show below.
        db->Execute("DELETE * FROM DefSte");
        db->Close();
    }
    open(a);
    // Confirms that the first company's values were really in force; without this the zeros
    // checked later would prove nothing.
    ASSERT_DOUBLE_EQ(companyParameters().FgF, 30);
    FermeSociete();
    open(b);
    const CompanyParameters& p = companyParameters();
    EXPECT_DOUBLE_EQ(p.FgF, 0);
    EXPECT_DOUBLE_EQ(p.Ben, 0);
    EXPECT_FALSE(p.DossierEuro);
    EXPECT_EQ(currencySymbol(), QChar('F'));
    EXPECT_EQ(NombreDecimales("Q"), 2);
    EXPECT_EQ(NombreDecimales("T"), 2);
    EXPECT_TRUE(p.ListeTraductionEtatsDevis.isEmpty());
    EXPECT_EQ(entry::companyDecimals().total, 2);
    EXPECT_EQ(documentSettings().DecPTot, 2);
    // The second company was created without a name, so it still carries the one from the
    // reference identity file.
    EXPECT_EQ(currentCompanyName(), "Dossier à définir");
}

// A setting never written (Null) is a new company's, never 0: a company
// made before its template carried them computes in cents and can save an
// estimate; 0 decimals chosen stay 0.
TEST_F(LoadingTest, SettingsNeverWrittenReadAsANewCompanysNotAsZero)
{
    const QString a = createCompany("Ancien dossier");
    struct Case {
        QVariant decQte, decPU, decPTot;
        int q, p, t;
    };
    // The first pass leaves all three counts Null and gets 2, 2, 2. The second stores 3 and 0 and
    // leaves the total Null, giving 3, 0, 2: the chosen 0 is kept and only the Null is replaced.
    for (const Case& c : {Case{QVariant(), QVariant(), QVariant(), 2, 2, 2}, Case{3, 0, QVariant(), 3, 0, 2}}) {
        writeDefSte(a, [&](DefSteRow& r) {
            r.set("DecQte", c.decQte);
            r.set("DecPU", c.decPU);
            r.set("DecPTot", c.decPTot);
            // Null in every label brings the six standard states. This is unlike an empty text,
            // which ends the list where it stands.
            for (int i = 0; i <= 9; ++i)
                r.set(QStringLiteral("EtatDevis%1").arg(i), QVariant());
        });
        open(a);
        EXPECT_EQ(NombreDecimales("Q"), c.q);
        EXPECT_EQ(NombreDecimales("P"), c.p);
        EXPECT_EQ(NombreDecimales("T"), c.t);
        EXPECT_EQ(documentSettings().DecPU, c.p);
        EXPECT_EQ(companyParameters().ListeTraductionEtatsDevis,
                  "'0:En cours;1:Envoyé;2:Relancé;3:Accepté;4:Refusé;5:Facturé");
        // The next pass writes DefSte through a connection of its own, which expects a closed
        // company.
        FermeSociete();
    }
}

TEST_F(LoadingTest, NameChangeRebuildsTheCaptionAndLogoIsRelocated)
{
    const QString a = createCompany("Ancien nom");
    // The path points outside the company folder. Opening the company replaces it in the table by
    // the fixed file name.
    writeDefSte(a, [](DefSteRow& r) { r.set("Logo", "C:\\Ailleurs\\logo.bmp"); });
    open(a);
    EXPECT_EQ(company::lastLegend(), company::programTitle() + " [Ancien nom]");
    {
        // The name is changed through the open company's own database, so the reload below has to
        // pick it up without closing and opening again.
        auto rs = companyDatabase()->OpenRecordset("DefSte", dao::dbOpenTable);
        EXPECT_EQ(rs->Fields("Logo").Value().toString(), "LogoSte.Bmp") << "relative to the company folder";
        rs->Edit();
        rs->Fields("RS").SetValue("Nouveau nom");
        rs->Update();
    }
    // Reading the settings again is enough to renew both the current name and the caption.
    ChargeParametresSociete();
    EXPECT_EQ(currentCompanyName(), "Nouveau nom");
    EXPECT_EQ(company::lastLegend(), company::programTitle() + " [Nouveau nom]");
}

TEST_F(LoadingTest, GeneralOptions)
{
    // The options must be in the settings before InitialiseMenuGeneral reads them. Lower-case
    // "oui" and "non" are accepted. "Civilité" is left out to see what a missing option gives.
    EcritParametre("Général", "Codes postaux", "oui");
    EcritParametre("Général", "Edition Codes barres", "non");
    InitialiseMenuGeneral();
    EXPECT_TRUE(generalOptions().postcodes);
    EXPECT_FALSE(generalOptions().civilite);
    EXPECT_FALSE(generalOptions().barcodes);
    EXPECT_EQ(LitParametre("Général", "Civilité"), "NON") << "an empty option is written back";
    // Nothing was written for the values from here on, so they show what is in place without any
    // setting.
    EXPECT_EQ(startup::printEngine().destinations, "&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F");
    EXPECT_EQ(linkTables().accounting, "DefSteCompta");
    EXPECT_EQ(linkTables().schedule, "FinancEcheancier");
    EXPECT_EQ(ListeCivilites(), "@");
}
