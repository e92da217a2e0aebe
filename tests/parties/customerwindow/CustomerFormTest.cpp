/*
 * Runs the customer form as a user would, mostly from its list: create, modify, copy, delete, page
 * through and save, with the results read back by SQL. The fixture supplies the company, the list
 * and the form; the messages raised gather in texts and titles, and the answer function replies to
 * questions. An unset answer accepts, and a reply of 2 refuses. Several tests open the same
 * database file a second time to play another workstation between two steps of the form, so the
 * order of those steps is the point of the test. Tests clear texts and titles between steps so
 * that a check concerns the latest action.
 */
#include "parties/customerwindow/frmClient.h"

#include "company/services/CompanyServices.h"
#include "company/services/PaymentsReader.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/records/RecordForms.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "lists/engine/ListEngine.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"

#include "support/FormTexts.h"
#include "support/RecordFormFixture.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// Customer form opened on a company whose settings say euro and two decimals for totals. The
// tables named here are those the tests work with.
class CustomerFormTest : public RecordFormFixture<frmClient> {
protected:
    CustomerFormTest()
        : RecordFormFixture({"DefSte", "Client", "Facture", "FinancModeReg", "FinancModeRegLig", "SysPositFiches"},
                            {{"RS", "Bâtiments Moreau"}, {"DecPTot", 2}, {"DossierEuro", true}})
    {
    }
    void SetUp() override
    {
        RecordFormFixture::SetUp();
        // Makers are registered for the whole program, so TearDown() removes this one again.
        records::setRecordFormMaker(QStringLiteral("FinancModeReg"),
                                    [] { return std::make_shared<taxes::PaymentTermsRecord>(); });
    }
    void TearDown() override
    {
        records::setRecordFormMaker(QStringLiteral("FinancModeReg"), {});
        RecordFormFixture::TearDown();
    }
    void customer(const QString& code, const QString& nom, bool euro = true, const QVariantMap& more = {})
    {
        // The named arguments are inserted after the extra fields, so they win if more holds the
        // same keys.
        QVariantMap row = more;
        row.insert(QStringLiteral("Code"), code);
        row.insert(QStringLiteral("Nom"), nom);
        row.insert(QStringLiteral("CalculEuro"), euro);
        add("Client", row);
    }
};

TEST_F(CustomerFormTest, CreatingProposesTheNextCodeAndItsAccountAndGoesOnToTheNext)
{
    customer(QStringLiteral("C0000011"), QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Fiche Client [Créer]");
    // The highest code, C0000011, gives the next one, and the proposed account is 411 followed by
    // the end of the code, 000012.
    EXPECT_EQ(field(0)->Text(), "C0000012");
    EXPECT_EQ(field(frmClient::kCompte)->Text(), "411000012");
    EXPECT_TRUE(field(0)->hasFocus());
    type(frmClient::kNom, QStringLiteral("Dupont et fils"));
    type(frmClient::kCP, QStringLiteral("69001"));
    type(frmClient::kPlafond, QStringLiteral("1500"));
    f2(frmClient::kPlafond);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000012'"), "Dupont et fils");
    EXPECT_EQ(text("SELECT Compte FROM Client WHERE Code = 'C0000012'"), "411000012");
    EXPECT_EQ(value("SELECT PlafondEnCours FROM Client WHERE Code = 'C0000012'").toDouble(), 1500);
    // The new customer is in euros, like the company set up by the fixture, without the field
    // being touched.
    EXPECT_TRUE(value("SELECT CalculEuro FROM Client WHERE Code = 'C0000012'").toBool());

    // The form stays for the next customer, saved at once.
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(field(frmClient::kNom)->Text(), "");
    // The next proposal follows the code just saved, and the other fields start empty.
    EXPECT_EQ(field(0)->Text(), "C0000013");
    type(0, QStringLiteral("DU PONT"));
    EXPECT_EQ(field(0)->Text(), "DU PONT");
    // The space is dropped from the account but kept in the code: DU PONT gives 411DUPONT.
    EXPECT_EQ(field(frmClient::kCompte)->Text(), "411DUPONT");
    type(frmClient::kNom, QStringLiteral("Durand"));
    f2(frmClient::kNom);
    EXPECT_EQ(text("SELECT Compte FROM Client WHERE Code = 'DU PONT'"), "411DUPONT");
    // Martin, Dupont and Durand: the list has picked up both customers saved from the form.
    EXPECT_EQ(list->NbrTotal(), 3);
    form->Bouton[0]->click();
    EXPECT_FALSE(form->isVisible());
}

// Keys typed as the form comes up, some while the list still has the
// keyboard: they go whole and in order into the code field, in place of the
// proposal, and the account saved is the code's. Opened again after Escape,
// the form has its code field focused again.
TEST_F(CustomerFormTest, ACodeTypedAsTheFormOpensReplacesTheProposalAndTheAccountFollows)
{
    customer(QStringLiteral("C0000011"), QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    // Splits the same typing at different moments: two keys before the form is active, none, or
    // the whole code. In the last case mid(6) is empty and the form itself is sent no key for its
    // code.
    const struct {
        const char* code;
        int beforeActive;  // keys the list is still given
    } cases[] = {{"WALKC2", 2}, {"QQTEST", 0}, {"ZZ9ABC", 6}};
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        QTest::keyClick(list->page(), Qt::Key_Insert);
        // Sent to the list on purpose, straight after Insert and without waiting, as happens when
        // someone types faster than the window opens.
        for (int i = 0; i < c.beforeActive; ++i)
            QTest::keyClick(list->page(), code.at(i).toLatin1());
        form = nullptr;
        // The form is looked for among the visible windows because the usual helper is not used
        // here to press Insert.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmClient*>(w); f && f->isVisible())
                form = f;
        ASSERT_TRUE(form);
        // Activation first, focus second: the rest of the code must go to the field that really
        // has the keyboard.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == form; }));
        ASSERT_TRUE(waitUntil([this] { return QApplication::focusWidget() == field(0); }));
        QTest::keyClicks(QApplication::focusWidget(), code.mid(c.beforeActive));
        // Polled for up to a second, since the keys first given to the list may reach the field a
        // little later.
        EXPECT_TRUE(waitUntil([&] { return field(0)->Text() == code; }, 1000)) << field(0)->Text().toStdString();
        // Leaving the code field lets the account follow the typed code before the name is
        // entered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        type(frmClient::kNom, QStringLiteral("Client ") + code);
        f2(frmClient::kNom);
        EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT Compte FROM Client WHERE Code = '%1'").arg(code)), "411" + code);
        // Escape closes the form; the list has the keyboard again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The next case sends its first keys to the list, so the list must be active again before
        // the loop goes on.
        ASSERT_TRUE(waitUntil([this] { return !form->isVisible() && QApplication::activeWindow() == list; }));
    }
    // Martin and one customer for each of the three cases.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 4);
}

TEST_F(CustomerFormTest, MandatoryCodeAndName)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // The code is already filled by the proposal, so the missing name is what gets reported.
    f2(0);
    EXPECT_EQ(texts, QStringList{decoded("!#La zone \"Nom\" doit être renseignée !")});
    EXPECT_EQ(titles, QStringList{"Client"});
    EXPECT_TRUE(field(frmClient::kNom)->hasFocus());
    texts.clear();
    // A blank counts as empty. Code and name are now both missing and the message is about the
    // code, so the code is checked first.
    type(0, QStringLiteral(" "), false);
    f2(0);
    EXPECT_EQ(texts.value(0), decoded("!#La zone \"Code\" doit être renseignée !"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 0);
}

TEST_F(CustomerFormTest, AnUnchangedRecordIsNotWrittenValiderClosesAndF2KeepsTheFormOpen)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Fiche Client [Modifier]");
    EXPECT_EQ(field(frmClient::kNom)->Text(), "Dupont");
    // The code is the record's key, so it cannot be edited while modifying.
    EXPECT_FALSE(field(0)->isEnabled());
    // Changed behind the form: a write would put the old name back.
    base->Execute(QStringLiteral("UPDATE Client SET Nom = 'Ailleurs'"));
    f2(frmClient::kNom);
    EXPECT_TRUE(form->isVisible()) << texts.join('|').toStdString();
    // F2 saved and left the form open; this button also closes it. Neither writes, because nothing
    // was typed, so the name set behind the form survives.
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(text("SELECT Nom FROM Client"), "Ailleurs");
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
}

TEST_F(CustomerFormTest, AChangeTypedAndSavedFromTheKeyboardIsWrittenAndTheFormStays)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    // The new town is saved straight from the field it was typed in, with no mouse click to move
    // the focus first.
    type(frmClient::kVille, QStringLiteral("Lyon"), false);
    f2(frmClient::kVille);
    EXPECT_EQ(text("SELECT Ville FROM Client"), "Lyon");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CustomerFormTest, AnExistingCodeInCreationAsksToReplaceAndTheWholeListIsReadAgain)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"), true, {{"Ville", "Lyon"}});
    customer(QStringLiteral("MARTIN"), QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // No numbered code to follow: none proposed, and nothing said.
    EXPECT_TRUE(titles.isEmpty()) << titles.join('|').toStdString();
    EXPECT_EQ(field(0)->Text(), "");
    type(0, QStringLiteral("DUPONT"));
    type(frmClient::kNom, QStringLiteral("Zola"));
    // Refuses the replacement: the stored customer stays as it was and the focus goes back to the
    // code, the field to correct.
    answer = [](const QString&) { return 2; };
    f2(frmClient::kNom);
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code correspond à une fiche existante.@@Souhaitez-vous remplacer cette "
                                         "fiche ?")});
    EXPECT_EQ(titles, QStringList{"Code existant"});
    EXPECT_TRUE(field(0)->hasFocus());
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DUPONT'"), "Dupont");
    // Back to accepting. What was typed is still in the form, so saving again is enough.
    answer = nullptr;
    f2(0);
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DUPONT'"), "Zola");
    EXPECT_EQ(text("SELECT Ville FROM Client WHERE Code = 'DUPONT'"), "") << "replaced whole";
    // Still two customers: the old record was replaced and no second one was added.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 2);
    // Sorted by name, the replaced customer moved to the end of the list.
    list->MoveLast();
    EXPECT_EQ(list->GetID().toString(), "DUPONT");
}

TEST_F(CustomerFormTest, CopyingTakesTheNextCodeAndClosesOnceSaved)
{
    // A franc customer in a euro company: the copy must take the currency from its model and not
    // from the company's setting.
    customer(QStringLiteral("C0000001"), QStringLiteral("Dupont"), false,
             {{"Ville", "Lyon"}, {"ModeReg", ""}, {"PlafondEnCours", 3000.0}, {"note", "Bon payeur"}});
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("C0000001"));
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Fiche Client [Copier]");
    EXPECT_EQ(field(0)->Text(), "C0000002");
    EXPECT_EQ(field(frmClient::kCompte)->Text(), "411000002");
    EXPECT_EQ(field(frmClient::kVille)->Text(), "Lyon");
    EXPECT_TRUE(field(0)->hasFocus());
    f2(0);
    // Unlike creation, which goes on to the next customer, a copy ends with its save.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(text("SELECT Ville FROM Client WHERE Code = 'C0000002'"), "Lyon");
    EXPECT_EQ(text("SELECT note FROM Client WHERE Code = 'C0000002'"), "Bon payeur");
    EXPECT_FALSE(value("SELECT CalculEuro FROM Client WHERE Code = 'C0000002'").toBool());
    EXPECT_EQ(value("SELECT PlafondEnCours FROM Client WHERE Code = 'C0000002'").toDouble(), 3000);
}

// Another workstation saves between the proposal and the save, before it
// writes its "Dernier code": the search starts from the code the user saw,
// never from the last code of the index, here a name with no successor.
TEST_F(CustomerFormTest, AProposedCodeTakenByAnotherWorkstationGivesTheNextFreeOneAtTheSave)
{
    customer(QStringLiteral("C0000011"), QStringLiteral("Martin"));
    customer(QStringLiteral("TESSIER"), QStringLiteral("Tessier"));
    // The last code used, from which the proposal C0000012 is made. TESSIER stands last in the
    // index and could not be counted up from.
    EcritParametreDossier(QStringLiteral("Client"), QStringLiteral("Dernier code"), QStringLiteral("C0000011"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    ASSERT_EQ(field(0)->Text(), "C0000012");
    type(frmClient::kNom, QStringLiteral("Dupont"));

    // Meanwhile another workstation saves its own new customers under that
    // code and the next one.
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    // Takes C0000012 and C0000013 without updating "Dernier code", so the save has to step over
    // two codes and finds no help in that setting.
    for (const char* code : {"C0000012", "C0000013"}) {
        auto rs = other->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields("Code").SetValue(QString::fromLatin1(code));
        rs->Fields("Nom").SetValue(QStringLiteral("Autre poste"));
        // Returns 0 when the record was written.
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }
    FermeBase(other);

    // C0000012 and C0000013 are both taken, so the customer goes in under C0000014, and the user
    // is told because the code differs from the one on screen.
    f2(frmClient::kNom);
    EXPECT_EQ(texts, QStringList{decoded("i#Le code 'C0000012' a été attribué entre-temps sur un autre poste :@"
                                         "l'enregistrement est fait sous le code 'C0000014'.")});
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000012'"), "Autre poste");
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000013'"), "Autre poste");
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000014'"), "Dupont");
    EXPECT_EQ(text("SELECT Compte FROM Client WHERE Code = 'C0000014'"), "411000014") << "the account follows";
    // The setting records the code really used, not the one first proposed.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Client"), QStringLiteral("Dernier code")), "C0000014");
    // The form goes on with the code after the one saved.
    EXPECT_EQ(field(0)->Text(), "C0000015");

    // A proposal still free is the code saved, whatever "Dernier code" says.
    texts.clear();
    // Puts the setting back to an older code. The save must still use C0000015, the free code on
    // screen, and not start searching again from C0000012.
    EcritParametreDossier(QStringLiteral("Client"), QStringLiteral("Dernier code"), QStringLiteral("C0000011"));
    type(frmClient::kNom, QStringLiteral("Durand"));
    f2(frmClient::kNom);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000015'"), "Durand");

    // A code typed by the user is the user's: an existing one still asks.
    texts.clear();
    titles.clear();
    // Added before the code is typed: the user could know of this customer, so the form asks
    // whether to replace it. The next test has the code taken after typing, and there no such
    // offer is made.
    customer(QStringLiteral("C0000020"), QStringLiteral("Durand"));
    type(0, QStringLiteral("C0000020"));
    type(frmClient::kNom, QStringLiteral("Zola"));
    answer = [](const QString&) { return 2; };
    f2(frmClient::kNom);
    EXPECT_EQ(titles, QStringList{"Code existant"});
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000020'"), "Durand");
}

// A code free when the user typed it, created by another workstation
// before the save: that customer is never offered for replacing.
TEST_F(CustomerFormTest, ACodeCreatedElsewhereSinceItWasTypedIsNeverReplaced)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    // The code is still free at this moment, which decides how the clash is treated at the save.
    type(0, QStringLiteral("DURAND"));
    type(frmClient::kNom, QStringLiteral("Durand et fils"));
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    {
        auto rs = other->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields("Code").SetValue(QStringLiteral("DURAND"));
        rs->Fields("Nom").SetValue(QStringLiteral("Autre poste"));
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }
    FermeBase(other);
    // A plain refusal instead of the replace question: the other workstation's customer is newer
    // than the user's choice of code.
    f2(frmClient::kNom);
    EXPECT_EQ(texts, QStringList{decoded("!#Ce code vient d'être attribué à une autre fiche@sur un autre poste."
                                         "@Veuillez en choisir un autre.")});
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND'"), "Autre poste");
    EXPECT_TRUE(field(0)->hasFocus());
    // Another code: saved, nothing lost of what was typed.
    texts.clear();
    // A new code is enough; the name typed before the refusal is still in the form and gets saved
    // with it.
    type(0, QStringLiteral("DURAND2"));
    f2(0);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND2'"), "Durand et fils");
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'DURAND'"), "Autre poste");
}

// The list rebuilds itself when another workstation adds a customer: the
// form keeps the new customer being typed, never moves to the list's line.
TEST_F(CustomerFormTest, AnotherWorkstationsNewCustomerLeavesTheCustomerBeingTypedAlone)
{
    customer(QStringLiteral("C0000011"), QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    ASSERT_EQ(field(0)->Text(), "C0000012");
    type(frmClient::kNom, QStringLiteral("Dupont"));
    // Lets the list finish its count first, so that the next tick is free to notice the other
    // workstation's change.
    for (int i = 0; i < 100 && !list->engine().countFinished(); ++i)
        list->TimerTick();
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    {
        auto rs = other->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields("Code").SetValue(QStringLiteral("C0000050"));
        rs->Fields("Nom").SetValue(QStringLiteral("Autre poste"));
        ASSERT_EQ(EnregistreModif(rs.get()), 0);
    }
    FermeBase(other);
    // This tick sees the change and rebuilds the list; the loop below counts it again to the end.
    list->TimerTick();
    for (int i = 0; i < 100 && !list->engine().countFinished(); ++i)
        list->TimerTick();
    // Martin and C0000050. Dupont is still just in the form.
    EXPECT_EQ(list->NbrTotal(), 2) << "the list shows the other workstation's customer";
    EXPECT_EQ(form->windowTitle(), "Fiche Client [Créer]");
    EXPECT_EQ(field(0)->Text(), "C0000012");
    EXPECT_EQ(field(frmClient::kNom)->Text(), "Dupont");
    f2(frmClient::kNom);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000012'"), "Dupont");
    // Martin is the customer the list stands near; had the form followed the list, the save could
    // have overwritten him.
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'C0000011'"), "Martin");
}

TEST_F(CustomerFormTest, DeletingFromTheListAsksFirst)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    customer(QStringLiteral("MARTIN"), QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("MARTIN"));
    // The first Delete is refused and must leave both customers; the second, with the default
    // answer, removes MARTIN, the line the list was moved to.
    answer = [](const QString&) { return 2; };
    QTest::keyClick(list->page(), Qt::Key_Delete);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 2);
    answer = nullptr;
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(text("SELECT Code FROM Client"), "DUPONT");
}

TEST_F(CustomerFormTest, TheRibKeyZeroZeroPassesTheFieldButNotTheSave)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    // By the standard RIB formula, with the letter Z read as 9, 89 x 30002 + 15 x 550 + 3 x
    // 1578419 leaves 72 when divided by 97, so the right key is 97 - 72 = 25.
    type(frmClient::kBanque, QStringLiteral("30002"));
    type(frmClient::kGuichet, QStringLiteral("550"));
    type(frmClient::kCompteBanque, QStringLiteral("157841Z"));
    // The field lets this wrong key through without a word, so the user can go on; the check comes
    // back at the save.
    type(frmClient::kCle, QStringLiteral("00"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(field(frmClient::kGuichet)->Text(), "00550") << "normalised as the key is left";
    // Saved from another field, to show that the check belongs to the save and brings the focus
    // back to the key.
    f2(frmClient::kCA);
    EXPECT_EQ(texts, QStringList{decoded("!#La clé RIB ne correspond pas aux références@du compte bancaire :@@Code "
                                         "Banque, Code Guichet, Compte Banque")});
    EXPECT_EQ(titles, QStringList{"Contrôle Clé RIB"});
    EXPECT_TRUE(field(frmClient::kCle)->hasFocus());
    // A refused save writes nothing, not even the bank code, which was fine in itself.
    EXPECT_EQ(text("SELECT CodeBanque FROM Client"), "");

    // A wrong key other than "00" is refused as the field is left.
    texts.clear();
    type(frmClient::kCle, QStringLiteral("24"));
    EXPECT_EQ(texts.size(), 1);
    // The refused entry is undone: the field shows its previous value again and keeps the focus.
    EXPECT_EQ(field(frmClient::kCle)->Text(), "00");
    EXPECT_TRUE(field(frmClient::kCle)->hasFocus());
    texts.clear();
    type(frmClient::kCle, QStringLiteral("25"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    f2(frmClient::kNom);
    // The account number is padded with zeros to 11 characters, as the branch code was padded to
    // 5.
    EXPECT_EQ(text("SELECT CompteBanque FROM Client"), "0000157841Z");
    EXPECT_EQ(text("SELECT CleRib FROM Client"), "25");
}

TEST_F(CustomerFormTest, EnterOnTheLastInformationLineSaves)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    type(frmClient::kInfoSuite, QStringLiteral("Portail bleu"), false);
    // This is the last field of the form, so Enter has nowhere further to go and saves instead.
    QTest::keyClick(field(frmClient::kInfoSuite), Qt::Key_Return);
    EXPECT_EQ(text("SELECT SuiteInfo FROM Client"), "Portail bleu");
    // Enter elsewhere only moves on.
    type(20, QStringLiteral("Chien"), false);
    QTest::keyClick(field(20), Qt::Key_Return);
    EXPECT_TRUE(field(frmClient::kInfoSuite)->hasFocus());
    // The text typed in field 20 has not been written: Enter there just moved the focus.
    EXPECT_EQ(text("SELECT Info FROM Client"), "");
}

TEST_F(CustomerFormTest, TurnoverAndBalanceAreRecomputedFromTheInvoicesInTheCustomersCurrency)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"), false, {{"PlafondEnCours", 5000.0}});
    // For this franc customer, 100 € become 655.96 F. The credit note A1 is stored as a positive
    // amount and gets subtracted, and F3 belongs to another customer.
    add("Facture", {{"Code", "F1"}, {"CodeClient", "DUPONT"}, {"TotalTTC", 100.0}, {"CalculEuro", true}});
    add("Facture", {{"Code", "F2"}, {"CodeClient", "DUPONT"}, {"TotalTTC", 1000.0}, {"CalculEuro", false}});
    add("Facture", {{"Code", "A1"}, {"CodeClient", "DUPONT"}, {"TotalTTC", 200.0}, {"CalculEuro", false},
                    {"Avoir", true}});
    add("Facture", {{"Code", "F3"}, {"CodeClient", "MARTIN"}, {"TotalTTC", 9999.0}, {"CalculEuro", false}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->Label[frmClient::kCA]->text(), "FrF");

    // Refusing the recalculation must leave the field as it was, here empty.
    answer = [](const QString&) { return 2; };
    field(frmClient::kCA)->setFocus();
    QTest::keyClick(field(frmClient::kCA), Qt::Key_F4);
    EXPECT_EQ(texts, QStringList{decoded("?#Confirmez-vous le recalcul du C.A. de ce client ?")});
    EXPECT_EQ(field(frmClient::kCA)->Text(), "");
    answer = nullptr;
    QTest::keyClick(field(frmClient::kCA), Qt::Key_F4);
    EXPECT_EQ(field(frmClient::kCA)->Text(), "1455,96") << "655.96 + 1000 - 200";

    texts.clear();
    titles.clear();
    field(frmClient::kSolde)->setFocus();
    QTest::keyClick(field(frmClient::kSolde), Qt::Key_F4);
    ASSERT_EQ(texts.size(), 1);
    // The balance is invoices less payments. With no payments link the user is warned first, and
    // the result equals the turnover.
    EXPECT_TRUE(texts[0].startsWith(decoded("?#Le lien avec le logiciel ZUVKYB Financier n'a pas été défini")));
    EXPECT_TRUE(texts[0].endsWith("Confirmez-vous le recalcul du reste dû de ce client ?"));
    EXPECT_EQ(titles.value(0), "Recalculer le reste dû");
    EXPECT_EQ(field(frmClient::kSolde)->Text(), "1455,96");
    // 1455.96 is under the ceiling of 5000, so the balance is not highlighted.
    EXPECT_FALSE(field(frmClient::kSolde)->font().bold());

    // The recalculated amounts sit in the fields until this save writes them to the table.
    f2(frmClient::kSolde);
    EXPECT_EQ(value("SELECT CA FROM Client").toDouble(), 1455.96);
    EXPECT_EQ(value("SELECT Solde FROM Client").toDouble(), 1455.96);
}

TEST_F(CustomerFormTest, ABalanceOverTheCeilingIsBold)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"), true, {{"Solde", 10.0}, {"PlafondEnCours", 0.0}});
    customer(QStringLiteral("MARTIN"), QStringLiteral("Martin"), true, {{"Solde", 10.0}, {"PlafondEnCours", 50.0}});
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("DUPONT"));
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(field(frmClient::kSolde)->font().bold()) << "a ceiling of 0 marks any positive balance";
    // The highlight follows what is typed, before a save: a balance of 10 is under a ceiling of
    // 20, then 25 goes over it.
    type(frmClient::kPlafond, QStringLiteral("20"));
    EXPECT_FALSE(field(frmClient::kSolde)->font().bold());
    type(frmClient::kSolde, QStringLiteral("25"));
    EXPECT_TRUE(field(frmClient::kSolde)->font().bold());
    form->Bouton[0]->click();
    // The balance was bold for the previous customer. Here 10 is under 50, so the highlight must
    // not carry over from one record to the next.
    goTo(list, QStringLiteral("MARTIN"));
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_FALSE(field(frmClient::kSolde)->font().bold());
}

TEST_F(CustomerFormTest, SwitchingTheCurrencyConvertsTheAmountsAfterAsking)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"), false, {{"PlafondEnCours", 1000.0}, {"CA", 655.96}});
    customer(QStringLiteral("MARTIN"), QStringLiteral("Martin"), false);
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("DUPONT"));
    ASSERT_TRUE(press(Qt::Key_Return));
    ASSERT_TRUE(field(frmClient::kEuro)->isEnabled()) << "a franc customer may still be converted";
    // Refusing puts the field back to N and leaves the amounts in francs, so currency and amounts
    // stay in step.
    answer = [](const QString&) { return 2; };
    type(frmClient::kEuro, QStringLiteral("O"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].endsWith(decoded("en Euro.@@Confirmez-vous ce changement ?")));
    EXPECT_EQ(titles, QStringList{"Monnaie"});
    EXPECT_EQ(field(frmClient::kEuro)->Text(), "N");
    EXPECT_EQ(field(frmClient::kPlafond)->Text(), "1000,00");

    answer = nullptr;
    type(frmClient::kEuro, QStringLiteral("O"));
    // 1000 / 6.55957 is 152.449, rounded to 152.45. The turnover of 655.96 becomes 100 in the same
    // way.
    EXPECT_EQ(field(frmClient::kPlafond)->Text(), "152,45");
    EXPECT_EQ(field(frmClient::kCA)->Text(), "100,00");
    EXPECT_EQ(form->Label[frmClient::kPlafond]->text(), "Eur");
    texts.clear();
    type(frmClient::kEuro, QStringLiteral("N"));
    EXPECT_TRUE(texts.value(0).contains("Franc."));
    // Converting 152.45 back would give 1000.01, so the form holds on to the original franc
    // amounts.
    EXPECT_EQ(field(frmClient::kPlafond)->Text(), "1000,00") << "the kept franc amount, not a round trip";
    EXPECT_EQ(field(frmClient::kCA)->Text(), "655,96");
    type(frmClient::kEuro, QStringLiteral("O"));
    f2(frmClient::kNom);
    // Amounts and currency flag are saved together. One without the other would turn 152.45 euros
    // into 152.45 francs.
    EXPECT_EQ(value("SELECT PlafondEnCours FROM Client WHERE Code = 'DUPONT'").toDouble(), 152.45);
    EXPECT_EQ(value("SELECT CA FROM Client WHERE Code = 'DUPONT'").toDouble(), 100);
    EXPECT_TRUE(value("SELECT CalculEuro FROM Client WHERE Code = 'DUPONT'").toBool());

    // Amounts all 0: nothing to ask.
    texts.clear();
    form->Bouton[0]->click();
    goTo(list, QStringLiteral("MARTIN"));
    ASSERT_TRUE(press(Qt::Key_Return));
    type(frmClient::kEuro, QStringLiteral("O"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
}

TEST_F(CustomerFormTest, ThePaymentModeShowsItsName)
{
    add("FinancModeReg", {{"Code", "CH30"}, {"Libelle", "Chèque à 30 jours"}});
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"), true, {{"ModeReg", "CH30"}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->Label[frmClient::kModeReg]->text(), "Chèque à 30 jours");
    field(frmClient::kModeReg)->setFocus();
    QTest::keyClick(field(frmClient::kModeReg), Qt::Key_End);
    // Four presses from the end of the field, one for each character of CH30.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(field(frmClient::kModeReg), Qt::Key_Backspace);
    // Leaving the emptied field clears the name as well, so no label remains from the former
    // payment mode.
    QTest::keyClick(field(frmClient::kModeReg), Qt::Key_Tab);
    EXPECT_EQ(form->Label[frmClient::kModeReg]->text(), "");
    // Typed in lower case: the code is put in capitals, and the name is found again.
    type(frmClient::kModeReg, QStringLiteral("ch30"));
    EXPECT_EQ(field(frmClient::kModeReg)->Text(), "CH30");
    EXPECT_EQ(form->Label[frmClient::kModeReg]->text(), "Chèque à 30 jours");
}

TEST_F(CustomerFormTest, OpenedForOneCodeShowsItOrCreatesItAndClosesOnceSaved)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    frmClient fiche;
    // The blanks around the code are ignored, and 1 opens the existing customer.
    fiche.CodeAGerer(QStringLiteral(" DUPONT "), 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fiche));
    // The test helpers act on the form member, so it is pointed at the window under test, here and
    // again for the second one.
    form = &fiche;
    EXPECT_EQ(fiche.windowTitle(), "Fiche Client [Modifier]");
    EXPECT_EQ(field(frmClient::kNom)->Text(), "Dupont");
    // Opened without a list, the form has no previous customer to go to.
    EXPECT_FALSE(fiche.PrecSuiv[0]->isEnabled());
    fiche.Bouton[0]->click();

    frmClient nouveau;
    // 0 creates the customer under the given code. The caller has set that code, so the field is
    // locked and the focus starts on the name.
    nouveau.CodeAGerer(QStringLiteral("NEUF"), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&nouveau));
    form = &nouveau;
    EXPECT_EQ(nouveau.windowTitle(), "Fiche Client [Créer]");
    EXPECT_EQ(field(0)->Text(), "NEUF");
    EXPECT_FALSE(field(0)->isEnabled());
    // A short code is filled with zeros to six characters after 411: NEUF gives 00NEUF.
    EXPECT_EQ(field(frmClient::kCompte)->Text(), "41100NEUF");
    EXPECT_TRUE(field(frmClient::kNom)->hasFocus());
    type(frmClient::kNom, QStringLiteral("Neuf"), false);
    f2(frmClient::kNom);
    // A form opened for one code has done its work once that code is saved, so it does not go on
    // to another customer as creation from the list does.
    EXPECT_FALSE(nouveau.isVisible());
    EXPECT_EQ(text("SELECT Nom FROM Client WHERE Code = 'NEUF'"), "Neuf");
}

TEST_F(CustomerFormTest, TextsFitAtEveryScale)
{
    // A fresh form is built at each call, with a title set by hand because no record is opened.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmClient"), [] {
        auto* f = new frmClient;
        f->setWindowTitle(QStringLiteral("Fiche Client [Modifier]"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace

namespace {

TEST_F(CustomerFormTest, PageDownSavesAndShowsTheNextCustomerOfTheList)
{
    customer(QStringLiteral("DUPONT"), QStringLiteral("Dupont"));
    customer(QStringLiteral("MARTIN"), QStringLiteral("Martin"), true, {{"Ville", "Nantes"}});
    ASSERT_TRUE(openList());
    goTo(list, QStringLiteral("DUPONT"));
    ASSERT_TRUE(press(Qt::Key_Return));
    type(frmClient::kVille, QStringLiteral("Lyon"), false);
    // Page Down saves the pending change before it moves on; in the opposite order the new town
    // would be lost or land on MARTIN.
    QTest::keyClick(field(frmClient::kVille), Qt::Key_PageDown);
    EXPECT_EQ(text("SELECT Ville FROM Client WHERE Code = 'DUPONT'"), "Lyon");
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Fiche Client [Modifier]");
    EXPECT_EQ(field(0)->Text(), "MARTIN");
    EXPECT_EQ(field(frmClient::kVille)->Text(), "Nantes");
    EXPECT_TRUE(field(frmClient::kVille)->hasFocus()) << "the field left keeps the focus";
    // Going back from MARTIN, where nothing was typed, must move without writing.
    QTest::keyClick(field(frmClient::kVille), Qt::Key_PageUp);
    EXPECT_EQ(field(0)->Text(), "DUPONT");
    EXPECT_EQ(text("SELECT Ville FROM Client WHERE Code = 'MARTIN'"), "Nantes") << "nothing changed, nothing written";
}

} // namespace
