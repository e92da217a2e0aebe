/*
 * Works the supplier form the way a user does, from the supplier list: creating, modifying,
 * copying, deleting, printing, and recalculating the outstanding amount. Tests open the list,
 * press a key to reach the form, type into its fields and save, then read the Fournisseur table to
 * see what was written. Messages land in texts, titles and buttons, and answer decides the reply
 * when a test wants something other than the default. Company services, the accounting link and
 * the payments reader are replaced where a test needs to refuse, fail or supply data.
 */
#include "parties/supplierwindow/frmFourni.h"

#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/records/RecordForms.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Edition.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"

#include "support/FakePayments.h"
#include "support/FormTexts.h"
#include "support/RecordFormFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// Title of the form's messages, and part of the tag under which its errors are reported.
constexpr const char* kTitre = "Fournisseur / Sous-Traitant";

class SupplierFormTest : public RecordFormFixture<frmFourni> {
protected:
    // The company keeps its accounts in euros, which is why the form shows "Eur" and euro invoices
    // are summed without conversion.
    SupplierFormTest()
        : RecordFormFixture({"DefSte", "Fournisseur", "FactureFour", "FinancModeReg", "FinancModeRegLig", "SysPositFiches"},
                            {{"RS", "Bâtiments Moreau"}, {"DecPTot", 2}, {"DossierEuro", true}})
    {
    }
    void SetUp() override
    {
        RecordFormFixture::SetUp();
        // Registered in a global table, so TearDown removes it again before the rest of the
        // fixture is taken down.
        records::setRecordFormMaker(QStringLiteral("FinancModeReg"),
                                    [] { return std::make_shared<taxes::PaymentTermsRecord>(); });
    }
    void TearDown() override
    {
        records::setRecordFormMaker(QStringLiteral("FinancModeReg"), {});
        RecordFormFixture::TearDown();
    }
    void supplier(const QString& code, const QString& nom, const QVariantMap& more = {})
    {
        // Code and name are inserted last, so they win over the same keys in more.
        QVariantMap row = more;
        row.insert(QStringLiteral("Code"), code);
        row.insert(QStringLiteral("Nom"), nom);
        add("Fournisseur", row);
    }
};

TEST_F(SupplierFormTest, CreatingWritesTheRecordWithTheAccountOfItsCode)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Fiche Fournisseur/Sous-traitant [Créer]");
    EXPECT_EQ(form->LblMonnaie->text(), "Eur");
    // Leaving the code field fills in the account: root 401, then the code padded to six
    // characters, "000007".
    type(0, QStringLiteral("7"));
    EXPECT_EQ(field(frmFourni::kCompte)->Text(), "401000007");
    type(frmFourni::kNom, QStringLiteral("Beton du Rhone"));
    type(frmFourni::kCivilite, QStringLiteral("SARL"));
    type(7, QStringLiteral("M. Roux"));
    type(frmFourni::kVille, QStringLiteral("Lyon"));
    type(frmFourni::kEncours, QStringLiteral("120,5"), false);
    f2(frmFourni::kEncours);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom & '|' & Civilite & '|' & Interloc & '|' & Ville & '|' & Compte FROM "
                   "Fournisseur WHERE Code = '7'"),
              "Beton du Rhone|SARL|M. Roux|Lyon|401000007");
    // Typed with a decimal comma, stored as a number.
    EXPECT_DOUBLE_EQ(value("SELECT Solde FROM Fournisseur WHERE Code = '7'").toDouble(), 120.5);
    // The form stays, empty, for the next supplier.
    ASSERT_TRUE(form->isVisible());
    // After a creation the form stays open for another one, unlike after a modification or a copy,
    // where it closes.
    EXPECT_EQ(field(frmFourni::kNom)->Text(), "");
    EXPECT_EQ(list->NbrTotal(), 1);
}

TEST_F(SupplierFormTest, TheAccountFieldTakesOnlyAccountsOfRoot40)
{
    supplier(QStringLiteral("BETON"), QStringLiteral("Béton"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    // A customer account is refused as soon as the field is left, and the focus comes back to it
    // so that it can be corrected.
    type(frmFourni::kCompte, QStringLiteral("411BETON"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("racine 40"))) << texts[0].toStdString();
    EXPECT_TRUE(field(frmFourni::kCompte)->hasFocus());
    texts.clear();
    // Only the first two digits are imposed, so 408 passes as well as the usual 401. The eight
    // characters typed are then filled up to nine with a zero on the right, "408BETON0".
    type(frmFourni::kCompte, QStringLiteral("408BETON"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    f2(frmFourni::kNom);
    EXPECT_EQ(text("SELECT Compte FROM Fournisseur"), "408BETON0");
}

TEST_F(SupplierFormTest, MandatoryCodeAndNameEndWithAFullStop)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // Only the code is filled in; the name is left empty so that saving stops there and writes no
    // row.
    type(0, QStringLiteral("B1"));
    f2(0);
    EXPECT_EQ(texts, QStringList{decoded("!#La zone \"Nom\" doit être renseignée.")});
    EXPECT_EQ(titles, QStringList{kTitre});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fournisseur"), 0);
}

TEST_F(SupplierFormTest, AnExistingCodeInCreationAsksToReplaceNonWritesNothing)
{
    supplier(QStringLiteral("BETON"), QStringLiteral("Béton"), {{"Ville", "Lyon"}});
    supplier(QStringLiteral("ACIER"), QStringLiteral("Acier"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // Forgets whatever was said while the form opened, so that the lists compared below hold the
    // replace question alone.
    texts.clear();
    titles.clear();
    buttons.clear();
    type(0, QStringLiteral("BETON"));
    type(frmFourni::kNom, QStringLiteral("Zinc"));
    // 2 is the second button, "&Non". The form then stays open with the typed code, and the stored
    // supplier keeps its name.
    answer = [](const QString&) { return 2; };
    f2(frmFourni::kNom);
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code Fournisseur existe déjà.@Voulez-vous le remplacer ?")});
    EXPECT_EQ(titles, QStringList{kTitre});
    EXPECT_EQ(buttons, QStringList{"&Oui;+&Non"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(field(0)->Text(), "BETON");
    EXPECT_EQ(text("SELECT Nom FROM Fournisseur WHERE Code = 'BETON'"), "Béton");
    // Back to the default reply, which accepts the replacement.
    answer = nullptr;
    f2(frmFourni::kNom);
    // The town "Lyon" is gone: the old row is not merged with the new one, it is replaced by what
    // the form holds, blanks included.
    EXPECT_EQ(text("SELECT Nom & '|' & Ville FROM Fournisseur WHERE Code = 'BETON'"), "Zinc|") << "replaced whole";
    // Sorted by name, the replaced supplier moved to the end of the list.
    list->MoveLast();
    EXPECT_EQ(list->GetID().toString(), "BETON");
}

TEST_F(SupplierFormTest, ModifyingAndCopying)
{
    supplier(QStringLiteral("F0000001"), QStringLiteral("Béton"),
             {{"Ville", "Lyon"}, {"Solde", 250.0}, {"note", "Livre le matin"}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Fiche Fournisseur/Sous-traitant [Modifier]");
    EXPECT_EQ(field(frmFourni::kEncours)->valeur(), 250);
    // The code identifies the row, so it cannot be changed while modifying.
    EXPECT_FALSE(field(0)->isEnabled());
    type(frmFourni::kVille, QStringLiteral("Vienne"));
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(text("SELECT Ville FROM Fournisseur"), "Vienne");

    // The copy starts from the row as just saved, with "Vienne" as its town, not from the values
    // inserted at the start.
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Fiche Fournisseur/Sous-traitant [Copier]");
    // A code ending in digits is counted up, F0000001 to F0000002, and the account is worked out
    // again from the new code's last six characters instead of being copied.
    EXPECT_EQ(field(0)->Text(), "F0000002");
    EXPECT_EQ(field(frmFourni::kCompte)->Text(), "401000002");
    f2(0);
    EXPECT_FALSE(form->isVisible());
    // The note and the outstanding amount follow the copy; only the code and the account differ.
    EXPECT_EQ(text("SELECT Ville & '|' & note & '|' & Compte FROM Fournisseur WHERE Code = 'F0000002'"),
              "Vienne|Livre le matin|401000002");
    EXPECT_DOUBLE_EQ(value("SELECT Solde FROM Fournisseur WHERE Code = 'F0000002'").toDouble(), 250);
}

TEST_F(SupplierFormTest, DeletingAsksFirstAndRefusedRightsCloseTheForm)
{
    supplier(QStringLiteral("ACIER"), QStringLiteral("Acier"));
    supplier(QStringLiteral("BETON"), QStringLiteral("Béton"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("BETON"));
    // The confirmation gets the default reply, which accepts, so BETON goes and ACIER stays.
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(text("SELECT Code FROM Fournisseur"), "ACIER");

    QList<int> asked;
    // Refuses rights 44 and 45 and grants the others, noting what was asked. Granting the rest
    // matters, as the form must still open before it can be refused.
    companyServices().verifieDroitAcces = [&asked](int travail, const QString&) {
        asked << travail;
        return travail != 44 && travail != 45;
    };
    // List buttons 3 and 4 each need a right that is refused here. The form must close without
    // doing the work, so the row count below is still 1.
    for (int bouton : {3, 4}) {
        SCOPED_TRACE(bouton);
        ASSERT_TRUE(press(Qt::Key_Return));
        form->FromZUVListe(list, QStringLiteral("FOURNI"), bouton);
        EXPECT_FALSE(form->isVisible()) << "the form closes";
    }
    EXPECT_TRUE(asked.contains(44));
    EXPECT_TRUE(asked.contains(45));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Fournisseur"), 1);
}

TEST_F(SupplierFormTest, PrintingTheListAsksForItsLayoutAndEndsTheWork)
{
    supplier(QStringLiteral("ACIER"), QStringLiteral("Acier"));
    QList<int> ended;
    companyServices().termineTravail = [&ended](int travail) { ended << travail; };
    QStringList layouts;
    // Stands in for the print dialog: it notes which layout type is asked for and gives back an
    // empty choice.
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        layouts << r.typeParam;
        return printing::PrintDialogRequest::Choice{};
    });
    ASSERT_TRUE(openList());
    // Opening the list already creates a form, which is found among the top-level widgets here
    // because no key has been pressed to show it.
    frmFourni* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmFourni*>(w))
            owner = f;
    ASSERT_TRUE(owner);
    owner->FromZUVListe(list, QStringLiteral("FOURNI"), 4);
    EXPECT_EQ(layouts, QStringList{"LISTFOUR"});
    // Work 45 is ended even though the dialog came back with an empty choice; otherwise it would
    // stay open after a cancelled print.
    EXPECT_EQ(ended, QList<int>{45});
}

TEST_F(SupplierFormTest, TheOutstandingAmountIsInvoicesLessPaymentsACreditNoteRefundReducingThePayments)
{
    supplier(QStringLiteral("BETON"), QStringLiteral("Béton"));
    // A1 less the credit note A2 makes 1000 - 100 = 900. A3 belongs to another supplier and must
    // not count.
    add("FactureFour", {{"Code", "A1"}, {"CodeFou", "BETON"}, {"TotalNet", 1000.0}, {"CalculEuro", true}});
    add("FactureFour",
        {{"Code", "A2"}, {"CodeFou", "BETON"}, {"TotalNet", 100.0}, {"CalculEuro", true}, {"Avoir", true}});
    add("FactureFour", {{"Code", "A3"}, {"CodeFou", "ACIER"}, {"TotalNet", 777.0}, {"CalculEuro", true}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));

    // Without the financial link: invoices only, after saying so.
    field(frmFourni::kEncours)->setFocus();
    // F4 on the amount starts the recalculation.
    QTest::keyClick(field(frmFourni::kEncours), Qt::Key_F4);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Le lien avec le logiciel")) << texts[0].toStdString();
    EXPECT_EQ(titles, QStringList{"Recalculer le montant Encours"});
    EXPECT_EQ(field(frmFourni::kEncours)->valeur(), 900);

    QStringList calls;
    // Once a maker is set the link counts as present. Payment 1 adds 300, payment 2 refunds a
    // credit note and takes off 40, and payment 3 is left out for its origin "F", so 260 was paid.
    setPaymentsReaderMaker([&calls] {
        return std::make_unique<FakePayments>(QList<Reglement>{{1, QString(), 300, false, QStringLiteral("E")},
                                                               {2, QString(), 40, true, QStringLiteral("E")},
                                                               {3, QStringLiteral("F"), 999, false, "E"}},
                                              &calls);
    });
    texts.clear();
    // With the link in place the form asks before it recalculates, and the second button leaves
    // the amount as it was.
    answer = [](const QString&) { return 2; };
    QTest::keyClick(field(frmFourni::kEncours), Qt::Key_F4);
    EXPECT_EQ(texts, QStringList{decoded("?#Confirmez-vous le recalcul du montant@Encours de ce fournisseur ?")});
    EXPECT_EQ(field(frmFourni::kEncours)->valeur(), 900) << "cancelled";
    answer = nullptr;
    QTest::keyClick(field(frmFourni::kEncours), Qt::Key_F4);
    // 900 invoiced less 260 paid leaves 640, the value that Enter saves below.
    EXPECT_EQ(field(frmFourni::kEncours)->valeur(), 900 - (300 - 40));
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.last().contains(QStringLiteral("|F|BETON|"))) << calls.last().toStdString();
    // Enter on the amount, the last field, saves.
    QTest::keyClick(field(frmFourni::kEncours), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(value("SELECT Solde FROM Fournisseur").toDouble(), 640);
}

TEST_F(SupplierFormTest, AnErrorInAFieldExitIsReportedUnderItsTagAndTheFormUnloads)
{
    supplier(QStringLiteral("BETON"), QStringLiteral("Béton"));
    // The account is checked through the link only when the program is linked, so both hooks are
    // needed to reach the failure.
    accountingLink().programLinked = [] { return true; };
    accountingLink().checkAccount = [](QObject*, const QString&, const QString&) -> bool {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    };
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    type(frmFourni::kCompte, QStringLiteral("401ZZZ"));
    // Qt does not carry out a deleteLater during a plain processEvents call, so the deferred
    // deletions are sent by hand to let the form really go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The reported error is told from other messages by the word "Référence"; exactly one is
    // expected.
    const QStringList errors = texts.filter("Référence");
    ASSERT_EQ(errors.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("3021 Fournisseur / Sous-Traitant (SLF)"))) << errors[0].toStdString();
    // form is a guarded pointer: it is null if the form was deleted, otherwise the form must at
    // least be hidden.
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the form unloads";
    // The program goes on: the list opens the form again.
    ASSERT_TRUE(list);
    // The check now accepts, so that reopening the same supplier shows whether the list survived
    // the error.
    accountingLink().checkAccount = [](QObject*, const QString&, const QString&) { return true; };
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(field(frmFourni::kNom)->Text(), "Béton");
}

TEST_F(SupplierFormTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmFourni"), [] { return new frmFourni; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
