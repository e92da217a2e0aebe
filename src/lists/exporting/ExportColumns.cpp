/*
 * Describes the view's columns for the export and turns their values into text. exportedColumns
 * works out the field index, width and picture once per column, and exportText then reuses the
 * picture for each value.
 */
#include "lists/exporting/ExportColumns.h"

#include "company/format/ValueFormat.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Format.h"

#include <QDate>

namespace lists {

QList<ExportColumn> exportedColumns(const QList<ListColumn>& columns)
{
    QList<ExportColumn> out;
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns.at(i);
        if (c.width <= 0)
            continue;
        ExportColumn e;
        // The index in the full list, hidden columns included: widths 10, 0, 20 give fields 0 and
        // 2.
        e.field = i;
        e.name = c.name;
        e.type = c.type;
        e.size = c.size;
        e.title = c.title;
        e.format = c.format;
        e.width = fixedWidth(c.type, c.size, c.format);
        // Formats starting with a brace or an apostrophe get no picture; exportText passes them to
        // FormateValeurEdition.
        if (!c.format.isEmpty() && !c.format.startsWith(QLatin1Char('{')) && !c.format.startsWith(QLatin1Char('\'')))
            e.picture = std::make_shared<const runtime::FormatPicture>(c.format);
        out << e;
    }
    return out;
}

int fixedWidth(int type, int size, const QString& format)
{
    // Whole numbers get room for their longest value: 255 takes 3, -32768 takes 6, -2147483648
    // takes 11.
    switch (type) {
    case dao::dbByte:
        return 3;
    case dao::dbInteger:
        return 6;
    case dao::dbLong:
        return 11;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return 16;
    case dao::dbMemo:
        return 200;
    case dao::dbText:
        return size > 0 ? size : 100;
    case dao::dbDate: {
        // Two-digit day and month, a four-digit year.
        const QString sample = FormateValeurEdition(QDate(2000, 12, 28), format);
        return sample.isEmpty() ? 10 : int(sample.size());
    }
    default:
        return 10;
    }
}

bool numericType(int type)
{
    return type >= dao::dbByte && type <= dao::dbDouble;
}

QString exportText(const QVariant& value, const ExportColumn& column)
{
    QVariant v = value;
    if (v.isNull()) {
        // A null number or Boolean is written as 0, a null date goes on to the formatter, and
        // other nulls give an empty text.
        if (column.type >= dao::dbBoolean && column.type <= dao::dbDouble)
            v = 0;
        else if (column.type != dao::dbDate)
            return QString();
    }
    QString text = column.picture ? column.picture->apply(v) : FormateValeurEdition(v, column.format);
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        // The pair is replaced first, so it leaves one space instead of two.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        // A lone line end would break the line of the file just the same.
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

} // namespace lists
