/*
 * Checks how records become lines of text, with neither a window nor a database. exportLine writes
 * one record in the chosen kind, fixedWidth gives the characters a field takes, and
 * exportedColumns picks the columns from the view of a list. The helper column() takes its width
 * from fixedWidth, so the fixed-width lines expected here depend on both functions.
 */
#include "QtPrinters.h"
#include "lists/exporting/ExportWriters.h"
#include "platform/dao/Types.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// The field given is the position of the value in the record, not the place of the column in the
// line.
ExportColumn column(int field, int type, int size = 0, const QString& format = {})
{
    ExportColumn c;
    c.field = field;
    c.type = type;
    c.size = size;
    c.format = format;
    c.width = fixedWidth(type, size, format);
    return c;
}

TEST(LinesExportLineTest, WritesEachTextKind)
{
    // Sizes 3 and 4 rule the fixed-width cases: "ABCDEF" is cut to "ABC", and "DE" is filled up to
    // "DE  ".
    const QList<ExportColumn> texts = {column(0, dao::dbText, 3), column(1, dao::dbText, 4)};
    struct Case {
        const char* what;
        int kind;
        QVector<QVariant> values;
        QString line;
    } cases[] = {
        {"delimited", ExportDelimited, {"A", "B"}, "\"A\";\"B\"\r\n"},
        {"quotes doubled", ExportDelimited, {"12\" x", "a;b"}, "\"12\"\" x\";\"a;b\"\r\n"},
        {"fixed, a full value keeps its last character", ExportFixedWidth, {"ABC", "DE"}, "ABCDE  \r\n"},
        {"fixed, longer values cut", ExportFixedWidth, {"ABCDEF", "GHIJKL"}, "ABCGHIJ\r\n"},
        {"clipboard", ExportClipboard, {"A", QVariant()}, "A\t\r\n"},
        {"line breaks become blanks", ExportDelimited, {"un\r\ndeux", "trois\nquatre"}, "\"un deux\";\"trois quatre\"\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportLine(c.kind, c.values, texts), c.line) << c.what;
}

TEST(LinesExportLineTest, NullsAndWidthsFollowTheFieldType)
{
    const QList<ExportColumn> columns = {column(2, dao::dbDate, 0, "dd/mm/yyyy"), column(0, dao::dbLong),
                                         column(1, dao::dbDouble)};
    EXPECT_EQ(columns[0].width, 10) << "a four-digit year is not cut";
    // A null number is written as 0 and padded to its width: 1 + 10 blanks for the Long, 1 + 15
    // for the Double.
    EXPECT_EQ(exportLine(ExportFixedWidth, {QVariant(), QVariant(), QDate(2024, 3, 5)}, columns),
              "05/03/2024" + QString("0") + QString(10, ' ') + "0" + QString(15, ' ') + "\r\n");
    // Fields are read by position in the record set, whatever the order shown.
    EXPECT_EQ(exportLine(ExportDelimited, {7, 2.5, QVariant()}, columns), "\"\";\"7\";\"2,5\"\r\n");

    // A text without a size takes 100 characters, one of size 25 keeps 25.
    struct Width {
        int type, size, width;
    } widths[] = {{dao::dbByte, 0, 3},     {dao::dbInteger, 0, 6}, {dao::dbLong, 0, 11}, {dao::dbCurrency, 0, 16},
                  {dao::dbMemo, 0, 200},   {dao::dbText, 0, 100},  {dao::dbText, 25, 25}, {dao::dbBoolean, 0, 10}};
    for (const Width& w : widths)
        EXPECT_EQ(fixedWidth(w.type, w.size, {}), w.width) << w.type;
}

TEST(LinesExportColumnsTest, HiddenColumnsAreLeftOut)
{
    QList<ListColumn> view(3);
    for (int i = 0; i < 3; ++i) {
        view[i].name = QStringLiteral("F%1").arg(i);
        view[i].width = i == 1 ? 0 : 50;
    }
    const QList<ExportColumn> columns = exportedColumns(view);
    ASSERT_EQ(columns.size(), 2);
    // The middle column has width 0 and is dropped, but the third keeps field 2, so exportLine
    // still reads the right value.
    EXPECT_EQ(columns[0].field, 0);
    EXPECT_EQ(columns[1].field, 2);
}

} // namespace
