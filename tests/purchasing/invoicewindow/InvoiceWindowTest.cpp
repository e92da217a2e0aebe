/*
 * Takes the supplier invoice window through its life: typing a new invoice, saving it with F2,
 * opening a stored one, viewing one that is locked, and quitting. Most tests type a supplier and
 * then lines, press F2, and compare three things: what the window shows, what facture() holds and
 * what the company's tables contain. Messages and footers are read from the fixture's records,
 * where the last entry is the latest. The proposed code is read before the save, because the
 * queries afterwards need it and the window may have moved on to another.
 */
#include "InvoiceWindowFixture.h"

#include "core/records/frmSupplement.h"
#include "platform/dao/Field.h"
#include "shell/menus/EntryPoints.h"

#include "support/FormTexts.h"

using purchasing::ColonneFacture;

namespace {

constexpr int kRef = static_cast<int>(ColonneFacture::Reference);
constexpr int kCompte = static_cast<int>(ColonneFacture::Compte);
constexpr int kQte = static_cast<int>(ColonneFacture::Quantite);
constexpr int kPrix = static_cast<int>(ColonneFacture::Prix);

// The menu's entry point returns no window, so the visible invoice is looked up; null when there
// is none.
frmFactureFour* shownInvoice()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmFactureFour*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

} // namespace

// Follows one invoice from the menu to the tables: the window's own figures are checked before F2,
// the stored header and lines after it.
TEST_F(InvoiceWindowTest, AnInvoiceTypedFromTheMenuIsWrittenWithItsLinesAndAsksForItsFooter)
{
    // The menu's entry point, as the program registers it.
    menus::registerEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"), [](const menus::EntryCall& c) {
        frmFactureFour::CodeAGerer(c.parent, c.arguments.value(0).toInt());
    });
    ASSERT_TRUE(menus::callEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"), {nullptr, {0}}));
    menus::unregisterEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"));
    frmFactureFour* f = shownInvoice();
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facture Fournisseur [Créer]"));
    // The code is proposed at opening, before anything is typed, and the checks on the tables rely
    // on it.
    const QString code = f->field(InvoiceField::Code)->Text();
    ASSERT_FALSE(code.isEmpty());

    // Typed in lower case on purpose: the supplier is still found, and the header is stored with
    // DUPONT.
    type(f, InvoiceField::Fournisseur, QStringLiteral("dupont"));
    EXPECT_EQ(f->supplierName()->text(), QStringLiteral("Dupont Matériaux"));
    EXPECT_FALSE(f->field(InvoiceField::Code)->isEnabled()) << "the code is locked once a supplier is entered";
    // The reference goes in first because it fills the rest of the line, its label and account
    // among them; the quantity and price typed next replace what it brought.
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    typeCell(f, 0, kQte, QStringLiteral("2"));
    typeCell(f, 0, kPrix, QStringLiteral("9,5"));
    typeCell(f, 1, kRef, QStringLiteral("SABLE"));
    typeCell(f, 1, kCompte, QStringLiteral("602000000"));
    EXPECT_EQ(cell(f, 0, 1), QStringLiteral("Ciment gris 35 kg"));
    // 2 at 9,50 make 19,00.
    EXPECT_EQ(cell(f, 0, static_cast<int>(ColonneFacture::MontantHT)), QStringLiteral("19,00"));

    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();

    // Comparing the whole list also shows that the footer was asked for once and no more.
    EXPECT_EQ(footers, QStringList{code});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FactureFour WHERE Code = '%1' AND CodeFou = 'DUPONT'")
                        .arg(code)),
              1);
    // 19.0 for the CIMENT line and 4.0 for SABLE, whose price and quantity were left as the
    // article brought them.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalHT FROM FactureFour WHERE Code = '%1'").arg(code)).toDouble(),
                     23.0);
    auto rs = base->OpenRecordset(
        QStringLiteral("SELECT CodeElem, Compte, Qte, PA FROM FactureFourLigne WHERE Code = '%1' ORDER BY NumLig").arg(code));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("CIMENT"));
    // This account was never typed: it came with the article, while SABLE's 602000000 below is the
    // one typed over it.
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("601000000"));
    EXPECT_DOUBLE_EQ(rs->Fields(2).Value().toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(rs->Fields(3).Value().toDouble(), 9.5);
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("SABLE"));
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("602000000"));
    rs->MoveNext();
    // Two lines only: the grid's blank row is not stored.
    EXPECT_TRUE(rs->Eof());
    // The footer was not validated: the invoice stays, now stored.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facture Fournisseur [%1 - Dupont Matériaux]").arg(code));
}

// The date field shows "15/03/31" once left: the invoice is dated 2031, and
// shown again it keeps that year when another field changes.
TEST_F(InvoiceWindowTest, ADateTypedPast2029IsSavedWithItsCentury)
{
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    const QString code = f->field(InvoiceField::Code)->Text();
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    type(f, InvoiceField::Date, QStringLiteral("15/03/2031"));
    // The text now has just two digits for the year, and 31 read back from it could as well mean
    // 1931; the full year has to be kept apart from the text.
    EXPECT_EQ(f->field(InvoiceField::Date)->Text(), QStringLiteral("15/03/31"));
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    const QString date = QStringLiteral("SELECT Date FROM FactureFour WHERE Code = '%1'").arg(code);
    EXPECT_EQ(value(date).toDate(), QDate(2031, 3, 15));

    // The second save changes the reference alone, so a date rebuilt from the two-digit text would
    // show up in the last check.
    type(f, InvoiceField::Reference, QStringLiteral("BL 12"));
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("SELECT Reference FROM FactureFour WHERE Code = '%1'").arg(code)).toString(),
              QStringLiteral("BL 12"));
    EXPECT_EQ(value(date).toDate(), QDate(2031, 3, 15));
}

TEST_F(InvoiceWindowTest, AValidatedFooterMakesRoomForTheNextNewInvoice)
{
    // Set before F2, since the footer's reply is read during the save.
    footerValidates = true;
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    const QString code = f->field(InvoiceField::Code)->Text();
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(footers.size(), 1);
    // The first code now belongs to the stored invoice, so the next one gets another.
    EXPECT_NE(f->field(InvoiceField::Code)->Text(), code);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facture Fournisseur [Créer]"));
    EXPECT_EQ(f->Grille->item(0, kRef)->text(), QString());
}

// The proposed code another workstation took meanwhile gives way to the
// next free one at the save; a code the user typed is refused as before.
TEST_F(InvoiceWindowTest, ANewInvoiceUnderACodeTakenMeanwhileTakesTheNextOneUnlessTyped)
{
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    const QString code = f->field(InvoiceField::Code)->Text();
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    // Another workstation stores an invoice under the same code.
    add("FactureFour", {{"Code", code}, {"CodeFou", "DUPONT"}, {"TotalNet", 5.0}});

    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();

    // The clash is settled silently: the message that refuses a code must not appear for one the
    // user did not type.
    EXPECT_TRUE(texts.filter(QStringLiteral("Ce code correspond")).isEmpty()) << texts.join('\n').toStdString();
    ASSERT_EQ(footers.size(), 1);
    EXPECT_NE(footers.first(), code);
    // The lines must follow the header to the new code; none may stay under the old one, which
    // belongs to the other workstation.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FactureFourLigne WHERE Code = '%1'").arg(footers.first())), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FactureFourLigne WHERE Code = '%1'").arg(code)), 0);
    // The other workstation's invoice keeps its 5.0, so it was not overwritten.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalNet FROM FactureFour WHERE Code = '%1'").arg(code)).toDouble(), 5.0);

    // The code is typed before the supplier, because entering a supplier locks the code field.
    type(f, InvoiceField::Code, QStringLiteral("FF9"));
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    // Added only now, so that FF9 was still free when typed and the clash comes at the save.
    add("FactureFour", {{"Code", "FF9"}, {"CodeFou", "DUPONT"}, {"TotalNet", 7.0}});
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("Ce code correspond à une facture existante !\nVeuillez en choisir un autre."));
    EXPECT_EQ(titles.last(), QStringLiteral("Validation"));
    // Still the one footer of the first save: a refused invoice does not reach it.
    EXPECT_EQ(footers.size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FactureFourLigne WHERE Code = 'FF9'")), 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalNet FROM FactureFour WHERE Code = 'FF9'")).toDouble(), 7.0);
}

TEST_F(InvoiceWindowTest, OnlySuppliesAreTakenAndARefusedCodeGivesTheFormerBack)
{
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    // A valid article first, so that there is a former code to give back.
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    for (const char* refused : {"POSE", "INCONNU"}) {
        // Emptied on each pass, so that the count below is of this refusal's messages alone.
        texts.clear();
        typeCell(f, 0, kRef, QString::fromLatin1(refused));
        ASSERT_EQ(texts.size(), 1) << refused;
        EXPECT_EQ(texts[0], QStringLiteral("Une facture fournisseur ne concerne\nque les fournitures."));
        EXPECT_EQ(titles.last(), QStringLiteral("Référence invalide"));
        EXPECT_EQ(cell(f, 0, kRef), QStringLiteral("CIMENT")) << refused;
        // The line behind the grid is checked too, since a cell put right over a wrong line would
        // still save the wrong article.
        EXPECT_EQ(f->facture().lignes.value(0).CodeElem, QStringLiteral("CIMENT"));
    }
}

TEST_F(InvoiceWindowTest, ATransferredInvoiceOpensReadOnlyAndAClickSaysWhy)
{
    // TransCompta is what makes this invoice read-only; everything else in it is ordinary.
    add("FactureFour", {{"Code", "T1"}, {"CodeFou", "DUPONT"}, {"TransCompta", true}, {"Reference", "R"}});
    add("FactureFourLigne", {{"Code", "T1"}, {"NumLig", 1}, {"TypeLig", "F"}, {"CodeElem", "CIMENT"}, {"Qte", 1.0},
                             {"PA", 8.0}, {"CodeTva", 2}, {"ID", 1}});
    frmFactureFour* f = open(1, QStringLiteral("T1"));
    ASSERT_NE(f, nullptr) << texts.join('|').toStdString();
    const QString reason = QStringLiteral("Cette facture ne peut plus être modifiée (transférée en comptabilité)");
    EXPECT_EQ(panel.text, reason);
    // The code stays open while the other fields are closed, and it is where the focus lands after
    // the click below.
    EXPECT_TRUE(f->field(InvoiceField::Code)->isEnabled());
    for (InvoiceField field : {InvoiceField::Reference, InvoiceField::Date, InvoiceField::Fournisseur, InvoiceField::Info})
        EXPECT_FALSE(f->field(field)->isEnabled());
    EXPECT_EQ(f->Grille->editTriggers(), QAbstractItemView::NoEditTriggers);

    f->field(InvoiceField::Info)->setFocus(Qt::OtherFocusReason);
    // A disabled widget does not act on a click itself, so this shows that the window answers for
    // its closed fields.
    QTest::mouseClick(f->field(InvoiceField::Reference), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), reason);
    EXPECT_EQ(titles.last(), QStringLiteral("Information"));
    EXPECT_EQ(QApplication::focusWidget(), f->field(InvoiceField::Code));

    // F2 writes nothing; the footer is shown with the reason.
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    // The footer gets the same reason as the panel, so it too can tell that the invoice is only
    // being viewed.
    EXPECT_EQ(footerReasons, QStringList{reason});
    EXPECT_EQ(value("SELECT Reference FROM FactureFour WHERE Code = 'T1'").toString(), QStringLiteral("R"));
}

TEST_F(InvoiceWindowTest, AnInvoiceHeldByAnotherWorkstationIsOnlyViewedOrNotOpened)
{
    add("FactureFour", {{"Code", "R1"}, {"CodeFou", "DUPONT"}});
    // An empty string means that the other workstation's reservation succeeded; without it there
    // would be nothing to refuse.
    ASSERT_TRUE(reserveOnB(QStringLiteral("R1")).isEmpty());

    answer = [](const QString&) { return 2; };  // Annuler
    // Answering 2 gives up the opening, and no window is returned.
    EXPECT_EQ(open(1, QStringLiteral("R1")), nullptr);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), QStringLiteral("Réseau"));

    answer = [](const QString&) { return 1; };  // Visualiser
    frmFactureFour* f = open(1, QStringLiteral("R1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->facture().lectureSeule, QStringLiteral("Cette facture ne peut pas être modifiée (réseau)"));
    EXPECT_FALSE(f->field(InvoiceField::Fournisseur)->isEnabled());
    // One text serves both places: the reason kept in the invoice is the one shown on the panel.
    EXPECT_EQ(panel.text, f->facture().lectureSeule);
}

TEST_F(InvoiceWindowTest, APriceAbovePublicAsksBeforeRaisingThePublicPrice)
{
    for (const int reply : {1, 2}) {
        SCOPED_TRACE(reply);
        // The pass answered 1 changes the tariff, so each pass starts again from a fresh one.
        base->Execute("DELETE FROM ElementPrixAchat");
        tariff(QStringLiteral("CIMENT"), 1, QStringLiteral("DUPONT"), 10.0, 10.0);
        frmFactureFour* f = open();
        ASSERT_NE(f, nullptr);
        type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
        typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
        // Public price 10 less a 10 % discount gives the net 9,00 proposed on the line.
        EXPECT_EQ(cell(f, 0, kPrix), QStringLiteral("9,00"));
        texts.clear();
        // The update is wanted; raising the public price is answered `reply`.
        answer = [reply](const QString& t) { return t.contains(QStringLiteral("supérieur au prix Public")) ? reply : 1; };
        typeCell(f, 0, kPrix, QStringLiteral("12"));
        // Two questions for one price: first whether to update the tariff, then, as 12 is above
        // the public 10, whether to raise the public price.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Le prix d'achat saisi est supérieur au prix Public")));
        const double publicPrice = value("SELECT PAPublic FROM ElementPrixAchat WHERE CodeElem = 'CIMENT'").toDouble();
        const double discount = value("SELECT RemiseFour FROM ElementPrixAchat WHERE CodeElem = 'CIMENT'").toDouble();
        const double net = value("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = 'CIMENT'").toDouble();
        if (reply == 1) {
            // Raised: the public price becomes the 12 typed, so the discount falls to 0 and the
            // net is 12 as well.
            EXPECT_DOUBLE_EQ(publicPrice, 12.0);
            EXPECT_DOUBLE_EQ(discount, 0.0);
            EXPECT_DOUBLE_EQ(net, 12.0);
        } else {
            // Declined: the tariff keeps all three of its figures, 10 less 10 % giving 9, although
            // the update itself was accepted.
            EXPECT_DOUBLE_EQ(publicPrice, 10.0);
            EXPECT_DOUBLE_EQ(discount, 10.0);
            EXPECT_DOUBLE_EQ(net, 9.0);
        }
        // The line keeps the price typed either way.
        EXPECT_EQ(cell(f, 0, kPrix), QStringLiteral("12,00"));
        // Back to the default reply of 1 before the next pass opens its window.
        answer = nullptr;
        f->facture().modifie = false;
        delete f;
    }
}

TEST_F(InvoiceWindowTest, ATypedAccountGoesThroughTheAccountingLinkAndIsKeptWhateverItSays)
{
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known);
        // The hook below refers to this list, which lives for one pass; the next pass sets a new
        // hook, and the reset after the loop drops the last one.
        QStringList checked;
        accountingLink().programLinked = [] { return true; };
        accountingLink().checkAccount = [&checked, known](QObject*, const QString& account, const QString&) {
            checked << account;
            return known;
        };
        frmFactureFour* f = open();
        ASSERT_NE(f, nullptr);
        type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
        typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
        typeCell(f, 0, kCompte, QStringLiteral("607000000"));
        // Only the typed account was checked: the one that came with CIMENT did not go through the
        // link.
        EXPECT_EQ(checked, QStringList{QStringLiteral("607000000")});
        // The same on both passes: an account the link does not know is kept all the same.
        EXPECT_EQ(f->facture().lignes.value(0).Compte, QStringLiteral("607000000"));
        EXPECT_EQ(cell(f, 0, kCompte), QStringLiteral("607000000"));
        f->facture().modifie = false;
        delete f;
    }
    // Without a linked program nothing is checked.
    resetAccountingLink();
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    typeCell(f, 0, kCompte, QStringLiteral("608000000"));
    // The reset also removed the check that refused accounts, and the typed account is stored
    // without it.
    EXPECT_EQ(f->facture().lignes.value(0).Compte, QStringLiteral("608000000"));
}

TEST_F(InvoiceWindowTest, QuittingAModifiedInvoiceAsksToSave)
{
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    const QString code = f->field(InvoiceField::Code)->Text();
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    // Quitting may delete the window, and this pointer then turns null instead of dangling.
    QPointer<frmFactureFour> window(f);

    answer = [](const QString&) { return 3; };  // Annuler
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Answer 3 cancels the quit: the window must be both alive and visible for the second Escape.
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(texts.last(), QStringLiteral("Enregistrer les modifications avant de quitter ?"));
    EXPECT_EQ(titles.last(), QStringLiteral("Quitter"));

    answer = [](const QString&) { return 1; };  // Oui
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Either end counts as closed, the window deleted or merely hidden.
    EXPECT_TRUE(!window || !window->isVisible());
    // The invoice was never saved with F2, so its line can only come from the save made on
    // quitting.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FactureFourLigne WHERE Code = '%1'").arg(code)), 1);
}

TEST_F(InvoiceWindowTest, TheWindowShowsItsTextsWholeAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmFactureFour"), [] {
        // Built directly, with no invoice loaded, and given a title as long as a stored invoice's.
        // Each call makes a new window.
        auto* f = new frmFactureFour;
        f->setWindowTitle(QStringLiteral("Facture Fournisseur [F0000001 - Dupont Matériaux]"));
        return f;
    });
    // An empty list means that nothing was found; otherwise the problems are printed one to a
    // line.
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_F(InvoiceWindowTest, ExtraFieldsAreWrittenWithTheHeaderAndShownAgain)
{
    // The column is added before the window opens, so that the window finds it when its extra
    // fields are made.
    addExtraField(QStringLiteral("FactureFour"), QStringLiteral("Chantier"), dao::dbText, 20, QStringLiteral("A20"));
    frmFactureFour* f = open();
    ASSERT_NE(f, nullptr);
    const QString code = f->field(InvoiceField::Code)->Text();
    // The extra fields sit in a child of the invoice window, and with one column added the first
    // of them is Chantier.
    auto* supplement = f->findChild<frmSupplement*>();
    ASSERT_NE(supplement, nullptr);
    ASSERT_FALSE(supplement->RubSup.isEmpty());
    auto* chantier = qobject_cast<ctl::StdSais*>(supplement->RubSup[0]);
    ASSERT_NE(chantier, nullptr);
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    chantier->SetText(QStringLiteral("LYON"));
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("SELECT Chantier FROM FactureFour WHERE Code = '%1'").arg(code)).toString(),
              QStringLiteral("LYON"));

    // Loading the invoice shows it again; a new one starts empty.
    ASSERT_TRUE(f->GereFacture(2, QString()));
    // Passing through an empty new invoice first clears the field, so the LYON seen after the
    // reload must come from the table and not from what was left on screen.
    EXPECT_EQ(chantier->Text(), QString());
    ASSERT_TRUE(f->GereFacture(2, code));
    EXPECT_EQ(chantier->Text(), QStringLiteral("LYON"));
}
