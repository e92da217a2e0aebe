/*
 * Drives the order window from opening to saving and checks three things: what the screen shows,
 * which messages came up, and what the tables hold. Stored orders are written directly into the
 * database, then opened by code; new ones are typed. Saving normally passes through the footer,
 * whose answer is prepared with whenFooterShown before F2 is pressed. Destinations live in two
 * quantities, a working one changed while editing and a committed one changed by the save, and
 * several tests watch the two separately. Reservations requested as workstation B show whether the
 * window still holds its order.
 */
#include "OrderWindowFixture.h"

#include "core/format/Numbers.h"
#include "core/records/MemoRequest.h"
#include "core/settings/Parametres.h"
#include "printing/Edition.h"
#include "printing/engine/PrintEngine.h"
#include "purchasing/destinations/LineSplit.h"
#include "shell/menus/EntryPoints.h"
#include "shell/start/Main.h"

#include "support/FormTexts.h"

namespace {

TEST_F(OrderWindowTest, AnOrderTypedFromTheMenuIsSavedWithItsDestinationsAndEnteredIntoStock)
{
    shell::installServices();
    ASSERT_TRUE(menus::callEntryPoint(QStringLiteral("new frmCdeFour.CodeAGerer"), {nullptr, {0}}));
    ASSERT_TRUE(shown(openWindow()));
    EXPECT_EQ(form->windowTitle(), "Commande Fournisseur [Créer]");
    // Kept now because the window moves on to a fresh order, with another code, once this one is
    // validated.
    const QString code = form->Saisie[frmCdeFour::kCode]->Text();
    ASSERT_FALSE(code.isEmpty());

    type(form->Saisie[frmCdeFour::kFournisseur], QStringLiteral("DUPONT"));
    key(Qt::Key_Tab);
    ASSERT_EQ(form->Label[frmCdeFour::kFournisseur]->text(), "Dupont Matériaux");
    clickCell(0, 0);
    ASSERT_TRUE(form->Cellule->hasFocus());
    // Typed in small letters on purpose; the stock check at the end finds the element under
    // CIMENT.
    QTest::keyClicks(form->Cellule, QStringLiteral("ciment"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(form->colonneCourante(), 2);
    form->Cellule->selectAll();
    QTest::keyClicks(form->Cellule, QStringLiteral("3"));
    // Five times Return walks from the quantity through the rest of the row and on to the first
    // cell of the next one, which the two assertions below confirm.
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Return);
    ASSERT_EQ(form->ligneCourante(), 1);
    ASSERT_EQ(form->colonneCourante(), 0);
    // The reference is left in its cell, neither tabbed out of nor given a quantity. F2 has to
    // store this line itself, with the quantity 1 that the totals below count on.
    QTest::keyClicks(form->Cellule, QStringLiteral("SABLE"));

    // 3 x 8.00 at 20 % and 1 x 3.00 at 5.5 %, VAT rounded line by line.
    QStringList footer;
    // The values are copied out while the footer is up, since the assertions run after it has been
    // answered.
    whenFooterShown([&] {
        frmPiedCdeFour* pied = form->pied();
        ASSERT_TRUE(pied->isVisible());
        footer << pied->windowTitle();
        for (int i = 0; i < 4; ++i)
            footer << pied->Saisie[size_t(i)]->Text();
        footer << pied->LblMonnaie[0]->text();
        pied->Bouton[frmPiedCdeFour::kValider]->click();
    });
    key(Qt::Key_F2);
    // One title, four fields and the currency make six. An empty list means the footer did not
    // come up, and the recorded messages are printed to tell why.
    ASSERT_EQ(footer.size(), 6) << texts.join('|').toStdString();
    EXPECT_EQ(footer[0], "Pied de la commande ");
    EXPECT_DOUBLE_EQ(ConvertitNombre(footer[1]), 27.00);
    // 24.00 at 20 % gives 4.80 and 3.00 at 5.5 % gives 0.165, rounded to 0.17; together 4.97, and
    // with the 27.00 before tax 31.97.
    EXPECT_DOUBLE_EQ(ConvertitNombre(footer[2]), 4.97);
    EXPECT_DOUBLE_EQ(ConvertitNombre(footer[3]), 31.97);
    EXPECT_EQ(footer[4], "O");
    EXPECT_EQ(footer[5], "Eur");

    EXPECT_EQ(value(QStringLiteral("SELECT CodeFou FROM CmdFou WHERE Code = '%1'").arg(code)).toString(), "DUPONT");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalTTC FROM CmdFou WHERE Code = '%1'").arg(code)).toDouble(), 31.97);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CmdFouLigne WHERE Code = '%1'").arg(code)).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT CodeElem FROM CmdFouLigne WHERE Code = '%1' AND NumLig = 2").arg(code)).toString(), "SABLE");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CmdFouSuiv WHERE Code = '%1'").arg(code)).toInt(), 2);
    // Nobody opened the destinations, yet each line has its follow-up row: 3 of cement and 1 of
    // sand make 4.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(Qte) FROM CmdFouSuiv WHERE Code = '%1'").arg(code)).toDouble(), 4);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock WHERE Provenance = 'C'").toInt(), 2);
    EXPECT_DOUBLE_EQ(value("SELECT QttAppro FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 3);

    // A new order follows the validated one.
    ASSERT_TRUE(form);
    // A text comparison: the code now shown sorts after the one just saved, so the window holds a
    // new order and not the old one again.
    EXPECT_GT(form->Saisie[frmCdeFour::kCode]->Text(), code);
    EXPECT_TRUE(form->Saisie[frmCdeFour::kFournisseur]->Text().isEmpty());
}

TEST_F(OrderWindowTest, AClickIntoTheGridBeforeASupplierAsksForTheSupplier)
{
    // Mode 0 starts a new order; the tests on a stored one pass 1 together with its code.
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 0)));
    clickCell(0, 0);
    ASSERT_EQ(texts.size(), 1);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "!#La zone 'Fournisseur' doit être renseignée !");
    EXPECT_EQ(titles[0], "Commande fournisseur");
    // The refused click sends the user to the missing field, and the cell editor must not appear
    // over the grid.
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[frmCdeFour::kFournisseur]);
    EXPECT_FALSE(form->Cellule->isVisible());
}

// A click on the empty row under a line being typed stores that line and
// puts the cursor on the row clicked: what is typed next is a new line, not
// the first one's reference.
TEST_F(OrderWindowTest, AClickOnTheEmptyRowUnderATypedLineStartsTheNextLine)
{
    const QString code = newOrderFor(QStringLiteral("DUPONT"));
    ASSERT_FALSE(code.isEmpty());
    clickCell(0, 0);
    ASSERT_TRUE(form->Cellule->hasFocus());
    // The reference still in its cell, then a quantity left unvalidated.
    QTest::keyClicks(form->Cellule, QStringLiteral("ciment"));
    // The click arrives while "ciment" is still in the editor, so the window has to accept the
    // cell and store its line before it moves the cursor.
    clickCell(1, 0);
    EXPECT_EQ(form->ligneCourante(), 1);
    ASSERT_TRUE(form->Cellule->hasFocus());
    QTest::keyClicks(form->Cellule, QStringLiteral("sable"));
    clickCell(1, 2);
    form->Cellule->selectAll();
    QTest::keyClicks(form->Cellule, QStringLiteral("4"));
    // The same again from another column: the 4 just typed was confirmed by no key, and the click
    // alone must carry it into the line.
    clickCell(2, 0);
    EXPECT_EQ(form->ligneCourante(), 2);
    EXPECT_EQ(form->colonneCourante(), 0);
    EXPECT_TRUE(form->Cellule->Text().isEmpty());
    // Past the empty row, the click stays on it.
    clickCell(5, 0);
    EXPECT_EQ(form->ligneCourante(), 2);
    // The empty row that holds the cursor is not counted among the lines, even after the click
    // further down.
    ASSERT_EQ(form->commande().lignes.size(), 2);
    EXPECT_EQ(form->commande().lignes[0].CodeElem, "CIMENT");
    EXPECT_EQ(form->commande().lignes[1].CodeElem, "SABLE");

    whenFooterShown([&] { form->pied()->Bouton[frmPiedCdeFour::kValider]->click(); });
    key(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CmdFouLigne WHERE Code = '%1'").arg(code)).toInt(), 2)
        << texts.join('|').toStdString();
    // Both references were typed in small letters and are stored as the catalogue spells them,
    // each under its own line number.
    EXPECT_EQ(value(QStringLiteral("SELECT CodeElem FROM CmdFouLigne WHERE Code = '%1' AND NumLig = 1").arg(code)).toString(), "CIMENT");
    EXPECT_EQ(value(QStringLiteral("SELECT CodeElem FROM CmdFouLigne WHERE Code = '%1' AND NumLig = 2").arg(code)).toString(), "SABLE");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Qte FROM CmdFouLigne WHERE Code = '%1' AND NumLig = 2").arg(code)).toDouble(), 4);
}

// Viewing an order another workstation edits leaves its working
// quantities alone; cancelling loads nothing.
TEST_F(OrderWindowTest, AnOrderReservedElsewhereOpensReadOnlyOrNotAtAll)
{
    storedOrder(QStringLiteral("CF000001"), 5);
    // The working quantity 3 differs from the committed 5 on purpose: if opening the order reset
    // the working one, the checks below would read 5.
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", ""}, {"Qte", 5.0}, {"QteTemp", 3.0}});
    // B takes the order before A's window asks for it; everything that follows depends on this
    // reservation.
    ASSERT_EQ(reserveOnB(QStringLiteral("CF000001")), "");

    answer = [](const QString&) { return 1; }; // Visualiser
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    ASSERT_EQ(titles.value(0), "Réseau");
    EXPECT_TRUE(texts.value(0).startsWith("i#"));
    EXPECT_EQ(panel.text, "Cette commande ne peut pas être modifiée (réseau)");
    EXPECT_FALSE(form->Saisie[frmCdeFour::kFournisseur]->isEnabled());
    // The code field stays usable although the supplier is locked.
    EXPECT_TRUE(form->Saisie[frmCdeFour::kCode]->isEnabled());
    EXPECT_EQ(form->commande().lignes.size(), 1);
    EXPECT_DOUBLE_EQ(value("SELECT QteTemp FROM CmdFouSuiv WHERE Code = 'CF000001'").toDouble(), 3);
    form->close();
    // Checked again after closing, because leaving a read-only order must not touch the other
    // workstation's figures either.
    EXPECT_DOUBLE_EQ(value("SELECT QteTemp FROM CmdFouSuiv WHERE Code = 'CF000001'").toDouble(), 3);
    QCoreApplication::processEvents();

    answer = [](const QString&) { return 2; }; // Annuler
    // With the answer 2 no window is returned at all, and the next line makes sure none was left
    // visible.
    EXPECT_EQ(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001")), nullptr);
    EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(OrderWindowTest, AStoredOrderDateShowsTwoDigitsAndKeepsItsCentury)
{
    storedOrder(QStringLiteral("CF000001"), 5);
    // The literal puts the month first: 15 March 2031. Shown as 15/03/31 its century is lost to
    // the eye, so the field has to carry the full date beside its text, or reading it back could
    // yield 1931.
    base->Execute("UPDATE CmdFou SET DateCmd = #03/15/2031# WHERE Code = 'CF000001'");
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    const ctl::StdSais* date = form->Saisie[frmCdeFour::kDate];
    EXPECT_EQ(date->Text(), "15/03/31");
    EXPECT_EQ(date->dateValue(), QDate(2031, 3, 15)) << "the field is what the order reads back when it is left";
    EXPECT_EQ(form->commande().entete.DateCmd, QDate(2031, 3, 15));
}

TEST_F(OrderWindowTest, DestinationsSplitALineBetweenTheStockAndFollowUps)
{
    storedOrder(QStringLiteral("CF000001"), 10);
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    clickCell(0, 2);
    ASSERT_TRUE(form->Bouton[frmCdeFour::kSuivis]->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), form->Cellule);
    key(Qt::Key_F11);
    frmDestCdeFour* d = form->destinations();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Suivis de la commande [CF000001] - Référence [CIMENT]");
    // No follow-up row was stored for this line, so the window opens with the whole ordered
    // quantity, 10, on the stock row; the cursor waits on the empty row below it.
    ASSERT_EQ(d->repartition()->parts().size(), 1);
    EXPECT_EQ(d->repartition()->parts()[0].libelle, "<Stock Entreprise>");
    EXPECT_DOUBLE_EQ(d->repartition()->parts()[0].quantite, 10);
    EXPECT_EQ(d->ligneCourante(), 1);

    QTest::keyClicks(d->Cellule, QStringLiteral("chant1"));
    QTest::keyClick(d->Cellule, Qt::Key_Tab);
    QTest::keyClicks(d->Cellule, QStringLiteral("4"));
    QTest::keyClick(d->Cellule, Qt::Key_F2);
    EXPECT_FALSE(d->isVisible());
    // Giving 4 to CHANT1 leaves 10 - 4 = 6 for the stock. Both stand in the working quantity so
    // far; the committed one is checked after the save.
    EXPECT_DOUBLE_EQ(value("SELECT QteTemp FROM CmdFouSuiv WHERE CodeSuivi = 'CHANT1'").toDouble(), 4);
    EXPECT_DOUBLE_EQ(value("SELECT QteTemp FROM CmdFouSuiv WHERE CodeSuivi = ''").toDouble(), 6);
    EXPECT_TRUE(form->commande().modifie);

    // More split than ordered is refused; the window stays.
    form->Cellule->setFocus();
    key(Qt::Key_F11);
    ASSERT_TRUE(d->isVisible());
    QTest::keyClick(d->Cellule, Qt::Key_Tab);
    d->Cellule->selectAll();
    // 12 on one row alone exceeds the 10 ordered, whatever the other row holds.
    QTest::keyClicks(d->Cellule, QStringLiteral("12"));
    QTest::keyClick(d->Cellule, Qt::Key_F2);
    EXPECT_EQ(texts.value(texts.size() - 1), "!#Le total des quantités réparties est@supèrieur à celui de la commande !");
    EXPECT_EQ(titles.value(titles.size() - 1), "Répartition incorrecte");
    EXPECT_TRUE(d->isVisible());
    d->Bouton[frmDestCdeFour::kQuitter]->click();
    // Leaving by the button after the refusal drops the 12: the working quantity is still the 4
    // accepted earlier.
    EXPECT_DOUBLE_EQ(value("SELECT QteTemp FROM CmdFouSuiv WHERE CodeSuivi = 'CHANT1'").toDouble(), 4);

    // A follow-up entered twice is refused.
    form->Cellule->setFocus();
    key(Qt::Key_F11);
    ASSERT_TRUE(d->isVisible());
    QTest::keyClick(d->Cellule, Qt::Key_Down);
    QTest::keyClicks(d->Cellule, QStringLiteral("CHANT1"));
    QTest::keyClick(d->Cellule, Qt::Key_Tab);
    EXPECT_EQ(texts.value(texts.size() - 1), "!#Ce suivi est déjà présent dans la répartition.");
    EXPECT_EQ(d->repartition()->parts().size(), 2);
    // The cursor stays in the reference cell, ready for another follow-up, and the split keeps its
    // two rows.
    EXPECT_EQ(d->colonneCourante(), 0);

    // The save commits the split.
    d->Bouton[frmDestCdeFour::kQuitter]->click();
    // 1 is the answer that saves, so Escape ends here in a save rather than in an abandoned order.
    answer = [](const QString&) { return 1; };
    form->Cellule->setFocus();
    key(Qt::Key_Escape);
    // Closed windows may be deleted at once or later, so both a null pointer and a hidden window
    // count as closed.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    // Now the committed quantities have taken over the 4 and the 6.
    EXPECT_DOUBLE_EQ(value("SELECT Qte FROM CmdFouSuiv WHERE CodeSuivi = 'CHANT1'").toDouble(), 4);
    EXPECT_DOUBLE_EQ(value("SELECT Qte FROM CmdFouSuiv WHERE CodeSuivi = ''").toDouble(), 6);
}

TEST_F(OrderWindowTest, QuittingWithNoLeavesTheOrderAndDropsUncommittedDestinations)
{
    storedOrder(QStringLiteral("CF000001"), 10);
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", ""}, {"Qte", 10.0}, {"QteTemp", 10.0}});
    // Whole tables are photographed as text before the edit, so a change in any column would show,
    // not just in the ones this test types into.
    const QString orders = content(QStringLiteral("CmdFou"));
    const QString lines = content(QStringLiteral("CmdFouLigne"));
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    type(form->Saisie[frmCdeFour::kInfo], QStringLiteral("Livrer le matin"));
    clickCell(0, 2);
    form->Cellule->selectAll();
    QTest::keyClicks(form->Cellule, QStringLiteral("7"));
    QTest::keyClick(form->Cellule, Qt::Key_Down);
    // A destination added in the destinations window and never committed.
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT2"}, {"Qte", 0.0}, {"QteTemp", 2.0}});

    // Only the save question is answered 2, which is no; any other message gets 1, so an
    // unexpected one does not also count as a refusal.
    answer = [](const QString& text) { return text.startsWith("?#Enregistrer") ? 2 : 1; }; // Non
    key(Qt::Key_Escape);
    ASSERT_EQ(texts.value(0), "?#Enregistrer les modifications avant de quitter ?");
    EXPECT_EQ(titles.value(0), "Quitter");
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(content(QStringLiteral("CmdFou")).toStdString(), orders.toStdString());
    EXPECT_EQ(content(QStringLiteral("CmdFouLigne")).toStdString(), lines.toStdString());
    EXPECT_EQ(value("SELECT COUNT(*) FROM CmdFouSuiv WHERE CodeSuivi = 'CHANT2'").toInt(), 0);
    // The added row is gone and the original stock row survives: dropping the working split must
    // not clear the committed one.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CmdFouSuiv").toInt(), 1);
    // The reservation went with the window.
    EXPECT_EQ(reserveOnB(QStringLiteral("CF000001")), "");
}

TEST_F(OrderWindowTest, TheFooterPrintsTheOrderAndAnswersItsCodeOnce)
{
    struct Printed {
        QString type;
        QString title;
        QChar output;
        QVariantList answers;
    };
    std::vector<Printed> printed;
    // Stands in for the archive step of the print engine and keeps what each edition was asked to
    // print. The fields are copied into a local record, as the description is lent by reference.
    printing::engineServices().archive = [&](printing::DescriptionEdition& e) {
        Printed p{e.TypeEdition, e.Titre, e.Sortie, {}};
        if (e.Feuille) {
            e.Feuille->FROMZUVIMPR(printing::kCallCopyStart, {});
            // The order's code is asked for three times within one copy: the first answer is
            // CF000007 and the later ones "_VIDE", so a print run covers this order once and ends.
            for (int i = 0; i < 3; ++i)
                p.answers << e.Feuille->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("CODECOURANT")});
        }
        printed.push_back(p);
    };
    QStringList dialogs;
    // Answers the print dialog as accepted, and records which kind of document it was opened for.
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        dialogs << r.typeParam;
        return printing::PrintDialogRequest::Choice{true, QLatin1Char('V'), 1, 1};
    });
    storedOrder(QStringLiteral("CF000007"), 2);
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000007"))));
    bool footerShown = false;
    // F3 prints while the footer stays open; the button then leaves it without validating, which
    // is why the order is still on screen at the end.
    whenFooterShown([&] {
        frmPiedCdeFour* pied = form->pied();
        footerShown = pied->isVisible();
        QTest::keyClick(pied, Qt::Key_F3);
        pied->Bouton[frmPiedCdeFour::kQuitter]->click();
    });
    form->Saisie[frmCdeFour::kInfo]->setFocus();
    key(Qt::Key_F2);
    // The hook refers to locals of this test, while the engine services live on. It is removed
    // before the first assertion that could end the test early.
    printing::engineServices().archive = nullptr;
    ASSERT_TRUE(footerShown);
    EXPECT_EQ(dialogs, QStringList{"CDEFOUR"});
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].type, "CDEFOUR");
    EXPECT_EQ(printed[0].title, "Commande 'CF000007'");
    EXPECT_EQ(printed[0].answers, (QVariantList{"CF000007", "_VIDE", "_VIDE"}));
    // Left by "Quitter", the footer leaves the order on screen.
    EXPECT_TRUE(form && form->isVisible());
}

// The note and the extra fields go with the header; a validated existing
// order closes the window and its reservation.
TEST_F(OrderWindowTest, TheNoteAndTheExtraFieldsAreSavedWithTheOrder)
{
    // The column has to exist before the UPDATE below can fill it and before the window builds its
    // extra fields from the table.
    addExtraField(QStringLiteral("CmdFou"), QStringLiteral("Chantier"), dao::dbText, 30, QStringLiteral("30;m"));
    storedOrder(QStringLiteral("CF000001"), 2);
    base->Execute("UPDATE CmdFou SET Chantier = 'Villa' WHERE Code = 'CF000001'");
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    EXPECT_EQ(form->windowTitle(), "Commande Fournisseur [CF000001 - Dupont Matériaux]");

    QString asked;
    // Takes the place of the note dialog: it keeps the title for the check and returns an accepted
    // text.
    modal::ScopedResponder<MemoRequest> memo([&](const MemoRequest& r) {
        asked = r.title;
        return MemoRequest::Answer{true, QStringLiteral("Livrer par la cour")};
    });
    form->Saisie[frmCdeFour::kInfo]->setFocus();
    key(Qt::Key_F12);
    EXPECT_EQ(asked, "Note [Commande Fournisseur CF000001]");
    EXPECT_TRUE(form->commande().modifie);

    key(Qt::Key_F3);
    frmSupplement* extra = form->supplement();
    ASSERT_TRUE(extra->isVisible());
    EXPECT_EQ(extra->windowTitle(), "Supplément Commande F. [CF000001 - Dupont Matériaux]");
    auto* chantier = qobject_cast<ctl::StdSais*>(extra->RubSup[0]);
    ASSERT_TRUE(chantier);
    EXPECT_EQ(chantier->Text(), "Villa");
    chantier->setFocus();
    chantier->selectAll();
    QTest::keyClicks(chantier, QStringLiteral("Maison"));
    // Escape closes the extra window but does not discard the text: "Maison" is expected in the
    // table after the order is saved.
    QTest::keyClick(chantier, Qt::Key_Escape);

    // The extra window had become the active one. Without this, the focus set below might not take
    // effect and F2 could go elsewhere.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    whenFooterShown([&] { form->pied()->Bouton[frmPiedCdeFour::kValider]->click(); });
    form->Saisie[frmCdeFour::kInfo]->setFocus();
    key(Qt::Key_F2);
    EXPECT_EQ(value("SELECT note FROM CmdFou WHERE Code = 'CF000001'").toString(), "Livrer par la cour");
    EXPECT_EQ(value("SELECT Chantier FROM CmdFou WHERE Code = 'CF000001'").toString(), "Maison");
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    // Validating an existing order closes the window, and B can then reserve the code.
    EXPECT_EQ(reserveOnB(QStringLiteral("CF000001")), "");
}

// A new quantity on a line split between two destinations reopens the
// split, the stock row taking the difference, and the cursor stays.
TEST_F(OrderWindowTest, ChangingTheQuantityOfASplitLineReopensItsDestinations)
{
    storedOrder(QStringLiteral("CF000001"), 10);
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", ""}, {"Qte", 6.0}, {"QteTemp", 6.0}});
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"Qte", 4.0}, {"QteTemp", 4.0}});
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    clickCell(0, 2);
    form->Cellule->selectAll();
    // The line is split 6 to stock and 4 to CHANT1. With 15 ordered, CHANT1 keeps its 4 and the
    // stock row should show 15 - 4 = 11.
    QTest::keyClicks(form->Cellule, QStringLiteral("15"));

    // Stays at -1 if the destinations window does not come up, so the comparison fails plainly
    // instead of matching by chance.
    double stock = -1;
    // The same polling as whenFooterShown, watching the destinations window instead. It must be
    // running before Down is pressed.
    auto* poll = new QTimer(form);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        frmDestCdeFour* d = form->destinations();
        if (!d || !d->isVisible())
            return;
        poll->stop();
        stock = d->repartition()->parts()[0].quantite;
        d->Bouton[frmDestCdeFour::kQuitter]->click();
    });
    poll->start(5);
    key(Qt::Key_Down);
    EXPECT_DOUBLE_EQ(stock, 11);
    EXPECT_EQ(form->ligneCourante(), 0);
    EXPECT_EQ(form->colonneCourante(), 2);
    EXPECT_DOUBLE_EQ(ConvertitNombre(form->Cellule->Text()), 15);
    // The first Down was spent on reopening the split; this one really moves to the next row, and
    // the line then holds the new quantity.
    key(Qt::Key_Down);
    EXPECT_EQ(form->ligneCourante(), 1);
    EXPECT_DOUBLE_EQ(form->commande().lignes[0].Qte, 15);
}

// A cell reached by a click or by Tab is selected, as in the estimate's
// body: what is typed replaces its value ("40" over "1,00" is 40, not 401).
TEST_F(OrderWindowTest, WhatIsTypedInACellClickedOrTabbedIntoReplacesItsValue)
{
    storedOrder(QStringLiteral("CF000001"), 1);
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    clickCell(0, 2);
    ASSERT_TRUE(form->Cellule->hasFocus());
    // The whole value is selected, which is what makes the next key replace it.
    EXPECT_EQ(form->Cellule->selectedText(), form->Cellule->Text());
    QTest::keyClicks(form->Cellule, QStringLiteral("40"));
    key(Qt::Key_Tab);
    // The line is still being edited, so the new quantity is read from the buffer and not from the
    // stored lines.
    EXPECT_DOUBLE_EQ(form->commande().tampon().Qte, 40);
    // Tab on to the price: its value goes too.
    key(Qt::Key_Tab);
    ASSERT_EQ(form->colonneCourante(), 4);
    QTest::keyClicks(form->Cellule, QStringLiteral("7,5"));
    key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(form->commande().tampon().PA, 7.5);
    // 40 at 7.5 is 300: the amount follows both replaced values. The price is typed with a decimal
    // comma.
    EXPECT_DOUBLE_EQ(form->commande().tampon().Montant, 300);
}

TEST_F(OrderWindowTest, LinesAreInsertedAndDeletedAndPagesTurnToTheNextOrder)
{
    storedOrder(QStringLiteral("CF000001"), 10);
    storedOrder(QStringLiteral("CF000002"), 3);
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    clickCell(0, 0);
    key(Qt::Key_F9);
    ASSERT_EQ(form->commande().lignes.size(), 2);
    // The inserted line takes the place of the current one and pushes CIMENT down to index 1; F10
    // then removes the empty line and CIMENT is back under the cursor.
    EXPECT_EQ(form->commande().lignes[1].CodeElem, "CIMENT");
    EXPECT_TRUE(form->Cellule->Text().isEmpty());
    key(Qt::Key_F10);
    ASSERT_EQ(form->commande().lignes.size(), 1);
    EXPECT_EQ(form->Cellule->Text(), "CIMENT");

    // The next order: this one saved first (unchanged here), then let go.
    form->Saisie[frmCdeFour::kInfo]->setFocus();
    key(Qt::Key_PageDown);
    EXPECT_EQ(form->commande().entete.Code, "CF000002");
    EXPECT_EQ(form->Saisie[frmCdeFour::kCode]->Text(), "CF000002");
    // Turning the page swaps the reservations: B can take the order left behind, but not the one
    // now shown.
    EXPECT_EQ(reserveOnB(QStringLiteral("CF000001")), "");
    EXPECT_NE(reserveOnB(QStringLiteral("CF000002")), "");
}

// The currency of a new order may change until its first line, and not
// at all once the franc period is over.
TEST_F(OrderWindowTest, TheCurrencyOfANewOrderFollowsTheFrancPeriod)
{
    base->Execute("UPDATE DefSte SET DossierEuro = False");
    // The company row was changed behind the program's back, so its settings are loaded again for
    // the window to see a company kept in francs.
    ChargeParametresSociete();
    setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
    struct Case {
        const char* finFranc;
        const char* devise;
        bool modifiable;
    };
    // One end date lies in the past and gives euros in a locked field; the other lies far ahead
    // and gives francs, still open to change. The expectations hold for any current date between
    // the two.
    const Case cases[] = {{"01/01/2002", "O", false}, {"01/01/2099", "N", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finFranc);
        EcritParametre(QStringLiteral("Devises"), QStringLiteral("Date Fin Franc"), QString::fromLatin1(c.finFranc));
        ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 0)));
        EXPECT_EQ(form->Saisie[frmCdeFour::kEuro]->Text().toStdString(), c.devise);
        EXPECT_EQ(form->Saisie[frmCdeFour::kEuro]->isEnabled(), c.modifiable);
        type(form->Saisie[frmCdeFour::kFournisseur], QStringLiteral("DUPONT"));
        clickCell(0, 0);
        QTest::keyClicks(form->Cellule, QStringLiteral("SABLE"));
        // Moving the focus out of the grid stores the SABLE line. From that first line on, the
        // currency is locked in both cases.
        form->Saisie[frmCdeFour::kInfo]->setFocus();
        EXPECT_FALSE(form->Saisie[frmCdeFour::kEuro]->isEnabled());
        answer = [](const QString&) { return 2; };  // quit without saving
        form->close();
        QCoreApplication::processEvents();
        // Back to the default reply, so the refusal meant for closing does not answer a message in
        // the next case.
        answer = nullptr;
    }
    setSharedSettingsPath(QString());
    // Both orders were abandoned, so neither may have left a header row.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CmdFou").toInt(), 0);
}

// Validating an order held elsewhere saves nothing and prints it.
TEST_F(OrderWindowTest, ValidatingAReadOnlyOrderPrintsIt)
{
    QStringList dialogs;
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        dialogs << r.typeParam;
        return printing::PrintDialogRequest::Choice{};
    });
    storedOrder(QStringLiteral("CF000001"), 5);
    const QString orders = content(QStringLiteral("CmdFou"));
    // B holds the order, so A gets it for viewing, which turns validating into printing.
    ASSERT_EQ(reserveOnB(QStringLiteral("CF000001")), "");
    answer = [](const QString&) { return 1; }; // Visualiser
    ASSERT_TRUE(shown(frmCdeFour::CodeAGerer(nullptr, 1, QStringLiteral("CF000001"))));
    // Called directly and without whenFooterShown: for a read-only order no footer is expected, as
    // the check on its visibility confirms.
    form->Bouton_Click(frmCdeFour::kValider);
    EXPECT_EQ(dialogs, QStringList{"CDEFOUR"});
    EXPECT_FALSE(form->pied()->isVisible());
    EXPECT_EQ(content(QStringLiteral("CmdFou")).toStdString(), orders.toStdString());
}

TEST_F(OrderWindowTest, CaptionsFitAtEveryScale)
{
    // The helper receives a function that builds the window, not a window, and returns a list of
    // problems. An empty list passes; otherwise the entries are printed, one per line.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmCdeFour"), [] {
        frmCdeFour* f = frmCdeFour::CodeAGerer(nullptr, 0);
        forms::resetFormTable();
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    const QStringList footer = formtexts::renderAndCheck(QStringLiteral("frmPiedCdeFour"),
                                                         [] { return new frmPiedCdeFour; });
    EXPECT_TRUE(footer.isEmpty()) << footer.join('\n').toStdString();
    const QStringList split = formtexts::renderAndCheck(QStringLiteral("frmDestCdeFour"),
                                                        [] { return new frmDestCdeFour; });
    EXPECT_TRUE(split.isEmpty()) << split.join('\n').toStdString();
}

} // namespace
