/*
 * Opens the tables that codes are checked against and runs checks on a schema-built company
 * database. Each descriptor in kTables is opened as a recordset and its current index is compared
 * with the table definition. The later tests take the whole path: a descriptor and a recordset go
 * into existenceContext, and the resulting context into VerifieExistence, whose effects are read
 * from the label, the code field and the recorded messages. The record form maker is set per table
 * name and outlives a test, so the fixture removes it.
 */
#include "core/records/ExistenceTables.h"
#include "core/records/RecordForms.h"
#include "core/records/VerifieExistence.h"
#include "documents/engine/DocumentCodeTables.h"
#include "library/articles/ArticleTable.h"
#include "library/families/FamilyTable.h"
#include "library/works/WorkTable.h"
#include "parties/customers/CustomerTable.h"
#include "platform/ctl/StdLabel.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Index.h"
#include "platform/dao/TableDef.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

namespace {

const records::ExistenceTable* const kTables[] = {
    &records::kSupplierTable,     &records::kJobSiteTable,       &records::kPaymentTermsTable,
    &records::kArticleTable,      &records::kWorkTable,          &records::kArticleFamilyTable,
    &records::kWorkFamilyTable,   &records::kCustomerTable,      &records::kEstimateTable,
    &records::kInvoiceTable,
};

// The same list names the tables for the fixture's database, so a descriptor added to kTables gets
// its table there as well.
QStringList tableNames()
{
    QStringList names;
    for (const records::ExistenceTable* t : kTables)
        names << t->table();
    return names;
}

class ExistenceTableTest : public SchemaCompanyTest {
protected:
    ExistenceTableTest() : SchemaCompanyTest(tableNames()) {}

    void TearDown() override
    {
        // An empty maker takes back the one a test may have set, so that no later test is offered
        // a form for this table.
        records::setRecordFormMaker(QStringLiteral("Client"), {});
        SchemaCompanyTest::TearDown();
    }

    // A check seeks the code alone: the index must be a one-field one on the
    // code, and the label reads a field of the table.
    void expectSoughtByCode(const records::ExistenceTable& t)
    {
        std::unique_ptr<dao::Recordset> rs;
        // An ASSERT that fails here leaves only this helper, so the loop in the calling test still
        // goes on to the next table.
        ASSERT_NO_THROW(rs = t.open(base.get()));
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->Index(), QString::fromLatin1(t.index));
        const dao::Index index = base->TableDefs()[t.table()].Indexes()[rs->Index()];
        ASSERT_EQ(index.Fields().Count(), 1);
        EXPECT_EQ(index.Fields()[0].Name(), "Code");
        // An empty name means the table has no field to show; the pointer itself must not be null,
        // as its first character is read.
        if (*t.nameField) {
            EXPECT_TRUE(rs->Fields().Contains(QString::fromLatin1(t.nameField)));
        }
    }

    // Declared before its children: members are destroyed in reverse, so the field and label leave
    // their parent before it could delete them.
    QWidget caller;
    ctl::StdSais field{&caller};
    ctl::StdLabel label{&caller};
};

// Gives the maker a form to return; the tests never need it to do anything when opened.
class NoForm : public RecordForm {
public:
    void CodeAGerer(const QVariant&, int) override {}
};

TEST_F(ExistenceTableTest, EachTableIsSoughtOnAnIndexOfItsCodeAndNamesOneOfItsFields)
{
    for (const records::ExistenceTable* t : kTables) {
        SCOPED_TRACE(t->name);
        expectSoughtByCode(*t);
    }
}

// A family's code goes to the check after its kind, as its record form takes it.
TEST_F(ExistenceTableTest, AFamilyIsFoundByItsCode)
{
    add("FamilleArticle", {{"Code", "01."}, {"Libelle", "Gros oeuvre"}});
    auto families = records::kArticleFamilyTable.open(base.get());
    ContexteExistence c = records::existenceContext(records::kArticleFamilyTable, families.get(),
                                                    {.form = &caller, .codeField = &field, .label = &label,
                                                     .code = QStringLiteral("01."), .withRecordForm = false});
    EXPECT_TRUE(VerifieExistence(c));
    EXPECT_EQ(label.Caption(), "Gros oeuvre");
}

// The table's record form is what offers to create a missing code; a call
// that goes without it only says the code is missing.
TEST_F(ExistenceTableTest, AMissingCodeIsOfferedForCreationOnlyWithTheTablesRecordForm)
{
    records::setRecordFormMaker(QStringLiteral("Client"), [] { return std::make_shared<NoForm>(); });
    auto customers = records::kCustomerTable.open(base.get());
    // The maker stays set in both rounds, so withRecordForm alone decides whether the creation is
    // offered.
    for (const bool withForm : {true, false}) {
        SCOPED_TRACE(withForm);
        // Answer 2 declines the creation, so both rounds end in a refusal and differ only in the
        // text shown.
        MessageRecorder messages(2);
        // Typed again in each round, since the round before put MARTIN back.
        field.SetText(QStringLiteral("DUBOIS"));
        ContexteExistence c = records::existenceContext(
            records::kCustomerTable, customers.get(),
            {.form = &caller, .codeField = &field, .code = QStringLiteral("DUBOIS"), .previous = QStringLiteral("MARTIN"),
             .withRecordForm = withForm});
        EXPECT_FALSE(VerifieExistence(c));
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0].contains("Souhaitez-vous le créer ?"), withForm) << messages.texts[0].toStdString();
        EXPECT_EQ(field.Text(), "MARTIN");
    }
}

} // namespace
