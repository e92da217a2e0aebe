/*
 * Runs code checks against real tables and reads the outcome from the return value, the code
 * field, the name label and the recorded messages. The fixture's context() fills a
 * ContexteExistence with recognizable old values, and VerifieExistence seeks the code in its
 * recordset. A missing code may lead to a question, then to a record form that is waited for while
 * the event loop runs, then to another look at the table. LitCodeLie does the same job for codes
 * kept by a record class, with no table at all. MessageRecorder supplies the button answers, so no
 * window waits for a user.
 */
#include "core/records/VerifieExistence.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/CodedMessage.h"
#include "platform/ctl/StdLabel.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QDialog>
#include <QTimer>

namespace {

// Kept in coded form and passed through shown() before comparing, so the expected text goes
// through the same decoding as the message on screen.
const QString kNoArticle = QStringLiteral("!#Cet article n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur"
                                          "@l'icône de recherche pour consulter la liste.");
const QString kCreateCustomer = QStringLiteral("?#Ce client n'existe pas.@Souhaitez-vous le créer ?");

// What the message window shows of a coded text, with its icon.
QString shown(const QString& coded)
{
    const messages::DecodedText d = messages::decodeText(coded);
    return QString::number(d.icon) + QLatin1Char(':') + d.lines.join(QLatin1Char('\n'));
}

// Builds the same "icon:text" form as the overload above, so a message with the right words but
// the wrong icon still fails.
QStringList shown(const MessageRecorder& m)
{
    QStringList texts;
    for (const messages::MessageRequest& r : m.shown)
        texts << QString::number(r.icon) + QLatin1Char(':') + r.text();
    return texts;
}

// A record form that the user fills and saves (or leaves) once it is shown.
class CustomerForm : public RecordForm {
public:
    CustomerForm(dao::Database* db, bool saves) : db_(db), saves_(saves) {}

    // Shows the window and returns at once. The saving and closing are queued, so they happen
    // inside the caller's wait, as a user's actions would.
    void CodeAGerer(const QVariant& code, int operation) override
    {
        calls.append({code, operation});
        window.show();
        // The window is the timer's context, so the action is dropped if the window goes first.
        // The code is captured by value because the reference may be gone by the time this runs.
        QTimer::singleShot(0, &window, [this, code] {
            // Saves through a recordset of its own, so the checking side has to find the new
            // record through the one it already holds.
            if (saves_) {
                auto rs = db_->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
                rs->AddNew();
                rs->Fields(QStringLiteral("Code")).SetValue(code);
                rs->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Maçonnerie Dubois"));
                rs->Update();
            }
            if (closes)
                window.close();
        });
    }
    QWidget* fenetre() const override { return const_cast<QDialog*>(&window); }

    QList<QPair<QVariant, int>> calls;
    QDialog window;
    // Set to false by a test that needs the record form to stay open.
    bool closes = true;

private:
    // Not owned: the fixture's database must outlive the form.
    dao::Database* db_;
    bool saves_;
};

class VerifieExistenceTest : public SchemaCompanyTest {
protected:
    VerifieExistenceTest() : SchemaCompanyTest({"ElementArt", "Client", "DevisLigne"}) {}

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The long label holds a line break, which the test of found codes expects to see turned
        // into a space.
        add("ElementArt", {{"Code", "CIMENT"}, {"libellestd", "Ciment gris\r\nsac de 35 kg"}, {"Libelle", "Ciment"}});
        add("Client", {{"Code", "MARTIN"}, {"Nom", "Martin et fils"}});
        add("DevisLigne", {{"Code", "D0001"}, {"NumLig", 2}, {"Libelle", "Chape"}});
        articles = table("ElementArt", "Code");
        customers = table("Client", "Code");
        caller.show();
    }
    void TearDown() override
    {
        // The recordsets were opened on the base fixture's database, so they are released before
        // it cleans up.
        articles.reset();
        customers.reset();
        SchemaCompanyTest::TearDown();
    }

    // Puts the code in the field as if typed, and marks the old state: "ancien nom" in the label
    // and "ANCIEN" as the previous code. A test can then tell a label that was left alone from one
    // that was cleared, and a field that kept its code from one that was put back.
    ContexteExistence context(dao::Recordset* rs, const QVariant& code, qint16 mode = kExistenceMessage,
                              const QString& nom = QStringLiteral("Nom"))
    {
        field.SetText(code.toString());
        label.setCaption(QStringLiteral("ancien nom"));
        ContexteExistence c;
        c.mode = mode;
        c.feuille = &caller;
        c.champCode = &field;
        c.libelle = &label;
        c.table = rs;
        c.code = code;
        c.codePrecedent = QStringLiteral("ANCIEN");
        c.champNom = nom;
        return c;
    }

    std::unique_ptr<dao::Recordset> articles, customers;
    // The parent is declared before its two children, so they are destroyed first and it never
    // deletes members of this fixture.
    QWidget caller;
    ctl::StdSais field{&caller};
    ctl::StdLabel label{&caller};
};

TEST_F(VerifieExistenceTest, EmptyCodeIsAcceptedWithoutLookingAnythingUp)
{
    MessageRecorder messages;
    // Three ways to be empty: no value, an empty string, and a key of several parts that are all
    // empty.
    for (const QVariant& code : {QVariant(), QVariant(QString()), QVariant(QVariantList{QString(), QString()})}) {
        ContexteExistence c = context(nullptr, code);
        EXPECT_TRUE(VerifieExistence(c)) << "a null table is never touched";
        // The label had "ancien nom", so an empty code clears the name as well as being accepted.
        EXPECT_EQ(label.Caption(), "");
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(VerifieExistenceTest, FoundCodeShowsItsName)
{
    struct Case {
        qint16 mode;
        QString nom;
        QString libelle;
    };
    // The mode and the name field together decide the label. With "Libelle" it becomes "Ciment" in
    // the message and quiet modes; without a name field, or in mode 0, the old name stays although
    // the code is found.
    for (const Case& k : {Case{kExistenceMessage, "Libelle", "Ciment"},
                          Case{kExistenceQuiet, "Libelle", "Ciment"},
                          Case{kExistenceMessage, "libellestd", "Ciment gris sac de 35 kg"},  // a memo on one line
                          Case{kExistenceMessage, "", "ancien nom"},                          // no name field
                          Case{0, "Libelle", "ancien nom"}}) {                                // seek only
        ContexteExistence c = context(articles.get(), "CIMENT", k.mode, k.nom);
        EXPECT_TRUE(VerifieExistence(c));
        EXPECT_EQ(label.Caption(), k.libelle) << k.mode << k.nom.toStdString();
        EXPECT_EQ(articles->Fields("Code").Value().toString(), "CIMENT") << "the table is left on the record";
    }
}

TEST_F(VerifieExistenceTest, MissingCodeWithoutRecordFormIsRefusedAndThePreviousCodePutBack)
{
    MessageRecorder messages;
    // One letter away from the stored CIMENT, so the seek must match exactly.
    ContexteExistence c = context(articles.get(), "CIMANT");
    EXPECT_FALSE(VerifieExistence(c));
    ASSERT_EQ(shown(messages), QStringList{shown(kNoArticle)});
    // The title follows the table: "Article" here, "Client" for customers, "Fiche" for estimate
    // lines.
    EXPECT_EQ(messages.titles.value(0), "Article");
    EXPECT_EQ(field.Text(), "ANCIEN");
    // The check writes to the caller's context: after a refusal its mode is 0, so it has to be
    // filled again before another check that should speak.
    EXPECT_EQ(c.mode, 0);
}

TEST_F(VerifieExistenceTest, QuietModeClearsTheFieldWithoutAWord)
{
    MessageRecorder messages;
    ContexteExistence c = context(articles.get(), "CIMANT", kExistenceQuiet);
    EXPECT_FALSE(VerifieExistence(c));
    EXPECT_TRUE(messages.texts.isEmpty());
    // Unlike the message mode, the quiet one does not put "ANCIEN" back; it empties the field and
    // the label.
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(label.Caption(), "");
}

TEST_F(VerifieExistenceTest, KeysOfSeveralFieldsAreSoughtByTheirParts)
{
    MessageRecorder messages;
    // This index has two fields, so the code is a list with one value for each, in index order.
    auto lines = table("DevisLigne", "CodeNumLig");
    ContexteExistence found = context(lines.get(), QVariantList{"D0001", 2}, kExistenceMessage, "Libelle");
    EXPECT_TRUE(VerifieExistence(found));
    EXPECT_EQ(label.Caption(), "Chape");

    ContexteExistence missing = context(lines.get(), QVariantList{"D0001", 3}, kExistenceMessage, "Libelle");
    EXPECT_FALSE(VerifieExistence(missing));
    // A single title for the two checks: the line that was found gave no message.
    EXPECT_EQ(messages.titles, QStringList{"Fiche"});
    EXPECT_TRUE(shown(messages).value(0).startsWith(shown("!#Cette fiche n'existe pas.@@")));

    // A list given for a 1-field key holds the code after its kind.
    ContexteExistence family = context(articles.get(), QVariantList{"FAMART", "CIMENT"}, kExistenceMessage, "Libelle");
    // On the one-field index "FAMART" is passed over and only "CIMENT" is sought.
    EXPECT_TRUE(VerifieExistence(family));
    EXPECT_EQ(label.Caption(), "Ciment");
}

TEST_F(VerifieExistenceTest, MissingCustomerIsCreatedThroughItsRecordForm)
{
    // Answer 1 accepts the creation, which is what leads to the record form.
    MessageRecorder messages(1);
    auto form = std::make_shared<CustomerForm>(base.get(), true);
    ContexteExistence c = context(customers.get(), "DUBOIS");
    c.fiche = form;
    EXPECT_TRUE(VerifieExistence(c));
    EXPECT_EQ(shown(messages), QStringList{shown(kCreateCustomer)});
    EXPECT_EQ(messages.titles, QStringList{"Client"});
    // Checked before calls[0] is read, which would be out of range if the form had not been
    // opened.
    ASSERT_EQ(form->calls.size(), 1);
    EXPECT_EQ(form->calls[0].first.toString(), "DUBOIS");
    EXPECT_EQ(form->calls[0].second, 0) << "opened in creation";
    // The name was written by the form during the wait, so the record was read after the form
    // closed.
    EXPECT_EQ(label.Caption(), "Maçonnerie Dubois");
    EXPECT_EQ(field.Text(), "DUBOIS");
    // Only the context lets go of the form; the test's own pointer keeps it alive for the checks
    // above.
    EXPECT_EQ(c.fiche, nullptr) << "the record form is released";
}

TEST_F(VerifieExistenceTest, RecordFormClosedWithoutSavingPutsThePreviousCodeBack)
{
    MessageRecorder messages(1);
    // Same answer as for a successful creation, but this form closes without adding a record, so
    // DUBOIS is still missing afterwards.
    auto form = std::make_shared<CustomerForm>(base.get(), false);
    ContexteExistence c = context(customers.get(), "DUBOIS");
    c.fiche = form;
    EXPECT_FALSE(VerifieExistence(c));
    EXPECT_EQ(form->calls.size(), 1);
    EXPECT_EQ(field.Text(), "ANCIEN");
}

TEST_F(VerifieExistenceTest, RefusingTheCreationOrCreatingWithoutTheFormLeavesTheFormClosed)
{
    // Shared by both cases, so its empty list of calls at the end covers the two.
    auto form = std::make_shared<CustomerForm>(base.get(), true);
    {
        // Each recorder lives in its own block, so the answer 2 is gone before the next case needs
        // the answer 1.
        MessageRecorder messages(2);
        ContexteExistence c = context(customers.get(), "DUBOIS");
        c.fiche = form;
        EXPECT_FALSE(VerifieExistence(c));
        EXPECT_EQ(field.Text(), "ANCIEN");
    }
    {
        MessageRecorder messages(1);
        ContexteExistence c = context(customers.get(), "DUBOIS");
        c.fiche = form;
        // With the last argument false, accepting the creation is enough: the check returns true
        // and keeps DUBOIS although no record exists yet.
        EXPECT_TRUE(VerifieExistence(c, true, false)) << "the caller creates the record itself";
        EXPECT_EQ(field.Text(), "DUBOIS");
    }
    EXPECT_TRUE(form->calls.isEmpty());
}

TEST_F(VerifieExistenceTest, OpenModeShowsAFoundRecordInConsultation)
{
    MessageRecorder messages;
    auto form = std::make_shared<CustomerForm>(base.get(), false);
    // The code exists, so this mode opens the form with operation 1, where a creation uses 0, and
    // still fills in the label.
    ContexteExistence c = context(customers.get(), "MARTIN", kExistenceOpen);
    c.fiche = form;
    EXPECT_TRUE(VerifieExistence(c));
    ASSERT_EQ(form->calls.size(), 1);
    EXPECT_EQ(form->calls[0].second, 1);
    EXPECT_EQ(label.Caption(), "Martin et fils");
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(VerifieExistenceTest, TheWaitEndsWhenTheCallingFormCloses)
{
    MessageRecorder messages(1);
    auto form = std::make_shared<CustomerForm>(base.get(), false);
    // Leaves the caller as the only window that closes, so nothing else can end the wait.
    form->closes = false;
    ContexteExistence c = context(customers.get(), "DUBOIS");
    c.fiche = form;
    // Queued before the check because the check does not return until its wait ends; the timer
    // fires inside that wait.
    QTimer::singleShot(0, &caller, [this] { caller.close(); });
    EXPECT_FALSE(VerifieExistence(c));
    EXPECT_TRUE(form->window.isVisible()) << "the record form is still open: only the caller went";
    form->window.close();
}

// A record class whose reading can fail as an object gone stale does.
class Employee : public RecordClass {
public:
    void CodeAGerer(const QVariant& code, int operation) override { opened.append({code.toString(), operation}); }
    // A non-zero failure is thrown before the list is looked at, so even the known code S01 fails
    // then.
    bool Lit(const QVariant& code) override
    {
        if (failure)
            throw runtime::RuntimeError(failure, QStringLiteral("échec"));
        return known.contains(code.toString());
    }
    // Accepts any code that is not empty, leaving it to Lit to say whether it exists.
    bool InitIdSaisi(const QVariant& code, QWidget*) override { return !code.toString().isEmpty(); }
    QString vNom() const override { return name; }

    QStringList known{QStringLiteral("S01")};
    QString name = QStringLiteral("Durand");
    QList<QPair<QString, int>> opened;
    int failure = 0;
};

TEST_F(VerifieExistenceTest, CodesKeptByARecordClass)
{
    MessageRecorder messages;
    auto employee = std::make_shared<Employee>();
    struct Case {
        qint16 mode;
        const char* code;
        bool accepted;
        const char* champ;
        const char* libelle;
    };
    // An unknown code fares differently in each mode: quiet empties the field and label, message
    // puts ANCIEN back, and open keeps S99 in the field. All three return false, even the open
    // mode that shows the form.
    const Case cases[] = {
        {kExistenceQuiet, "S01", true, "S01", "Durand"},
        {kExistenceQuiet, "S99", false, "", ""},
        {kExistenceMessage, "S01", true, "S01", "Durand"},
        {kExistenceMessage, "S99", false, "ANCIEN", "ancien nom"},
        {kExistenceOpen, "S01", true, "S01", "Durand"},
        {kExistenceOpen, "S99", false, "S99", "ancien nom"},
    };
    for (const Case& k : cases) {
        // No table is given: existence and name come from the record class alone.
        ContexteExistence c = context(nullptr, k.code, k.mode);
        c.fiche = employee;
        EXPECT_EQ(LitCodeLie(c), k.accepted) << k.mode << k.code;
        EXPECT_EQ(field.Text(), k.champ) << k.mode << k.code;
        EXPECT_EQ(label.Caption(), k.libelle) << k.mode << k.code;
        // Released after each check, found or not, which is why the loop sets it again every time.
        EXPECT_EQ(c.fiche, nullptr);
    }
    // Only the two open cases reach the form: S01 exists and is opened with operation 1, S99 does
    // not and gets 0.
    EXPECT_EQ(employee->opened, (QList<QPair<QString, int>>{{"S01", 1}, {"S99", 0}}));
    // Even the message mode is silent here, unlike the same mode on a table.
    EXPECT_TRUE(messages.texts.isEmpty());

    employee->failure = 3420;
    ContexteExistence stale = context(nullptr, "S01", kExistenceQuiet);
    stale.fiche = employee;
    // The exception thrown by Lit does not reach the caller; it becomes a plain refusal.
    EXPECT_FALSE(LitCodeLie(stale));
    EXPECT_TRUE(messages.texts.isEmpty()) << "an object gone stale is not reported";
}

} // namespace
