/*
 * Checks how a work table private to one workstation is made from a template table of the company
 * database. CreeTableTemporaire builds the name with the rule of nomTableTemporaire, creates the
 * table when it is missing and empties it when it exists. The workstation number comes from the
 * current task context, so the tests put a ScopedTaskContext in place before calling it. One
 * overload is given the database; the other works on the one set by setCompanyDatabase.
 */
#include "core/tables/WorkstationTables.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <gtest/gtest.h>

namespace {

// A company database holding the template "SysAnaRenta": a required text
// key, an amount with a default, a memo, and a unique primary index.
class WorkstationTablesTest : public ::testing::Test {
protected:
    // The template's fields differ in type, size, required flag, zero-length flag and default, so
    // that a property left out of the copy shows up in the test that compares them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto db = dao::CreateDatabase(path);
            dao::TableDef td = db->CreateTableDef(QStringLiteral("SysAnaRenta"));
            dao::Field code = td.CreateField(QStringLiteral("CodeSuivi"), dao::dbText, 8);
            code.SetRequired(true);
            td.Fields().Append(code);
            dao::Field tranche = td.CreateField(QStringLiteral("CodeTranche"), dao::dbText, 2);
            tranche.SetAllowZeroLength(true);
            td.Fields().Append(tranche);
            dao::Field montant = td.CreateField(QStringLiteral("Montant"), dao::dbDouble);
            montant.SetDefaultValue(QStringLiteral("0"));
            td.Fields().Append(montant);
            td.Fields().Append(td.CreateField(QStringLiteral("Note"), dao::dbMemo));
            dao::Index ix = td.CreateIndex(QStringLiteral("Code"));
            ix.SetPrimary(true);
            ix.SetUnique(true);
            // The order of the two fields matters: the copy is checked to have CodeTranche as its
            // second key field.
            ix.Fields().Append(ix.CreateField(QStringLiteral("CodeSuivi")));
            ix.Fields().Append(ix.CreateField(QStringLiteral("CodeTranche")));
            td.Indexes().Append(ix);
            db->TableDefs().Append(td);
            db->Close();
        }
        base = OuvreBase({path});
        // The number is text, which keeps its leading zero in the table name.
        station.workstationNumber = QStringLiteral("03");
    }
    void TearDown() override
    {
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }
    // Fills just the two key fields, with the tranche fixed at "01". Two calls with the same code
    // therefore make the same key.
    static void addRow(dao::Database& db, const QString& table, const QString& code)
    {
        auto rs = db.OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        rs->Fields("CodeSuivi").SetValue(code);
        rs->Fields("CodeTranche").SetValue(QStringLiteral("01"));
        rs->Update();
    }
    // Count(*) gives one row even for an empty table, so the first field can be read without
    // testing for the end.
    static int rows(dao::Database& db, const QString& table)
    {
        return db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + table + QLatin1Char(']'), dao::dbOpenSnapshot)
            ->Fields(0)
            .Value()
            .toInt();
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> base;
    TaskFileContext station;
};

TEST_F(WorkstationTablesTest, NamesDropALeadingSysInAnyCaseAndAddTheWorkstationNumber)
{
    // The rule takes three letters off, puts "Tmp_" in front and the number behind: "SYSCumulTVA"
    // with "12" becomes "Tmp_CumulTVA12". It looks at letters and not at words, so "Systeme" also
    // loses its start and becomes "teme".
    const struct {
        const char* source;
        const char* station;
        const char* expected;
    } cases[] = {{"SysAnaRenta", "03", "Tmp_AnaRenta03"},
                 {"Export", "03", "Tmp_Export03"},
                 {"SYSCumulTVA", "12", "Tmp_CumulTVA12"},
                 {"Systeme", "01", "Tmp_teme01"}};
    for (const auto& c : cases)
        EXPECT_EQ(nomTableTemporaire(QString::fromLatin1(c.source), QString::fromLatin1(c.station)),
                  QString::fromLatin1(c.expected))
            << c.source;
}

TEST_F(WorkstationTablesTest, AMissingWorkTableIsMadeWithTheTemplatesFieldsAndIndexes)
{
    ScopedTaskContext use(station);
    QString name;
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), name));
    EXPECT_EQ(name, QStringLiteral("Tmp_AnaRenta03"));

    // The table list is read again, so the comparison is made with what the database holds.
    base->TableDefs().Refresh();
    const dao::TableDef made = base->TableDefs()[name];
    const dao::Fields fields = made.Fields();
    ASSERT_EQ(fields.Count(), 4);
    EXPECT_EQ(fields["CodeSuivi"].Type(), dao::dbText);
    EXPECT_EQ(fields["CodeSuivi"].Size(), 8);
    EXPECT_TRUE(fields["CodeSuivi"].Required());
    EXPECT_TRUE(fields["CodeTranche"].AllowZeroLength());
    EXPECT_EQ(fields["Montant"].Type(), dao::dbDouble);
    EXPECT_EQ(fields["Montant"].DefaultValue(), QStringLiteral("0"));
    EXPECT_EQ(fields["Note"].Type(), dao::dbMemo);
    const dao::Index index = made.Indexes()[QStringLiteral("Code")];
    EXPECT_TRUE(index.Primary());
    EXPECT_TRUE(index.Unique());
    // Asserted rather than expected, because the next line reads the second entry.
    ASSERT_EQ(index.Fields().Count(), 2);
    EXPECT_EQ(index.Fields()[1].Name(), QStringLiteral("CodeTranche"));

    // The unique index is really there: a second row with the same key fails.
    addRow(*base, name, QStringLiteral("S1"));
    EXPECT_THROW(addRow(*base, name, QStringLiteral("S1")), runtime::RuntimeError);
    // The row went into the work table and the template stayed empty.
    EXPECT_EQ(rows(*base, QStringLiteral("SysAnaRenta")), 0);
}

TEST_F(WorkstationTablesTest, ATemplateWithoutSysKeepsItsWholeName)
{
    ScopedTaskContext use(station);
    {
        // This second template has another field and size, so the 40 read back at the end can only
        // come from it.
        dao::TableDef td = base->CreateTableDef(QStringLiteral("Export"));
        td.Fields().Append(td.CreateField(QStringLiteral("Colonne"), dao::dbText, 40));
        base->TableDefs().Append(td);
    }
    QString name;
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("Export"), name));
    EXPECT_EQ(name, QStringLiteral("Tmp_Export03"));
    base->TableDefs().Refresh();
    EXPECT_EQ(base->TableDefs()[name].Fields()[QStringLiteral("Colonne")].Size(), 40);
}

TEST_F(WorkstationTablesTest, ASecondCallEmptiesTheExistingWorkTable)
{
    ScopedTaskContext use(station);
    QString name;
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), name));
    addRow(*base, name, QStringLiteral("S1"));
    addRow(*base, name, QStringLiteral("S2"));
    // A fresh variable, so that the second call has to fill in the name itself even though it
    // creates nothing.
    QString again;
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), again));
    EXPECT_EQ(again, name);
    EXPECT_EQ(rows(*base, name), 0);
}

TEST_F(WorkstationTablesTest, AMissingTemplateOrNoCompanyAnswersFalseWithTheName)
{
    ScopedTaskContext use(station);
    QString name;
    // The name is worked out even when there is no template: "SysInconnue" gives "Tmp_Inconnue03".
    // A filled name is therefore no sign of success, and callers must look at the answer.
    EXPECT_FALSE(CreeTableTemporaire(*base, QStringLiteral("SysInconnue"), name));
    EXPECT_EQ(name, QStringLiteral("Tmp_Inconnue03"));
    EXPECT_FALSE(base->TableDefs().Contains(name));
    setCompanyDatabase(nullptr);
    // This overload has no database of its own to fall back on, so without a company database it
    // answers false.
    EXPECT_FALSE(CreeTableTemporaire(QStringLiteral("SysAnaRenta"), name));
}

TEST_F(WorkstationTablesTest, TwoWorkstationsOnTwoHandlesKeepTheirOwnTables)
{
    auto theirs = OuvreBase({path});
    TaskFileContext other;
    other.workstationNumber = QStringLiteral("07");
    QString mine;
    QString their;
    {
        ScopedTaskContext use(station);
        // Playing a workstation takes both settings: the context gives the number in the table
        // name, the company database gives the connection. Changing one alone would mix the two
        // workstations.
        setCompanyDatabase(base);
        ASSERT_TRUE(CreeTableTemporaire(QStringLiteral("SysAnaRenta"), mine));
        addRow(*base, mine, QStringLiteral("MINE"));
    }
    {
        ScopedTaskContext use(other);
        setCompanyDatabase(theirs);
        ASSERT_TRUE(CreeTableTemporaire(QStringLiteral("SysAnaRenta"), their));
        addRow(*theirs, their, QStringLiteral("THEIRS"));
    }
    EXPECT_EQ(their, QStringLiteral("Tmp_AnaRenta07"));
    {
        // Emptying mine again leaves theirs alone.
        ScopedTaskContext use(station);
        setCompanyDatabase(base);
        ASSERT_TRUE(CreeTableTemporaire(QStringLiteral("SysAnaRenta"), mine));
    }
    // Each count is read through the other workstation's handle, which shows that both tables are
    // in the one shared file and are kept apart by name alone. Mine was emptied by its second
    // call, theirs still has its row.
    EXPECT_EQ(rows(*theirs, mine), 0);
    EXPECT_EQ(rows(*base, their), 1);
    setCompanyDatabase(nullptr);
    // This handle belongs to the test, and the fixture's TearDown closes only `base`.
    FermeBase(theirs);
}

} // namespace

// The rows of a large analysis are let go without taking their size in
// memory: each page is read once to be emptied.
TEST_F(WorkstationTablesTest, EmptyingALargeWorkTableKeepsMemorySmall)
{
    ScopedTaskContext use(station);
    QString name;
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), name));
    // One transaction around the 8000 inserts saves a commit for each row.
    base->BeginTrans();
    const QString add = QStringLiteral("PARAMETERS pCode Text, pNote Memo; INSERT INTO [") + name
                        + QStringLiteral("] (CodeSuivi, CodeTranche, Note) VALUES (pCode, '01', pNote)");
    // 8000 notes of 1000 characters make 8 million characters, well over the 3 MiB allowed below,
    // so holding the rows in memory would fail the test. The codes run from S0 to S7999, all
    // different and within the field's 8 characters.
    const QString note(1000, QLatin1Char('n'));
    for (int i = 0; i < 8000; ++i)
        base->Execute(add, 0, {QStringLiteral("S%1").arg(i), note});
    base->CommitTrans();
    // Closing and reopening drops the pages this connection cached during the inserts, so they
    // neither count in the starting figure nor hide reads made while emptying.
    FermeBase(base);
    base = OuvreBase({path});

    sqlite3_int64 current = 0;
    sqlite3_int64 high = 0;
    // The last argument, 1, resets SQLite's high-water mark to the present use. Without it the
    // peak read later could be the one left by the inserts.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 1);
    const sqlite3_int64 start = current;
    ASSERT_TRUE(CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), name));
    // Read before the rows are counted, so that the query does not add to the peak.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 0);
    EXPECT_EQ(rows(*base, name), 0);
    // The limit is 3145728 bytes and applies to the peak during the call, not to what is still
    // held after it.
    EXPECT_LT(high - start, 3 * 1024 * 1024);
}
