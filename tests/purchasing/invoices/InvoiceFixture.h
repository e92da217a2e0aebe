/*
 * Sets up and takes down the company that the invoice tests share: reference rows, global settings
 * and two workstations registered in one task file. SetUp leaves workstation A's context in force
 * and one empty invoice object ready; tests fill it through newInvoice and look at the result with
 * the small query helpers. Settings and the VAT list are global to the process, so TearDown has to
 * put them back. The amounts chosen here are the base of the figures expected in the tests.
 */
#pragma once

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/settings/DocumentSettings.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "core/settings/Parametres.h"
#include "purchasing/invoices/FactureFournisseur.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <memory>

// An open company in euros with its library, supplier prices, supplier
// orders and the invoice and due-date tables; VAT codes 1 at 5.5 % and 2 at
// 20 % (the default); decimals 2, 2, 2. Supplier DUPONT pays at 30 days.
// The invoice works on workstation A ("Atelier") of the task file; B
// ("Bureau") plays another workstation.
class InvoiceTest : public LibraryTest {
protected:
    InvoiceTest()
        : LibraryTest({"CmdFou", "CmdFouLigne", "ElementPrixAchat", "Fournisseur", "FactureFour", "FactureFourLigne",
                       "FinancEcheancier", "FinancModeReg", "FinancModeRegLig"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        base->Execute("UPDATE DefSte SET DossierEuro = True");
        ChargeParametresSociete();
        // Kept so that TearDown can restore it; the tests then start from default settings
        // whatever ran before.
        savedDocuments = documentSettings();
        documentSettings() = DocumentSettings();
        documentSettings().DossierEuro = true;
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        // This default is what gives a free line its VAT code 2.
        EcritParametreDossier(QStringLiteral("TVA"), QStringLiteral("Code par défaut"), QStringLiteral("2"));
        add("Fournisseur", {{"Code", "DUPONT"}, {"Nom", "Dupont Matériaux"}, {"Solde", 1000.0}, {"ModeReg", "30J"}});
        // One instalment of 100 % at 30 days, so an invoice has a single due date.
        add("FinancModeRegLig", {{"Code", "30J"}, {"Lig", 1}, {"Pour", 100.0}, {"Typep", "N"}, {"Nj", 30}, {"ModeP", "C"}});
        add("ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"PA", 8.0}, {"Pr", 8.8}, {"Pv", 12.0}, {"Fg", 10.0},
                           {"coef", 1.5}, {"libellestd", "Ciment gris\r\n35 kg"}, {"Unite", "SAC"}, {"CodeTva", 2},
                           {"CompteAchat", "601000000"}});
        article("POSE", "M", 20, 30, 40);
        security::LibereDroits();
        // Each workstation registers under its own context, but both point at the same directory
        // and so meet in one task file. A failed ASSERT here ends SetUp and skips the test body;
        // TearDown still runs.
        for (auto [c, name] : {std::pair{&a, "Atelier"}, std::pair{&b, "Bureau"}}) {
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            taskfile::writeUserLog(c->own.letter, QString::fromUtf8(name));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(security::AjouteTravail(-1));
        }
        // Stays in force for the whole test, so whatever the invoice reserves is held by
        // workstation A.
        onA = std::make_unique<ScopedTaskContext>(a);
        facture = std::make_unique<purchasing::FactureFournisseur>(*base);
    }
    void TearDown() override
    {
        // The invoice goes first, while its workstation's context and the database it refers to
        // still exist. Each task file is then closed under its own context, and the base class
        // comes last.
        facture.reset();
        onA.reset();
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        security::LibereDroits();
        documentSettings() = savedDocuments;
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }

    // The net price follows from the other two: 9 with a discount of 10 gives 9 x 0.9 = 8.1.
    void tariff(const QString& article, int numero, const QString& fournisseur, double prix, double remise)
    {
        add("ElementPrixAchat", {{"CodeElem", article}, {"NumPA", numero}, {"CodeFour", fournisseur},
                                 {"PAPublic", prix}, {"RemiseFour", remise}, {"PaNet", prix * (1 - remise / 100)}});
    }
    void order(const QString& code)
    {
        add("CmdFou", {{"Code", code}, {"CodeFou", "DUPONT"}, {"FlagDejaFacturee", ""}});
    }
    // An invoice line finds its order line by ID, set here to the same value as NumLig. PaLivr is
    // 7.5, unlike the library's 8.0, so a test can see where a copied price came from.
    void orderLine(const QString& code, int id, const QString& type, double qte, double livree, double facturee)
    {
        add("CmdFouLigne", {{"Code", code}, {"NumLig", id}, {"ID", id}, {"TypeLig", type}, {"CodeElem", "CIMENT"},
                            {"Libelle", "Ciment"}, {"Qte", qte}, {"QteLivr", livree}, {"QteFac", facturee},
                            {"PaLivr", 7.5}, {"CodeTva", 2}});
    }
    double invoiced(const QString& code, int id)
    {
        return value(QStringLiteral("SELECT QteFac FROM CmdFouLigne WHERE Code = '%1' AND ID = %2").arg(code).arg(id))
            .toDouble();
    }
    QString orderState(const QString& code)
    {
        return value(QStringLiteral("SELECT FlagDejaFacturee FROM CmdFou WHERE Code = '%1'").arg(code)).toString();
    }
    double solde() { return value("SELECT Solde FROM Fournisseur WHERE Code = 'DUPONT'").toDouble(); }
    int count(const QString& sql) { return value(sql).toInt(); }

    // A new invoice to DUPONT with one line of `qte` cement at 10.00.
    void newInvoice(const QString& code, double qte = 10)
    {
        facture->ChargeFacture(code);
        // The supplier is set before the article is loaded, because the line's price may come from
        // that supplier's tariff.
        facture->entete.CodeFou = QStringLiteral("DUPONT");
        facture->entete.ModeReg = QStringLiteral("30J");
        facture->entete.Date = QDate(2025, 1, 15);
        // A failed ASSERT leaves this helper only; the calling test goes on. The helper must
        // return void for the macro to compile.
        ASSERT_TRUE(facture->ChargeElement(0, QStringLiteral("CIMENT")));
        ASSERT_TRUE(facture->ValideCellule(0, purchasing::ColonneFacture::Quantite, qte));
        // Writing the price directly skips the recalculation that ValideCellule makes, so the
        // amounts are computed again below. By default 10 x 10 gives 100 before tax and 120 with
        // it.
        facture->lignes[0].PA = 10;
        purchasing::CalculeMontantsLigne(facture->lignes[0]);
    }

    // A reservation of a supplier invoice as workstation B makes it; empty when granted.
    QString reserveOnB(const QString& code)
    {
        // The switch lasts until the result is built, then the caller is back on workstation A. A
        // reservation that is granted stays with B after the return.
        ScopedTaskContext onB(b);
        return security::ReserveDocument(73, code);
    }

    TaskFileContext a;
    TaskFileContext b;
    std::unique_ptr<ScopedTaskContext> onA;
    // Declared after the context so that it is destroyed before it.
    std::unique_ptr<purchasing::FactureFournisseur> facture;
    DocumentSettings savedDocuments;
};
