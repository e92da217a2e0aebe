/*
 * Pins down how index text is parsed and what the TableDecl builder methods fill in for sizes,
 * counters and the primary key.
 */
#include "schema/Table.h"

#include <gtest/gtest.h>

using namespace schema;

TEST(IndexFieldsTest, ReadTheEngineNotation)
{
    // Semicolons part the names, blanks are trimmed, a minus means descending and a plus
    // ascending. The text splits into five pieces, and the two empty ones at the end are dropped.
    const QList<IndexField> fields = IndexDecl::parseFields(QStringLiteral("Code; -Date;+Nom;;"));
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].name, QStringLiteral("Code"));
    EXPECT_FALSE(fields[0].descending);
    EXPECT_EQ(fields[1].name, QStringLiteral("Date"));
    EXPECT_TRUE(fields[1].descending);
    EXPECT_EQ(fields[2].name, QStringLiteral("Nom"));
    EXPECT_FALSE(fields[2].descending);
}

TEST(IndexFieldsTableDeclTest, SizesFollowTheType)
{
    TableDecl t(QStringLiteral("T"));
    EXPECT_EQ(t.text("A", 8).size, 8);
    EXPECT_EQ(t.currency("B").size, 8);
    EXPECT_EQ(t.integer("C").size, 2);
    EXPECT_EQ(t.memo("D").size, 0);
    const FieldDecl& id = t.counter("ID");
    EXPECT_TRUE(id.counter);
    EXPECT_EQ(id.type, FieldType::Long);
}

TEST(IndexFieldsTableDeclTest, PrimaryKeyIsUniqueAndRequired)
{
    TableDecl t(QStringLiteral("T"));
    t.text("Code", 8);
    const IndexDecl& pk = t.primaryKey("Code");
    EXPECT_EQ(pk.name, QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(pk.primary && pk.unique && pk.required);
    // The pointer leads to the table's own list entry, not to a copy.
    EXPECT_EQ(t.primaryIndex(), &t.indexes[0]);
}
