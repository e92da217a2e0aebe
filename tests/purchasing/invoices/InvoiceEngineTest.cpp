/*
 * Runs the supplier invoice object against a test database, covering line amounts and totals,
 * links to order lines, the supplier's balance, due dates and supplier prices. A test typically
 * builds an invoice in memory, edits it through ValideCellule or by writing to entete and lignes,
 * saves it with Enregistre, then reads the tables back through the fixture's helpers. Expected
 * balances start from the 1000 given to DUPONT and move by the invoice's amount with tax, 120 for
 * the default ten units at 10. MessageRecorder captures the messages shown and, when given a
 * number, answers them with it.
 */
#include "InvoiceFixture.h"

#include "platform/dao/WriteFault.h"
#include "purchasing/invoices/FacturationCommande.h"

using purchasing::ColonneFacture;
using purchasing::EnregistrementFacture;

using InvoiceEngineTest = InvoiceTest;

// The state weighs each line's invoiced quantity against the larger of ordered and delivered: T
// when every line with something to invoice is complete, P when only part is, empty when nothing
// has been invoiced.
TEST_F(InvoiceEngineTest, OrderStateCountsOnlyLinesThatCanBeInvoiced)
{
    struct Line {
        const char* type;
        double qte, livree, facturee;
    };
    // In the first case 12 were delivered on an order of 10, so 10 invoiced leaves 2 open and
    // gives P. In the second, 12 of 12 and 5 of 5 are reached, which gives T.
    struct Case {
        const char* name;
        std::vector<Line> lines;
        const char* state;
    } cases[] = {
        {"delivered beyond the order, invoiced as ordered", {{"F", 10, 12, 10}}, "P"},
        {"invoiced up to the larger quantity", {{"F", 10, 12, 12}, {"F", 5, 0, 5}}, "T"},
        {"one line invoiced beside one not", {{"F", 10, 0, 10}, {"F", 5, 0, 0}}, "P"},
        {"nothing invoiced", {{"F", 10, 0, 0}, {"F", 5, 5, 0}}, ""},
        {"text, empty and zero lines take no part", {{"I", 0, 0, 0}, {"F", 4, 4, 4}, {"", 0, 0, 0}, {"N", 0, 0, 0}}, "T"},
        {"only lines of nothing to invoice", {{"I", 0, 0, 0}}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets an order code of its own (C1, C2 and so on), so lines left by earlier
        // cases cannot weigh on its state.
        const QString code = QStringLiteral("C%1").arg(++n);
        order(code);
        int id = 0;
        for (const Line& l : c.lines)
            orderLine(code, ++id, QString::fromLatin1(l.type), l.qte, l.livree, l.facturee);
        ASSERT_TRUE(purchasing::MajEtatFacturation(*base, code));
        EXPECT_EQ(orderState(code), QString::fromLatin1(c.state)) << c.name;
    }
}

TEST_F(InvoiceEngineTest, LineAmountsFollowOneFormulaAtEntryAndReload)
{
    newInvoice(QStringLiteral("FF1"), 3);
    // 120 typed with tax on a line of quantity 0 under 20 %.
    ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::Quantite, 0));
    // The amount with tax is worked backwards: 120 / 1.20 = 100 before tax. The quantity of 0
    // becomes 1, so the unit price is 100 as well.
    ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::MontantTTC, 120));
    // Read this reference only before the next line is added: growing the vector may move its
    // elements.
    const purchasing::LigneFactureFour& l = facture->lignes[0];
    EXPECT_DOUBLE_EQ(l.Qte, 1);
    EXPECT_DOUBLE_EQ(l.PA, 100);
    EXPECT_DOUBLE_EQ(l.MontantHT, 100);
    EXPECT_DOUBLE_EQ(l.MontantTTC, 120);

    // A free line: the amount typed is kept under the default VAT code.
    ASSERT_TRUE(facture->ValideCellule(1, ColonneFacture::Libelle, QStringLiteral("Transport")));
    // With a label alone the line is of type I; giving it an amount turns it into N and brings the
    // default VAT code 2. Its 60 with tax counts as 50 before tax in the totals below.
    EXPECT_EQ(facture->lignes[1].TypeLig, QStringLiteral("I"));
    ASSERT_TRUE(facture->ValideCellule(1, ColonneFacture::MontantTTC, 60));
    EXPECT_EQ(facture->lignes[1].TypeLig, QStringLiteral("N"));
    EXPECT_EQ(facture->lignes[1].CodeTva, 2);
    EXPECT_DOUBLE_EQ(facture->lignes[1].MontantTTC, 60);

    // A price of three decimals: the amount with tax of entry is the one of reload.
    ASSERT_TRUE(facture->ValideCellule(2, ColonneFacture::Libelle, QStringLiteral("Vis")));
    ASSERT_TRUE(facture->ValideCellule(2, ColonneFacture::Quantite, 7));
    // The price is held to two decimals, 0.33, so the line is 7 x 0.33 = 2.31 before tax, and 2.31
    // x 1.20 = 2.772 is kept as 2.77.
    ASSERT_TRUE(facture->ValideCellule(2, ColonneFacture::Prix, 0.333));
    // A copy of the lines as entered, since ChargeFacture replaces the ones in the invoice.
    const QVector<purchasing::LigneFactureFour> saisies = facture->lignes;
    facture->entete.Escompte = 2;
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
    ASSERT_EQ(facture->lignes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(facture->lignes[i].MontantHT, saisies[i].MontantHT) << i;
        EXPECT_DOUBLE_EQ(facture->lignes[i].MontantTTC, saisies[i].MontantTTC) << i;
    }
    // 100 + 50 + 2.31 before tax, 120 + 60 + 2.77 with it, less 2 %.
    EXPECT_NEAR(facture->totaux.TotalHT, 152.31, 1e-9);
    EXPECT_NEAR(facture->totaux.TotalTTC, 182.77, 1e-9);
    EXPECT_NEAR(facture->totaux.TotalTVA, 30.46, 1e-9);
    // 182.77 x 0.98 = 179.1146, rounded to 179.11. The discount checked next is the difference,
    // 182.77 - 179.11 = 3.66.
    EXPECT_NEAR(facture->totaux.TotalNet, 179.11, 1e-9);
    EXPECT_NEAR(facture->ValeurImpression(1).toDouble(), 3.66, 1e-9);
    EXPECT_DOUBLE_EQ(facture->ValeurImpression(3).toDouble(), 0);
}

TEST_F(InvoiceEngineTest, OnlySuppliesMakeALineAndTheyComeWithTheirAccountAndPrice)
{
    // 9 less 10 % is 8.10 net, deliberately not the 8.0 held in the library, so the price check
    // below shows that the supplier's own price was taken. With 20 % VAT it makes 9.72.
    tariff("CIMENT", 1, "DUPONT", 9, 10);
    facture->ChargeFacture(QStringLiteral("FF1"));
    facture->entete.CodeFou = QStringLiteral("DUPONT");
    MessageRecorder messages;
    // POSE has type M in the library, not F. The refusal must come before a line is created, hence
    // the check that lignes is still empty.
    EXPECT_FALSE(facture->ChargeElement(0, QStringLiteral("POSE")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Une facture fournisseur ne concerne\nque les fournitures.")});
    EXPECT_TRUE(facture->lignes.isEmpty());
    // The code is found whatever its case, and the line takes the spelling of the library. The
    // line break inside the stored label becomes a space.
    ASSERT_TRUE(facture->ChargeElement(0, QStringLiteral("ciment")));
    const purchasing::LigneFactureFour& l = facture->lignes[0];
    EXPECT_EQ(l.CodeElem, QStringLiteral("CIMENT"));
    EXPECT_EQ(l.Libelle, QStringLiteral("Ciment gris 35 kg"));
    EXPECT_EQ(l.Compte, QStringLiteral("601000000"));
    EXPECT_DOUBLE_EQ(l.PA, 8.10);
    EXPECT_DOUBLE_EQ(l.MontantTTC, 9.72);
}

TEST_F(InvoiceEngineTest, OrderLinksAddTheQuantityOnceAndGiveItBackWhenTheLineGoes)
{
    order(QStringLiteral("O1"));
    orderLine(QStringLiteral("O1"), 3, QStringLiteral("F"), 4, 4, 0);
    orderLine(QStringLiteral("O1"), 4, QStringLiteral("F"), 6, 0, 6);
    facture->ChargeFacture(QStringLiteral("FF1"));
    facture->entete.CodeFou = QStringLiteral("DUPONT");
    ASSERT_TRUE(facture->CopieLigneCommande(0, QStringLiteral("O1"), 3));
    EXPECT_DOUBLE_EQ(facture->lignes[0].Qte, 4);
    // 7.5 is the PaLivr of the order line, not the library price.
    EXPECT_DOUBLE_EQ(facture->lignes[0].PA, 7.5);
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    EXPECT_DOUBLE_EQ(invoiced(QStringLiteral("O1"), 3), 4);
    EXPECT_EQ(orderState(QStringLiteral("O1")), QStringLiteral("T"));

    ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
    // The link to the order line must survive the reload; without it a later save could not tell
    // which quantity to give back.
    EXPECT_EQ(facture->lignes[0].CodeCde, QStringLiteral("O1"));
    EXPECT_EQ(facture->lignes[0].CdeOldID, 3);
    ASSERT_EQ(facture->Enregistre(true), EnregistrementFacture::Enregistre);
    EXPECT_DOUBLE_EQ(invoiced(QStringLiteral("O1"), 3), 4) << "saved again: not counted twice";

    // Emptying the reference removes the line. The save then takes its 4 off the order line and
    // leaves no invoice line stored.
    ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::Reference, QString()));
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    EXPECT_DOUBLE_EQ(invoiced(QStringLiteral("O1"), 3), 0);
    EXPECT_EQ(orderState(QStringLiteral("O1")), QStringLiteral("P"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureFourLigne"), 0);
}

TEST_F(InvoiceEngineTest, SavingKeepsBalanceAndDueDatesInStepWithTheStoredInvoice)
{
    newInvoice(QStringLiteral("FF1"));
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    // 10 x 10.00 = 100 before tax, 120 with it, added to the opening 1000.
    EXPECT_NEAR(solde(), 1120, 1e-9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE TypeDoc = 'FF' AND NumeroDoc = 'FF1'"), 1);
    EXPECT_NEAR(value("SELECT MontantEcheance FROM FinancEcheancier WHERE NumeroDoc = 'FF1'").toDouble(), 120, 1e-9);
    // 15 January plus the 30 days of terms 30J.
    EXPECT_EQ(value("SELECT DateEcheance FROM FinancEcheancier WHERE NumeroDoc = 'FF1'").toDate(), QDate(2025, 2, 14));

    // The footer validated twice with a 5 % discount counts its difference once.
    for (int fois = 0; fois < 2; ++fois)
        ASSERT_TRUE(facture->FromPied({5, QStringLiteral("30J"), false, std::nullopt, std::nullopt}));
    EXPECT_NEAR(solde(), 1114, 1e-9);
    EXPECT_NEAR(value("SELECT NetAPayer FROM FactureFour WHERE Code = 'FF1'").toDouble(), 114, 1e-9);

    // A credit note lowers the balance.
    facture->ChargeFacture(QStringLiteral("AF1"));
    facture->entete.Avoir = true;
    facture->entete.CodeFou = QStringLiteral("DUPONT");
    facture->entete.Date = QDate(2025, 1, 20);
    // The test gives this credit note no payment terms, yet one due date is still expected, stored
    // under type AF instead of FF. The balance goes from 1114 to 1090.
    ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::Libelle, QStringLiteral("Retour")));
    ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::MontantTTC, 24));
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    EXPECT_NEAR(solde(), 1090, 1e-9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE TypeDoc = 'AF' AND NumeroDoc = 'AF1'"), 1);
}

TEST_F(InvoiceEngineTest, TermsThatGiveNoDateRefuseTheSaveUntilMended)
{
    add("FinancModeRegLig", {{"Code", "CASS"}, {"Lig", 1}, {"Pour", 50.0}, {"Typep", "N"}, {"Nj", 30}, {"ModeP", "C"}});
    add("FinancModeRegLig", {{"Code", "CASS"}, {"Lig", 2}, {"Pour", 50.0}, {"Typep", "X"}, {"Nj", 60}, {"ModeP", "C"}});
    newInvoice(QStringLiteral("FF1"));
    facture->entete.ModeReg = QStringLiteral("CASS");
    {
        MessageRecorder messages;
        EXPECT_EQ(facture->Enregistre(), EnregistrementFacture::Echec);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Les échéances ne peuvent être calculées :\nla ligne 2 du "
                                                             "mode de règlement 'CASS' est incorrecte.")});
    }
    // The refusal must leave no trace: no invoice, no due date from the valid first line, an
    // unchanged balance and no transaction left open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureFour"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier"), 0);
    EXPECT_NEAR(solde(), 1000, 1e-9);
    EXPECT_EQ(base->TransactionLevel(), 0);

    base->Execute(QStringLiteral("UPDATE FinancModeRegLig SET Typep = 'N' WHERE Code = 'CASS' AND Lig = 2"));
    // The same object is saved again without a reload, so the failed attempt must also have left
    // the invoice in memory fit to save. The two halves of 60 add up to 120.
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE NumeroDoc = 'FF1'"), 2);
    EXPECT_NEAR(value("SELECT SUM(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'FF1'").toDouble(), 120,
                1e-9);
    EXPECT_NEAR(solde(), 1120, 1e-9);
}

TEST_F(InvoiceEngineTest, AFailedSaveLeavesBalanceLinesAndDueDatesAsTheyWere)
{
    order(QStringLiteral("O1"));
    orderLine(QStringLiteral("O1"), 3, QStringLiteral("F"), 10, 0, 0);
    newInvoice(QStringLiteral("FF1"));
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    // One value from each table the save touches, as text, so that a state can be compared as a
    // whole.
    const auto snapshot = [this] {
        QStringList rows;
        for (const char* sql : {"SELECT Solde FROM Fournisseur", "SELECT TotalNet FROM FactureFour",
                                "SELECT COUNT(*) FROM FactureFourLigne", "SELECT SUM(Qte) FROM FactureFourLigne",
                                "SELECT SUM(MontantEcheance) FROM FinancEcheancier", "SELECT QteFac FROM CmdFouLigne",
                                "SELECT FlagDejaFacturee FROM CmdFou"})
            rows << value(QString::fromLatin1(sql)).toString();
        return rows;
    };
    const QStringList before = snapshot();
    int failing = 1;
    // Each round makes the same save fail one write later: the first write, then the second, and
    // so on. The loop ends when the save makes fewer writes than the number set to fail, which
    // means that it went through.
    for (;; ++failing) {
        // Reloading starts every round from the stored invoice, not from what the failed save left
        // in memory. The edits are then made again before the fault is set, so only the writes of
        // the save itself are counted.
        ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
        ASSERT_TRUE(facture->CopieLigneCommande(1, QStringLiteral("O1"), 3));
        ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::Quantite, 20));
        MessageRecorder messages(2);
        EnregistrementFacture r;
        int seen = 0;
        {
            // The fault lives in this block only and is gone before the snapshot is read.
            dao::faults::WriteFault fault(failing, base->Name());
            r = facture->Enregistre();
            seen = fault.writesSeen();
        }
        if (seen < failing) {
            EXPECT_EQ(r, EnregistrementFacture::Enregistre);
            break;  // ran through: no write left to fail
        }
        EXPECT_EQ(r, EnregistrementFacture::Echec) << "write " << failing;
        EXPECT_EQ(snapshot(), before) << "write " << failing;
        EXPECT_EQ(base->TransactionLevel(), 0);
    }
    // At least five different writes have been made to fail, so the rollback was tried in the
    // middle of the save and not just at its start.
    EXPECT_GT(failing, 5);
    EXPECT_NE(snapshot(), before);
    // 20 x 10 plus the 10 x 7.5 copied from the order is 275 before tax and 330 with it, added to
    // 1000.
    EXPECT_NEAR(solde(), 1330, 1e-9);
}

TEST_F(InvoiceEngineTest, SupplierPricesFollowTheInvoiceWithoutEverDividingByZero)
{
    tariff("CIMENT", 1, "DUPONT", 10, 0);
    base->Execute("UPDATE ElementArt SET NumPA = 1 WHERE Code = 'CIMENT'");
    newInvoice(QStringLiteral("FF1"));
    facture->lignes[0].PA = 8;
    // Paying 8 against a public price of 10 is stored as a 20 % discount, with the public price
    // left alone.
    ASSERT_TRUE(facture->MajTarifFournisseur(facture->lignes[0]));
    EXPECT_DOUBLE_EQ(value("SELECT RemiseFour FROM ElementPrixAchat").toDouble(), 20);
    EXPECT_DOUBLE_EQ(value("SELECT PaNet FROM ElementPrixAchat").toDouble(), 8);
    EXPECT_DOUBLE_EQ(field("ElementArt", "CIMENT", "Pr"), 8.8);

    {
        // Above the public price: asked, and refused.
        MessageRecorder non(2);
        facture->lignes[0].PA = 12;
        EXPECT_FALSE(facture->MajTarifFournisseur(facture->lignes[0]));
        EXPECT_EQ(non.texts.size(), 1);
        EXPECT_DOUBLE_EQ(value("SELECT PAPublic FROM ElementPrixAchat").toDouble(), 10);
    }

    // A public price of 0 updated to 0: no question, no error, the invoice kept.
    base->Execute("UPDATE ElementPrixAchat SET PAPublic = 0, PaNet = 0, RemiseFour = 0");
    MessageRecorder messages;
    facture->lignes[0].PA = 0;
    // The discount is a ratio to the public price, which is 0 here, so this case needs an answer
    // of its own: a discount of 0.
    EXPECT_TRUE(facture->MajTarifFournisseur(facture->lignes[0]));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_DOUBLE_EQ(value("SELECT RemiseFour FROM ElementPrixAchat").toDouble(), 0);
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureFour"), 1);

    // A fourth supplier price is refused.
    tariff("CIMENT", 2, "MARTIN", 9, 0);
    tariff("CIMENT", 3, "LEROY", 9, 0);
    add("Fournisseur", {{"Code", "BRICO"}});
    facture->entete.CodeFou = QStringLiteral("BRICO");
    EXPECT_FALSE(facture->AjouteTarifFournisseur(facture->lignes[0]));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementPrixAchat"), 3);
}

TEST_F(InvoiceEngineTest, ATransferredInvoiceIsReadOnlyAndACodeTakenIsRefused)
{
    newInvoice(QStringLiteral("FF1"));
    ASSERT_EQ(facture->Enregistre(), EnregistrementFacture::Enregistre);
    base->Execute("UPDATE FactureFour SET TransCompta = True");
    ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
    EXPECT_EQ(facture->lectureSeule, QStringLiteral("Cette facture ne peut plus être modifiée (transférée en comptabilité)"));
    // The edit is accepted in memory; it is the save and the footer that refuse, so the stored
    // invoice and the balance do not move.
    ASSERT_TRUE(facture->ValideCellule(0, ColonneFacture::Quantite, 50));
    EXPECT_EQ(facture->Enregistre(), EnregistrementFacture::LectureSeule);
    EXPECT_FALSE(facture->FromPied({5, QStringLiteral("30J"), false, std::nullopt, std::nullopt}));
    EXPECT_NEAR(solde(), 1120, 1e-9);

    MessageRecorder messages;
    newInvoice(QStringLiteral("FF2"));
    // The code is changed after loading, so only the check made by the save can notice that FF1 is
    // taken.
    facture->entete.Code = QStringLiteral("FF1");
    EXPECT_EQ(facture->Enregistre(), EnregistrementFacture::CodeExistant);
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Ce code correspond à une facture existante !\nVeuillez en choisir un autre.")});
}
