/*
 * Fills Article with a few rows, places a table recordset on one of its indexes with Seek, and
 * checks which row it lands on. An index has to be current before Seek is called, and its order
 * then governs both where the seek lands and where MoveNext and MovePrevious lead. The first test
 * runs a table of cases through one recordset, the second walks on from the row found, and the
 * third has the opening call choose the index and do the seek.
 */
#include "Fixture.h"

using namespace dao;

namespace {

struct SeekCase {
    const char* index;
    const char* comparison;
    // May hold fewer values than the index has fields, or none at all; an invalid QVariant stands
    // for Null.
    QVariantList keys;
    const char* expected;   // code found, nullptr for NoMatch
};

} // namespace

// FamCode order: (null, Z) (ELEC, EA) (ELEC, EC) (ÉLEC, EB) (PLOMB, PA) (PLOMB, PD)
// PrixDesc order: (50, PD) (40, EC) (30, EB) (20, EA) (20, PA) (10, Z)
using SeekTest = DaoTest;

TEST_F(SeekTest, SeekOnFullAndPartialKeysInBothDirections)
{
    // Rows go in out of index order (EC before EB, Z last), so a right answer cannot come from
    // insertion order. EA and PA share the price 20, which leaves the code to separate them in
    // PrixDesc.
    addArticles({{"EA", "", "ELEC", 20}, {"EC", "", "ELEC", 40}, {"EB", "", "ÉLEC", 30},
                 {"PA", "", "PLOMB", 20}, {"PD", "", "PLOMB", 50}, {"Z", "", nullptr, 10}});
    // Lower case on purpose: it has to match the ELEC rows.
    const QString elec = QStringLiteral("elec");
    // A partial key sits just before its own rows: (elec) falls between (null, Z) and (ELEC, EA),
    // so ">" gives EA and "<=" steps back to Z, while "=" compares only the fields given.
    const SeekCase cases[] = {
        {"PrimaryKey", "=", {QStringLiteral("pa")}, "PA"},
        {"PrimaryKey", "=", {QStringLiteral("PX")}, nullptr},
        {"PrimaryKey", ">=", {QStringLiteral("EB")}, "EB"},
        {"PrimaryKey", ">", {QStringLiteral("EB")}, "EC"},
        {"PrimaryKey", "<=", {QStringLiteral("EBB")}, "EB"},
        {"PrimaryKey", "<", {QStringLiteral("EB")}, "EA"},
        {"PrimaryKey", "<", {QStringLiteral("EA")}, nullptr},
        {"PrimaryKey", ">", {QStringLiteral("Z")}, nullptr},
        {"PrimaryKey", ">", {}, "EA"},
        // Partial keys: the missing code compares lowest.
        {"FamCode", "=", {elec}, "EA"},
        {"FamCode", ">=", {elec}, "EA"},
        {"FamCode", ">", {elec}, "EA"},
        {"FamCode", "<=", {elec}, "Z"},
        {"FamCode", "<", {QStringLiteral("PLOMB")}, "EB"},
        {"FamCode", "<=", {QStringLiteral("PLOMB")}, "EB"},
        {"FamCode", ">=", {QStringLiteral("F")}, "PA"},
        {"FamCode", ">=", {QStringLiteral("ZZZ")}, nullptr},
        // Accents break ties only: "élec" sorts after "ELEC" and is its own key.
        {"FamCode", "=", {QStringLiteral("ÉLEC")}, "EB"},
        {"FamCode", "=", {QStringLiteral("élec")}, "EB"},
        {"FamCode", ">=", {QStringLiteral("élec")}, "EB"},
        // Full composite keys.
        {"FamCode", "=", {elec, QStringLiteral("ec")}, "EC"},
        {"FamCode", ">", {elec, QStringLiteral("EA")}, "EC"},
        {"FamCode", "<", {elec, QStringLiteral("EC")}, "EA"},
        {"FamCode", "<=", {QStringLiteral("PLOMB"), QStringLiteral("PB")}, "PA"},
        {"FamCode", "<=", {QStringLiteral("PLOMB"), QStringLiteral("C")}, "EB"},
        {"FamCode", ">=", {QVariant(), QStringLiteral("A")}, "Z"},
        {"FamCode", "=", {QVariant()}, "Z"},
        // Descending first field.
        {"PrixDesc", "=", {20}, "EA"},
        {"PrixDesc", ">=", {45}, "EC"},      // after 50 in index order comes 40
        {"PrixDesc", ">", {40}, "EC"},       // a prefix: its own rows are above it
        {"PrixDesc", ">", {40, QStringLiteral("EC")}, "EB"},
        {"PrixDesc", "<=", {35}, "EC"},      // the last row at or before 35 in index order
        {"PrixDesc", "<", {50}, nullptr},
        {"PrixDesc", ">", {20, QStringLiteral("EA")}, "PA"},
    };
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    for (const auto& c : cases) {
        rs->SetIndex(QString::fromLatin1(c.index));
        rs->Seek(QString::fromLatin1(c.comparison), c.keys);
        const QString label = QStringLiteral("%1 %2 %3").arg(c.index, c.comparison).arg(c.keys.size());
        if (c.expected) {
            // Stops the whole test, as there is no current row to read after a miss.
            ASSERT_FALSE(rs->NoMatch()) << label.toStdString();
            EXPECT_EQ(rs->Fields("Code").Value().toString(), QString::fromLatin1(c.expected)) << label.toStdString();
        } else {
            // A miss ends at Eof whatever the direction, even for "<" with nothing before the
            // first row.
            EXPECT_TRUE(rs->NoMatch()) << label.toStdString();
            EXPECT_TRUE(rs->Eof()) << label.toStdString();
        }
    }
}

TEST_F(SeekTest, SeekThenWalkStaysInIndexOrder)
{
    // No row without a family here, so the backward walk below ends on EA.
    addArticles({{"EA", "", "ELEC", 20}, {"EC", "", "ELEC", 40}, {"EB", "", "ÉLEC", 30},
                 {"PA", "", "PLOMB", 20}, {"PD", "", "PLOMB", 50}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("FamCode"));
    // The bare family sorts below its own rows, so ">" lands on PA, not past PD.
    rs->Seek(QStringLiteral(">"), {QStringLiteral("plomb")});
    QStringList codes;
    // Eof is tested first because no field can be read there; PD being the last row, that is how
    // this walk ends.
    while (!rs->Eof() && rs->Fields("Famille").Value().toString().compare(QStringLiteral("plomb"), Qt::CaseInsensitive) == 0) {
        codes << rs->Fields("Code").Value().toString();
        rs->MoveNext();
    }
    EXPECT_EQ(codes, (QStringList{"PA", "PD"}));
    // Seeks straight from Eof. EZ does not exist, and the last row at or before (ELEC, EZ) is EC,
    // since ÉLEC sorts after ELEC.
    rs->Seek(QStringLiteral("<="), {QStringLiteral("ELEC"), QStringLiteral("EZ")});
    codes.clear();
    for (; !rs->Bof(); rs->MovePrevious())
        codes << rs->Fields("Code").Value().toString();
    EXPECT_EQ(codes, (QStringList{"EC", "EA"}));
    EXPECT_DAO_ERROR(rs->Seek(QStringLiteral("=="), {QStringLiteral("X")}), dao::err::InvalidArgument);
    // Three values for an index of two fields.
    EXPECT_DAO_ERROR(rs->Seek(QStringLiteral("="), {1, 2, 3}), dao::err::InvalidArgument);
    // The index chosen on rs does not carry over to another recordset on the same table.
    auto noIndex = db->OpenRecordset(QStringLiteral("Article"));
    EXPECT_DAO_ERROR(noIndex->Seek(QStringLiteral("="), {QStringLiteral("EA")}), dao::err::NoCurrentIndex);
}

TEST_F(SeekTest, TableOpenedOnAnIndexIsInItsOrder)
{
    addArticles({{"EA", "", "ELEC", 20}, {"PD", "", "PLOMB", 50}, {"Z", "", nullptr, 10}});
    // Opens on the first row of the index, so the loop below needs no MoveFirst.
    auto rs = db->OpenTable(QStringLiteral("Article"), QStringLiteral("PrixDesc"));
    EXPECT_EQ(rs->Index(), QStringLiteral("PrixDesc"));
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields("Code").Value().toString();
    EXPECT_EQ(codes, (QStringList{"PD", "EA", "Z"}));
    rs->Seek(QStringLiteral("="), {20});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("EA"));
    // Opened at a seek: the same place as a Seek after the opening.
    auto found = db->OpenTable(QStringLiteral("Article"), QStringLiteral("PrixDesc"), QStringLiteral("<="), {30});
    // No row costs 30: in the order 50, 20, 10 it falls after 50, hence PD.
    ASSERT_FALSE(found->NoMatch());
    EXPECT_EQ(found->Fields("Code").Value().toString(), QStringLiteral("PD"));
    // A key not found does not make the opening fail; the recordset comes back at Eof.
    auto missed = db->OpenTable(QStringLiteral("Article"), QStringLiteral("PrimaryKey"), QStringLiteral("="), {QStringLiteral("X")});
    EXPECT_TRUE(missed->NoMatch());
    EXPECT_TRUE(missed->Eof());
    // The missed key does not restrict the rows: MoveFirst still reaches the first one in
    // PrimaryKey order.
    missed->MoveFirst();
    EXPECT_EQ(missed->Fields("Code").Value().toString(), QStringLiteral("EA"));
    EXPECT_DAO_ERROR(db->OpenTable(QStringLiteral("Article"), QStringLiteral("Nulle")), dao::err::IndexNotFound);
    EXPECT_DAO_ERROR(db->OpenTable(QStringLiteral("Absente"), QStringLiteral("PrimaryKey")), dao::err::TableNotFound);
}
