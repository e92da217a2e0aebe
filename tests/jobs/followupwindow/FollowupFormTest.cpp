/*
 * Drives the follow-up form as a user would, typing, tabbing and pressing F2, then checks its
 * fields, the messages raised, the rows stored and what the calling window is told. The fixture
 * adds two customers with one estimate each and answers every message through a responder that
 * records its text and title and returns answer. A test calls open() with 0 to create or 1 to
 * modify, then either types and leaves a field, which runs that field's check, or writes fields
 * directly and validates with button 1. Settings, responder and form table are shared by the whole
 * process, so TearDown() puts back what SetUp() and the forms changed.
 */
#include "jobs/followupwindow/SuiviCaller.h"
#include "jobs/followupwindow/frmSuivi.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/DocumentSettings.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// What the consumption or labour window hears back.
struct TestCaller : SuiviCaller {
    void FromSuivi(const QString& CodeSuivi, const QString& CodeSupport, const QString& Libelle,
                   const QString& TypeSup) override
    {
        // The four values are kept as one list in the order code, support, label, type, so a test
        // can compare a whole call at once. The number of lists tells whether the form answered
        // once, twice or not at all.
        calls << QStringList{CodeSuivi, CodeSupport, Libelle, TypeSup};
    }
    QList<QStringList> calls;
};

class FollowupFormTest : public SchemaCompanyTest {
protected:
    FollowupFormTest()
        : SchemaCompanyTest({"Suivi", "SuiviTranche", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConso",
                             "SuiviConsoHisto", "SuiviMo", "Devis", "DevisLigne", "Facture", "FactureLigne",
                             "Client", "SysPositFiches"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The copy is taken before the three changes below; taken after them, it would make
        // TearDown() restore the test's values and let them reach other tests.
        saved_ = documentSettings();
        documentSettings().DecPU = 2;
        documentSettings().DecPTot = 2;
        documentSettings().DossierEuro = true;
        // The lambda reads answer when a message appears, not when it is pushed, so a test can
        // change the reply between two steps. 1 accepts and is the default; the tests set 2 to
        // decline.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer;
        });
        add("Client", {{"Code", "C1"}, {"Nom", "Dupont Bâtiment"}});
        add("Client", {{"Code", "C2"}, {"Nom", "Martin"}});
        // The subject holds a line break on purpose: the first test expects the form to show it on
        // one line, as "Extension maison".
        estimate("D1", "C1", "Dupont Bâtiment", "Extension\r\nmaison");
        estimate("D2", "C2", "Martin", "Garage");
    }
    void TearDown() override
    {
        // The pointer is null when the form has already destroyed itself, and deleting null does
        // nothing. The form goes first, while the responder can still answer anything it raises on
        // its way out.
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        documentSettings() = saved_;
        SchemaCompanyTest::TearDown();
    }

    void estimate(const QString& code, const QString& client, const QString& nom, const QString& sujet)
    {
        add("Devis", {{"Code", code}, {"CodeClient", client}, {"Nom", nom}, {"Sujet", sujet}, {"DossierEuro", true}});
        add("DevisLigne", {{"Code", code}, {"NumLig", 0}, {"NumBuf", 0}, {"Type", "T"}, {"NivTr", 1},
                           {"Libelle", "<Hors Tranche>"}, {"Qte", 1}});
        add("DevisLigne", {{"Code", code}, {"NumLig", 1}, {"NumBuf", 1}, {"Type", "F"}, {"NivTr", 1},
                           {"CodeElem", "BETON"}, {"Libelle", "Béton"}, {"Qte", 2}, {"Deb", 10}, {"Unite", "m3"}});
    }

    // Creates a form and gives it the operation and the code; returns null when CodeAGerer()
    // refuses. A second call in the same test points form at the new window, while an earlier one
    // that still exists stays owned by main.
    frmSuivi* open(int op, const QString& code)
    {
        form = new frmSuivi(&main);
        if (!form->CodeAGerer(op, code, &caller))
            return nullptr;
        form->activateWindow();
        // Focus changes and key strokes reach the fields dependably only in an active window.
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    // Selecting everything first makes the new text replace the old instead of being added to it.
    // The field's check has not run yet at the end of this call: it waits for leave().
    void type(int field, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(field)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    // Tab takes the focus away, and losing the focus is what makes the form check the field and
    // fill in the ones that depend on it.
    void leave(int field) { QTest::keyClick(form->Saisie[size_t(field)], Qt::Key_Tab); }
    QString stored(const QString& field, const QString& code = QStringLiteral("CH1"))
    {
        return value(QStringLiteral("SELECT %1 FROM Suivi WHERE Code = '%2'").arg(field, code)).toString();
    }

    QWidget main;
    TestCaller caller;
    QPointer<frmSuivi> form;
    int answer = 1;
    QStringList texts;
    QStringList titles;
    DocumentSettings saved_;
};

TEST_F(FollowupFormTest, CreatingOnAnEstimateTakesItsCustomerAndBuildsTheFollowUp)
{
    // The code is given with blanks and in lower case: "  ch1 " must become "CH1", so it is both
    // trimmed and put in capitals.
    ASSERT_TRUE(open(0, QStringLiteral("  ch1 ")));
    EXPECT_EQ(form->windowTitle(), "Suivi [Créer]");
    EXPECT_EQ(form->Saisie[0]->Text(), "CH1") << "trimmed";
    EXPECT_FALSE(form->modeModification());
    EXPECT_EQ(form->Saisie[1]->Text(), "A");
    EXPECT_FALSE(form->Saisie[3]->isEnabled()) << "no support document without a type";

    // Type "D" turns field 3 into an estimate code and opens it, and closes the customer field,
    // which was open to typing under type "A".
    type(1, QStringLiteral("D"));
    leave(1);
    EXPECT_EQ(form->Texte[3]->text(), "Code Devis:");
    EXPECT_TRUE(form->Saisie[3]->isEnabled());
    EXPECT_FALSE(form->Saisie[2]->isEnabled()) << "the customer comes from the estimate";

    // Typed in lower case, the code still finds estimate D1. Leaving the field fills the customer
    // code, the customer's name, the subject and the label in one go.
    type(3, QStringLiteral("d1"));
    leave(3);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
    EXPECT_EQ(form->Saisie[2]->Text(), "C1");
    EXPECT_EQ(form->Label[2]->text(), "Dupont Bâtiment");
    EXPECT_EQ(form->Label[3]->text(), "Extension maison");
    EXPECT_EQ(form->Saisie[4]->Text(), "Dupont Bâtiment") << "the label takes the customer's name";

    // Another estimate: a label still equal to the former name follows.
    type(3, QStringLiteral("D2"));
    leave(3);
    EXPECT_EQ(form->Saisie[4]->Text(), "Martin");
    // Going back to D1 applies the same rule in the other direction and leaves the form on D1 for
    // the save that follows.
    type(3, QStringLiteral("D1"));
    leave(3);
    EXPECT_EQ(form->Saisie[4]->Text(), "Dupont Bâtiment");

    // F2 validates: the follow-up is written first and the caller hears of it once, so the stored
    // row can be read straight afterwards.
    QTest::keyClick(form->Saisie[4], Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
    ASSERT_EQ(caller.calls.size(), 1);
    EXPECT_EQ(caller.calls[0], (QStringList{"CH1", "D1", "Dupont Bâtiment", "D"}));
    EXPECT_EQ(stored("CodeClient"), "C1");
    EXPECT_EQ(stored("Libelle"), "Dupont Bâtiment");
    EXPECT_EQ(stored("TypeSupport"), "D");
    // The estimate code is stored between two tabs. Looking for a code with its tabs therefore
    // cannot take D10 for D1.
    EXPECT_EQ(stored("Support"), "\tD1\t");
    EXPECT_EQ(value("SELECT Quantite FROM SuiviConsoPrev WHERE CodeSuivi = 'CH1' AND CodeElem = 'BETON'").toDouble(),
              2);
    // One turn of the event loop lets a postponed closing or deletion take place. Both outcomes
    // are accepted, a destroyed form or a hidden one.
    QTest::qWait(0);
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the form unloads";
}

TEST_F(FollowupFormTest, ABlankCodeOpensNothing)
{
    EXPECT_EQ(open(0, QStringLiteral("   ")), nullptr);
    QTest::qWait(0);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_TRUE(caller.calls.isEmpty());
}

TEST_F(FollowupFormTest, AddingAnEstimateAlreadyThereOffersTheUpdate)
{
    // The follow-up is created through the form rather than with add(), so its support list and
    // planned consumption are those the form really writes.
    ASSERT_TRUE(open(0, QStringLiteral("CH1")));
    type(1, QStringLiteral("D"));
    leave(1);
    type(3, QStringLiteral("D1"));
    leave(3);
    QTest::keyClick(form->Saisie[4], Qt::Key_F2);
    ASSERT_EQ(caller.calls.size(), 1);

    ASSERT_TRUE(open(1, QStringLiteral("CH1")));
    EXPECT_EQ(form->windowTitle(), "Suivi [Modifier]");
    EXPECT_TRUE(form->modeModification());
    EXPECT_EQ(form->Saisie[1]->Text(), "D");
    // Label 1 shows the estimates already in the follow-up, while field 3 takes the one to work
    // on. Field 5 holds the action on it: "A" adds, "M" updates, "S" removes.
    EXPECT_EQ(form->Label[1]->text(), "D1");
    EXPECT_TRUE(form->Label[1]->isVisible());
    EXPECT_EQ(form->Label[2]->text(), "Dupont Bâtiment");
    EXPECT_EQ(form->Saisie[5]->Text(), "A");

    // Cancelled: the estimate field comes back; confirmed: "M".
    answer = 2;
    type(3, QStringLiteral("D1"));
    leave(3);
    EXPECT_EQ(texts, QStringList{"Ce devis est déjà intégré dans ce suivi ! \nVoulez vous passer en mode mise à jour?"});
    EXPECT_EQ(titles, QStringList{"Information"});
    // Field 3 was empty before D1 was typed, so cancelling brings back an empty field and leaves
    // the action on "A".
    EXPECT_EQ(form->Saisie[3]->Text(), "");
    EXPECT_EQ(form->Saisie[5]->Text(), "A");
    answer = 1;
    texts.clear();
    type(3, QStringLiteral("D1"));
    leave(3);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(form->Saisie[3]->Text(), "D1");
    EXPECT_EQ(form->Saisie[5]->Text(), "M");

    // An estimate of another customer is refused.
    texts.clear();
    type(3, QStringLiteral("D2"));
    leave(3);
    EXPECT_EQ(texts, QStringList{"Ce devis ne concerne pas ce client !\n\nLe devis doit avoir été établi pour\nle "
                                 "client Dupont Bâtiment."});
    EXPECT_EQ(titles.last(), "Contrôle de saisie");
    // The refused D2 gives way to the last accepted value, D1, which was confirmed just above, and
    // not to an empty field.
    EXPECT_EQ(form->Saisie[3]->Text(), "D1");

    // Removing an estimate not in the follow-up is refused, "M" of one not
    // there offers "A".
    estimate("D3", "C1", "Dupont Bâtiment", "Clôture");
    // The focus is put on field 5 before fields 3 and 5 are written, so the Tab that follows runs
    // the check of field 5 alone. Clearing texts just before it drops anything said during the
    // preparation.
    form->Saisie[5]->setFocus();
    form->Saisie[3]->SetText(QStringLiteral("D3"));
    form->Saisie[5]->SetText(QStringLiteral("S"));
    texts.clear();
    leave(5);
    EXPECT_EQ(texts, QStringList{"Ce devis n'existe pas dans ce suivi ! \nIl est donc impossible de la supprimer?"});
    EXPECT_EQ(form->Saisie[3]->Text(), "D1") << "the estimate field comes back";
    form->Saisie[5]->setFocus();
    form->Saisie[3]->SetText(QStringLiteral("D3"));
    form->Saisie[5]->SetText(QStringLiteral("M"));
    texts.clear();
    // The answer is still 1 here, so the offer is accepted and "M" turns into "A".
    leave(5);
    EXPECT_EQ(texts, QStringList{"Ce devis n'est pas encore intégré dans ce suivi ! \nVoulez vous passer en mode "
                                 "ajout?"});
    EXPECT_EQ(form->Saisie[5]->Text(), "A");

    // Validated as "M": planned consumption rebuilt, not doubled.
    form->Saisie[3]->SetText(QStringLiteral("D1"));
    form->Saisie[5]->SetText(QStringLiteral("M"));
    texts.clear();
    form->Bouton_Click(1);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
    // One call comes from the creation and one from this update: the caller is told of a
    // modification too.
    EXPECT_EQ(caller.calls.size(), 2);
    EXPECT_EQ(value("SELECT Quantite FROM SuiviConsoPrev WHERE CodeSuivi = 'CH1' AND CodeElem = 'BETON'").toDouble(),
              2);
    EXPECT_EQ(stored("Support"), "\tD1\t");
}

TEST_F(FollowupFormTest, RequiredFieldsAndExistingCodesAreRefused)
{
    // CH9 serves twice: it is the code already taken, and it is the single row that the count
    // below must still find after the refusals.
    add("Suivi", {{"Code", "CH9"}, {"Libelle", "Ancien"}, {"TypeSupport", "A"}, {"CodeClient", "C2"}});
    ASSERT_TRUE(open(0, QStringLiteral("CH1")));
    type(0, QStringLiteral("CH9"));
    leave(0);
    EXPECT_EQ(texts, QStringList{"Ce code fait référence à un suivi existant !\n\nVeuillez en choisir un autre."});
    EXPECT_EQ(form->Saisie[0]->Text(), "CH1");

    struct Case {
        const char* typeSupport;
        const char* support;
        const char* client;
        const char* libelle;
        const char* message;
    };
    // Each case must raise exactly one message. With "D" and "F" the customer is empty as well,
    // yet the document is what the form asks for, since the customer follows from it.
    const Case cases[] = {
        {"A", "", "", "Chantier", "La zone 'Client' doit être renseignée."},
        {"D", "", "", "Chantier", "La zone 'Code Devis' doit être renseignée."},
        {"F", "", "", "Chantier", "La zone 'Code Facture' doit être renseignée."},
        {"A", "", "C2", "", "La zone 'Libellé' doit être renseignée."},
    };
    for (const Case& c : cases) {
        form->Saisie[1]->SetText(QString::fromUtf8(c.typeSupport));
        form->Saisie[2]->SetText(QString::fromUtf8(c.client));
        form->Saisie[3]->SetText(QString::fromUtf8(c.support));
        form->Saisie[4]->SetText(QString::fromUtf8(c.libelle));
        texts.clear();
        titles.clear();
        form->Bouton_Click(1);
        EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(titles, QStringList{"Validation"});
    }
    EXPECT_TRUE(caller.calls.isEmpty());
    EXPECT_EQ(value("SELECT Count(*) FROM Suivi").toInt(), 1);

    // A free-standing follow-up.
    form->Saisie[4]->SetText(QStringLiteral("Dépannage"));
    form->Bouton_Click(1);
    ASSERT_EQ(caller.calls.size(), 1);
    EXPECT_EQ(caller.calls[0], (QStringList{"CH1", "", "Dépannage", "A"}));
    EXPECT_EQ(stored("CodeClient"), "C2");
}

// The label changed on the form of an existing site is the one saved, and
// the one the form shows when opened again.
TEST_F(FollowupFormTest, AChangedLabelIsSaved)
{
    add("Suivi", {{"Code", "CH1"}, {"Libelle", "Ancien"}, {"TypeSupport", "A"}, {"CodeClient", "C2"}});
    ASSERT_TRUE(open(1, QStringLiteral("CH1")));
    // The type and the customer are written with the values the row already has, which leaves the
    // label as the only change to save.
    form->Saisie[1]->SetText(QStringLiteral("A"));
    form->Saisie[2]->SetText(QStringLiteral("C2"));
    type(4, QStringLiteral("Chantier Martin"));
    texts.clear();
    QTest::keyClick(form->Saisie[4], Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
    ASSERT_EQ(caller.calls.size(), 1);
    EXPECT_EQ(stored("Libelle"), "Chantier Martin");
    // Deleting the form first means the label read below comes from a new window that loaded the
    // row, not from the field typed into.
    delete form.data();
    ASSERT_TRUE(open(1, QStringLiteral("CH1")));
    EXPECT_EQ(form->Saisie[4]->Text(), "Chantier Martin");
}

TEST_F(FollowupFormTest, AFailedConstructionIsNotHandedToTheCaller)
{
    ASSERT_TRUE(open(0, QStringLiteral("CH1")));
    form->Saisie[1]->SetText(QStringLiteral("D"));
    form->Saisie[3]->SetText(QStringLiteral("D1"));
    form->Saisie[2]->SetText(QStringLiteral("C1"));
    form->Saisie[4]->SetText(QStringLiteral("Chantier"));
    // Without this table the planned consumption cannot be written, so the save fails although the
    // fields are all filled in. The count of 0 below shows that no Suivi row is left behind by the
    // attempt.
    base->Execute(QStringLiteral("DROP TABLE SuiviConsoPrev"));
    form->Bouton_Click(1);
    EXPECT_TRUE(caller.calls.isEmpty());
    EXPECT_TRUE(form->isVisible()) << "the form stays for another try";
    EXPECT_EQ(value("SELECT Count(*) FROM Suivi").toInt(), 0);
}

TEST_F(FollowupFormTest, ChangingTheSupportTypeAsksFirst)
{
    add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier"}, {"TypeSupport", "D"}, {"CodeClient", "C1"},
                  {"Support", "\tD1\t"}});
    add("Facture", {{"Code", "F1"}, {"CodeClient", "C1"}, {"Nom", "Dupont Bâtiment"}, {"DossierEuro", true}});
    ASSERT_TRUE(open(1, QStringLiteral("CH1")));
    // Moving from "D" to "F" relabels field 3 and drops the estimate from the screen only; the
    // stored row keeps its type until the warning is accepted.
    type(1, QStringLiteral("F"));
    leave(1);
    EXPECT_EQ(form->Texte[3]->text(), "Code Facture:");
    EXPECT_FALSE(form->Label[1]->isVisible());
    EXPECT_EQ(form->Saisie[3]->Text(), "") << "the estimate went with its type";
    form->Saisie[3]->SetText(QStringLiteral("F1"));
    // Declining the warning stores nothing and keeps the form open, so the same click can be
    // repeated with the other answer.
    answer = 2;
    form->Bouton_Click(1);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Vous avez demandé à modifier le type de support de ce\nsuivi, de devis en "
                                    "facture."));
    EXPECT_TRUE(texts[0].contains("de la nouvelle facture."));
    EXPECT_EQ(titles[0], "Avertissement");
    EXPECT_TRUE(caller.calls.isEmpty());
    EXPECT_EQ(stored("TypeSupport"), "D");
    answer = 1;
    // The warning comes again, is accepted this time, and the support list changes from D1 to F1
    // together with the type.
    form->Bouton_Click(1);
    ASSERT_EQ(caller.calls.size(), 1);
    EXPECT_EQ(stored("TypeSupport"), "F");
    EXPECT_EQ(stored("Support"), "\tF1\t");
}

TEST_F(FollowupFormTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmSuivi"), [this] {
        auto* f = new frmSuivi(&main);
        // No caller is passed: the form is opened only to have its texts measured and is not
        // validated.
        f->CodeAGerer(0, QStringLiteral("CH1"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
