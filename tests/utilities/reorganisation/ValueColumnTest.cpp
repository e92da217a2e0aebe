/*
 * Fills a ValueColumn, reads it back by index and checks that nothing changed. The cases share one
 * helper and cover columns of a single kind with Nulls among them, as well as columns where a
 * value of another kind arrives later.
 */
#include "utilities/reorganisation/ValueColumn.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

// Each value comes back as it went in: same type, same value, Null as Null
// and a null text apart from an empty one.
void expectKept(const QVector<QVariant>& values)
{
    reorg::ValueColumn column;
    column.reserve(std::size_t(values.size()));
    for (const QVariant& v : values)
        column.append(v);
    // A wrong size leaves the helper here, before at() is called with an index the column may not
    // have.
    ASSERT_EQ(column.size(), std::size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant back = column.at(std::size_t(i));
        EXPECT_EQ(back.isValid(), values[i].isValid());
        // Checked apart from the value, since QVariant compares numbers across types: a float 1.5
        // given back as a double would still be equal.
        EXPECT_EQ(back.typeId(), values[i].typeId());
        EXPECT_EQ(back, values[i]);
        // QString's == treats a null text and an empty one as equal, so the difference needs its
        // own check.
        if (values[i].typeId() == QMetaType::QString) {
            EXPECT_EQ(back.toString().isNull(), values[i].toString().isNull());
        }
    }
}

TEST(ValueColumnTest, GivesBackEachValueOfItsKind)
{
    const QDateTime day(QDate(2001, 3, 31), QTime(0, 0));
    const struct {
        const char* name;
        QVector<QVariant> values;
    } cases[] = {
        {"texts, repeated, Null, empty and null texts",
         {QVariant(), QStringLiteral("A"), QStringLiteral("A"), QString(QLatin1String("")), QString(), QString(),
          QString(QLatin1String("")), QStringLiteral("Été"), QVariant(), QStringLiteral("A")}},
        {"numbers with Nulls before, between and after", {QVariant(), 1.5, QVariant(), 0.0, -2.25, QVariant()}},
        {"whole numbers", {7, QVariant(), 0, -1, 7}},
        {"dates", {QVariant(), day, day.addDays(1), QVariant(), QDateTime()}},
        {"only Nulls", {QVariant(), QVariant()}},
        {"nothing", {}},
        {"a kind not held apart", {QVariant(), true, false}},
        {"a text after numbers", {1.5, QVariant(), QStringLiteral("1,5"), 2.0}},
        {"a whole number after texts", {QStringLiteral("A"), QVariant(), 3, QStringLiteral("A")}},
        {"a float after numbers", {1.5, QVariant(float(1.5))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectKept(c.values);
    }
}

} // namespace
