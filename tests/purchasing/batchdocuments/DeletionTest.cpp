/*
 * Checks what a group deletion removes, refuses and puts right for invoices, estimates and
 * supplier orders. Tests seed documents, call run() as workstation A, then compare the summary,
 * the recorded messages and the rows left, with customer amounts or stock where they matter. In a
 * summary "n / m", n documents were deleted out of m handled. Documents open elsewhere are
 * reserved as workstation B before the run, and `answer` decides how the user reacts to a question
 * or refusal.
 */
#include "BatchFixture.h"

using purchasing::BatchCriteria;

using DeletionTest = BatchTest;

TEST_F(DeletionTest, AnInvoiceTransferredToAccountingIsSkippedWhenTheUserContinues)
{
    for (int i = 1; i <= 5; ++i)
        invoice(QStringLiteral("F%1").arg(i), 100, i == 3 ? QVariantMap{{"TransCompta", true}} : QVariantMap{});
    ASSERT_TRUE(run("FACCLI", marked({"F1", "F2", "F3", "F4", "F5"})));
    // The refused F3 counts among the 5 handled but not among the 4 deleted.
    EXPECT_EQ(result("FACCLI"), "i#4 / 5 factures supprimées.");
    EXPECT_TRUE(texts.contains("i#Impossible de supprimer la facture [F3].@@Cette facture a été transférée en "
                               "comptabilité."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureLigne"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FacturePoste"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier"), 1);
    // Four invoices of 100 come off the initial 1000; F3 stays in the turnover.
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "CA"), 600);
}

TEST_F(DeletionTest, ArreterOnARefusalEndsTheBatch)
{
    for (int i = 1; i <= 3; ++i)
        invoice(QStringLiteral("F%1").arg(i), 100, i == 2 ? QVariantMap{{"TransCompta", true}} : QVariantMap{});
    // Button 2 on a refusal stops the batch; other messages are accepted.
    answer = [](const QString& t) { return t.startsWith("i#Impossible") ? 2 : 1; };
    ASSERT_TRUE(run("FACCLI", marked({"F1", "F2", "F3"})));
    // The second number counts documents reached, not marked: F1 is deleted, F2 refused, F3 not
    // looked at. F2 and F3 therefore remain.
    EXPECT_EQ(result("FACCLI"), "i#1 / 2 facture supprimée.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 2);
}

TEST_F(DeletionTest, OneEstimateGoesWithItsLinesAndFooter)
{
    estimate("D1");
    estimate("D2");
    ASSERT_TRUE(run("DEVCLI", one("D1")));
    EXPECT_EQ(result("DEVCLI"), "i#1 / 1 devis supprimé.");
    // The warning comes before the confirmation, and this order is part of the check; later
    // messages are left out.
    EXPECT_EQ(texts.mid(0, 2), QStringList({"!#La suppression d'un devis est irréversible.",
                                            "?#Confirmez-vous la suppression@du devis 'D1' ?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Devis WHERE Code = 'D1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DevisLigne WHERE Code = 'D1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DevisPoste WHERE Code = 'D1'"), 0);
    // The remaining line belongs to D2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DevisLigne"), 1);
}

TEST_F(DeletionTest, WithoutACodeOrAMarkedListNothingIsDeleted)
{
    estimate("D1");
    estimate("D2");
    // Three ways of naming nothing: untouched criteria, an empty code, an empty selection. All
    // must be refused with the same message, which as the whole list also shows that no
    // confirmation was asked.
    for (const BatchCriteria& c : {BatchCriteria{}, one(QString()), marked({})}) {
        texts.clear();
        EXPECT_FALSE(run("DEVCLI", c));
        EXPECT_EQ(texts, QStringList{"!#La zone 'Devis' doit être renseignée !"});
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Devis"), 2);
}

TEST_F(DeletionTest, DeclinedQuestionsAndEmptyMatchesDeleteNothing)
{
    estimate("D1", QDate(2026, 3, 1));
    BatchCriteria c = one("D1");
    // D1 is dated 1 March, so a start of 1 April excludes it even though it is named by its code.
    c.debut = QDate(2026, 4, 1);
    EXPECT_FALSE(run("DEVCLI", c));
    EXPECT_EQ(texts.last(), "i#Aucun devis ne correspond aux critères spécifiés.");
    for (int declined : {0, 1}) {
        // The counter restarts with each pass: 0 declines the warning, 1 accepts it and declines
        // the confirmation. Either way run() returns false and D1 stays.
        answer = [&, n = 0](const QString&) mutable { return n++ == declined ? 2 : 1; };
        EXPECT_FALSE(run("DEVCLI", one("D1"))) << declined;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Devis"), 1);
}

TEST_F(DeletionTest, AnEstimateLinkedToItsInvoiceAsksFirst)
{
    estimate("D1");
    estimate("D2");
    // Both sides of the link are seeded: the flag on the estimates here, the estimate's code in
    // DevOrig on the invoices.
    base->Execute("UPDATE Devis SET TransFac = True");
    invoice("F1", 100, {{"DevOrig", "D1"}});
    invoice("F2", 100, {{"DevOrig", "D2"}});
    // Suivant for D1, Supprimer for D2.
    answer = [](const QString& t) {
        return t.contains("Vous ne devriez pas supprimer le devis [D1]") ? 2 : 1;
    };
    ASSERT_TRUE(run("DEVCLI", marked({"D1", "D2"})));
    // D1, kept at the user's choice, still counts as handled.
    EXPECT_EQ(result("DEVCLI"), "i#1 / 2 devis supprimé.");
    EXPECT_TRUE(texts.contains("!#Vous ne devriez pas supprimer le devis [D2].@Ce devis est lié à la facture [F2]."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Devis WHERE Code = 'D1'"), 1);
    // The link does not cascade: D2 is deleted, its invoice F2 stays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 2);
}

TEST_F(DeletionTest, AnInvoiceOpenElsewhereKeepsItsDueDates)
{
    invoice("F1", 100);
    {
        // The block ends B's turn, so A is current again for the run while B's reservation stands.
        // An empty result means the reservation was granted.
        ScopedTaskContext onB(b);
        ASSERT_TRUE(security::ReserveDocument(56, "F1").isEmpty());
    }
    ASSERT_TRUE(run("FACCLI", one("F1")));
    EXPECT_EQ(result("FACCLI"), "i#0 / 1 facture supprimée.");
    // Titles and texts are filled together, so the position of the title also finds the text.
    const int i = titles.indexOf("Réseau");
    ASSERT_GE(i, 0);
    EXPECT_TRUE(texts.at(i).startsWith("i#Impossible de supprimer la facture 'F1'.@")) << texts.at(i).toStdString();
    // The refusal must come before anything is removed: due date, line and turnover are all as
    // they were.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE NumeroDoc = 'F1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureLigne"), 1);
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "CA"), 1000);
}

TEST_F(DeletionTest, APaidInvoiceStaysWhole)
{
    invoice("F1", 100);
    // 40 of the 100 are paid, which is enough to refuse.
    base->Execute("UPDATE FinancEcheancier SET Ech_MontantRegle = 40");
    // Released before the refusal is shown: the other workstation may open it meanwhile.
    QString heldWhileShown = "not asked";
    // While the refusal is on screen, B tries to reserve F1. An empty string means A had already
    // let go; the initial "not asked" would remain if the message had not come up. B then gives F1
    // back, so the last check is not blocked by it.
    answer = [&](const QString& t) {
        if (t.startsWith("i#Impossible")) {
            ScopedTaskContext onB(b);
            heldWhileShown = security::ReserveDocument(56, "F1");
            security::SupprimeTravail(56, "F1");
        }
        return 1;
    };
    ASSERT_TRUE(run("FACCLI", one("F1")));
    EXPECT_EQ(heldWhileShown, "");
    EXPECT_EQ(result("FACCLI"), "i#0 / 1 facture supprimée.");
    EXPECT_TRUE(texts.contains("i#Impossible de supprimer la facture 'F1'.@Une ou plusieurs échéances de cette "
                               "facture@ont déjà fait l'objet d'un règlement."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureLigne"), 1);
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "Solde"), 1000);
    // Released: the invoice can be taken again.
    EXPECT_TRUE(security::ReserveDocument(57, "F1").isEmpty());
}

TEST_F(DeletionTest, DeletedInvoicesAndCreditNotesLeaveTheCustomerAmounts)
{
    // Amounts as the engine left them: 1000 with the invoice, less the credit note.
    base->Execute("UPDATE Client SET CA = 1100, Solde = 1100");
    // Matches the 1100 above: 1000 + 300 for the invoice - 200 for the credit note.
    invoice("F1", 300);
    invoice("A1", 200, {{"Avoir", true}});
    ASSERT_TRUE(run("FACCLI", one("A1")));
    // Deleting a credit note raises the amounts: 1100 + 200. Deleting the invoice then takes 300
    // off, back to 1000.
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "CA"), 1300);
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "Solde"), 1300);
    ASSERT_TRUE(run("FACCLI", one("F1")));
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "CA"), 1000);
    EXPECT_DOUBLE_EQ(field("Client", "DUPONT", "Solde"), 1000);
}

TEST_F(DeletionTest, TheProgressChainLosesOnlyItsLastInvoice)
{
    // The chain is linked both ways, by facsuiv forward and FacPrec back; S3, with no facsuiv, is
    // its end.
    invoice("S1", 100, {{"NumOrdre", 1}, {"facsuiv", "S2"}});
    invoice("S2", 100, {{"NumOrdre", 2}, {"FacPrec", "S1"}, {"facsuiv", "S3"}});
    invoice("S3", 100, {{"NumOrdre", 3}, {"FacPrec", "S2"}});
    // S2 has a successor, and removing it would leave S3 pointing at nothing.
    ASSERT_TRUE(run("FACCLI", one("S2")));
    EXPECT_EQ(result("FACCLI"), "i#0 / 1 facture supprimée.");
    EXPECT_TRUE(texts.contains("i#Impossible de supprimer la facture 'S2'.@Cette facture est liée à la facture 'S3'."));
    ASSERT_TRUE(run("FACCLI", one("S3")));
    EXPECT_EQ(result("FACCLI"), "i#1 / 1 facture supprimée.");
    // Deleting S3 must also clear the forward link of S2, which becomes the new end; the link from
    // S1 to S2 stays.
    EXPECT_EQ(value("SELECT facsuiv FROM Facture WHERE Code = 'S2'").toString(), "");
    EXPECT_EQ(value("SELECT facsuiv FROM Facture WHERE Code = 'S1'").toString(), "S2");
}

TEST_F(DeletionTest, AnOrderTakesItsDeliveriesAndDestinationsWithIt)
{
    article("CIMENT", "F", 5, 5, 8);
    article("SABLE", "F", 2, 2, 3);
    // CIMENT held 4 at 5.00 before C1 delivered 2 and 2 at 8.00.
    add("ElementStock", {{"CodeElem", "CIMENT"}, {"QttAppro", 8.0}, {"PAMP", 6.5}});
    // All of this stock comes from C1, so nothing is left once the order is deleted.
    add("ElementStock", {{"CodeElem", "SABLE"}, {"QttAppro", 5.0}, {"PAMP", 2.0}});
    for (const QString& code : {QStringLiteral("C1"), QStringLiteral("C2")}) {
        add("CmdFou", {{"Code", code}, {"DateCmd", QDate(2026, 3, 1)}, {"CodeFou", "POINTP"}});
        add("CmdFouLigne", {{"Code", code}, {"NumLig", 1}, {"ID", 1}, {"CodeElem", "CIMENT"}, {"Qte", 5.0}});
        add("CmdFouSuiv", {{"Code", code}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"Qte", 5.0}});
    }
    // The movement carries its order's code nowhere but in the Info text, between brackets, so the
    // exact wording matters here.
    const auto entry = [&](const QString& order, const QString& article, double q, double pa) {
        add("ElementMvtStock", {{"TypeMvt", "E"}, {"Provenance", "C"}, {"CodeElem", article}, {"Quantite", q},
                                {"PA", pa}, {"Info", "Commande Fournisseur [" + order + "]"}});
    };
    entry("C1", "CIMENT", 2, 8);
    entry("C1", "CIMENT", 2, 8);
    entry("C1", "SABLE", 5, 2);
    // A delivery of the same article by another order: it must survive, and is the one movement
    // counted at the end.
    entry("C2", "CIMENT", 1, 8);
    ASSERT_TRUE(run("CMDFOU", one("C1")));
    EXPECT_EQ(result("CMDFOU"), "i#1 / 1 commande supprimée.");
    EXPECT_EQ(texts.at(1), "?#Attention : la suppression d'une commande implique@la mise à jour du stock "
                           "correspondant.@@(Pour ne pas mettre à jour le stock, utiliser le module de purge)");
    // As if C1 had never delivered, average included.
    EXPECT_DOUBLE_EQ(value("SELECT QttAppro FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 4);
    // The average is unwound by value: 8 × 6.5 = 52, less 4 × 8 = 32 delivered by C1, leaves 20
    // for 4 units, so 5.
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 5);
    EXPECT_DOUBLE_EQ(value("SELECT QttAppro FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 1);
    // C2 has the same article and line number as C1, so a deletion that matched on less than the
    // order code would show here.
    for (const char* table : {"CmdFou", "CmdFouLigne", "CmdFouSuiv"}) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C1'").arg(table)), 0) << table;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C2'").arg(table)), 1) << table;
    }
}

TEST_F(DeletionTest, AnOrderOpenInTheOrderWindowIsKept)
{
    add("CmdFou", {{"Code", "C1"}, {"DateCmd", QDate(2026, 3, 1)}, {"CodeFou", "POINTP"}});
    {
        ScopedTaskContext onB(b);
        // Orders are reserved under 60, where the invoice tests above use 56.
        ASSERT_TRUE(security::ReserveDocument(60, "C1").isEmpty());
    }
    ASSERT_TRUE(run("CMDFOU", one("C1")));
    // The run itself succeeds; the refusal shows in the count, 0 of 1.
    EXPECT_EQ(result("CMDFOU"), "i#0 / 1 commande supprimée.");
    EXPECT_TRUE(titles.contains("Réseau"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFou"), 1);
}
