/*
 * Tests problems(), which returns a list of fault texts for a database or table declaration, empty
 * when it is sound. One sound database serves as the base, and each parameterised case spoils a
 * new copy of it and looks for the expected text among the faults. The plain tests cover the base
 * itself and two exceptions to the rules: relations that are not enforced, and required fields
 * that rows may leave out.
 */
#include "schema/Validation.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

using namespace schema;

namespace {

// A sound pair of tables the cases below spoil one way each.
DatabaseDecl soundDatabase()
{
    DatabaseDecl db(QStringLiteral("Test.mdb"));
    TableDecl head(QStringLiteral("Head"));
    // Required and without a default, so a row of Head that omits Code is a fault; one of the
    // cases relies on that.
    head.text("Code", 8).isRequired();
    head.date("Date");
    head.primaryKey("Code");
    head.index("Date", "-Date;Code");
    db.add(head);

    TableDecl line(QStringLiteral("Line"));
    line.text("Code", 8);
    line.integer("NumLig");
    line.text("Libelle", 50).zeroLength().caption("Libellé").priority(7);
    line.primaryKey("Code;NumLig");
    // In each pair the first name is the field in Head and the second the field in Line. Relations
    // are enforced unless told otherwise, which is sound here because Code is the primary key of
    // Head and so unique.
    line.relation("Head_Line", "Head", {{"Code", "Code"}});
    line.row({{"Code", "A"}, {"NumLig", 1}});
    db.add(line);
    return db;
}

// Returns a reference into db, so what a case changes is seen by problems(). The match is
// case-sensitive, and an unknown name throws, so a misspelt table cannot pass unnoticed.
TableDecl& tableOf(DatabaseDecl& db, const char* name)
{
    for (TableDecl& t : db.tables)
        if (t.name == QLatin1String(name))
            return t;
    throw std::logic_error("no such table");
}

struct FaultCase {
    // Becomes the end of the test name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* label;
    std::function<void(DatabaseDecl&)> spoil;
    const char* expected; // part of the fault text
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FaultCase. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class ValidationFaultsTest : public ::testing::TestWithParam<FaultCase> {};

} // namespace

TEST(ValidationTest, SoundDeclarationHasNoFault)
{
    EXPECT_EQ(problems(soundDatabase()), QStringList());
}

TEST_P(ValidationFaultsTest, AreReported)
{
    // Built anew for each case, so no fault carries over to the next one.
    DatabaseDecl db = soundDatabase();
    GetParam().spoil(db);
    const QString all = problems(db).join(QLatin1Char('\n'));
    // Looks for a part of the joined text, since one change may bring more than one fault; on
    // failure the whole list is printed.
    EXPECT_TRUE(all.contains(QLatin1String(GetParam().expected))) << qPrintable(all);
}

// Sizes 0 and 256 lie just outside the range of 1 to 255. The repeated names CODE, date, head_line
// and HEAD differ from the first ones only in case and must still clash. Relation Y points at
// Head.Date, whose only index is not unique, so an enforced relation has no unique side to rest
// on. A caption is kept as the property NomClair, which is why two captions are reported under
// that name.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ValidationFaultsTest,
    ::testing::Values(
        FaultCase{"field_twice_other_case", [](DatabaseDecl& db) { tableOf(db, "Head").text("CODE", 8); },
                  "field CODE twice"},
        FaultCase{"text_size_zero", [](DatabaseDecl& db) { tableOf(db, "Head").text("Nom", 0); },
                  "Head.Nom: text size 0 outside 1-255"},
        FaultCase{"text_size_256", [](DatabaseDecl& db) { tableOf(db, "Head").text("Nom", 256); },
                  "text size 256"},
        FaultCase{"number_with_size",
                  [](DatabaseDecl& db) { tableOf(db, "Head").real("Qte").size = 4; },
                  "size 4 for a Double field"},
        FaultCase{"counter_on_text",
                  [](DatabaseDecl& db) { tableOf(db, "Head").text("Num", 5).counter = true; },
                  "counter on a Text field"},
        FaultCase{"zero_length_on_number",
                  [](DatabaseDecl& db) { tableOf(db, "Head").longInt("N").zeroLength(); },
                  "zero length allowed on a Long field"},
        FaultCase{"property_twice",
                  [](DatabaseDecl& db) { tableOf(db, "Head").text("Nom", 5).caption("a").caption("b"); },
                  "property NomClair twice"},
        FaultCase{"index_on_missing_field",
                  [](DatabaseDecl& db) { tableOf(db, "Head").index("Nom", "Nom"); }, "index Nom: no field Nom"},
        FaultCase{"index_twice", [](DatabaseDecl& db) { tableOf(db, "Head").index("date", "Code"); },
                  "index date twice"},
        FaultCase{"two_primary_indexes",
                  [](DatabaseDecl& db) { tableOf(db, "Head").primaryKey("Date", "Other"); },
                  "2 primary indexes"},
        FaultCase{"relation_to_missing_table",
                  [](DatabaseDecl& db) { tableOf(db, "Line").relation("X", "Nowhere", {{"Code", "Code"}}); },
                  "relation X: no table Nowhere"},
        FaultCase{"relation_on_missing_field",
                  [](DatabaseDecl& db) { tableOf(db, "Line").relations[0].fields[0].second = "CodeDevis"; },
                  "no field Line.CodeDevis"},
        FaultCase{"enforced_relation_without_unique_side",
                  [](DatabaseDecl& db) { tableOf(db, "Line").relation("Y", "Head", {{"Date", "Code"}}); },
                  "relation Y: Head has no unique index"},
        FaultCase{"relation_name_twice",
                  [](DatabaseDecl& db) { tableOf(db, "Line").relation("head_line", "Head", {{"Code", "Code"}}); },
                  "relation head_line twice"},
        FaultCase{"row_with_unknown_field",
                  [](DatabaseDecl& db) { tableOf(db, "Line").row({{"Code", "B"}, {"Numero", 2}}); },
                  "unknown field Numero"},
        FaultCase{"row_without_required_field",
                  [](DatabaseDecl& db) { tableOf(db, "Head").row({{"Date", QDate(2024, 1, 1)}}); },
                  "lacks required Code"},
        FaultCase{"table_twice", [](DatabaseDecl& db) { db.add(TableDecl(QStringLiteral("HEAD"))); },
                  "table HEAD twice"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.label); });

TEST(ValidationTest, UnenforcedRelationNeedsNoUniqueSide)
{
    DatabaseDecl db = soundDatabase();
    // The same relation Y is a fault while enforced; clearing the flag is all that makes it
    // acceptable.
    tableOf(db, "Line").relation("Y", "Head", {{"Date", "Code"}}).enforced = false;
    EXPECT_EQ(problems(db), QStringList());
}

TEST(ValidationTest, RequiredFieldWithDefaultOrCounterMayBeLeftOutOfRows)
{
    TableDecl t(QStringLiteral("T"));
    t.counter("ID").isRequired();
    // The default is two quote characters, an expression in the engine's notation, so the default
    // text itself is not blank.
    t.text("Nom", 10).isRequired().byDefault("\"\"");
    t.primaryKey("ID");
    // An empty row leaves out both required fields: ID is a counter and Nom has a default, so
    // neither counts as lacking.
    t.row({});
    EXPECT_EQ(problems(t), QStringList());
}
