#pragma once

#include "lists/engine/ListColumn.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace runtime {
class FormatPicture;
}

namespace lists {

// The destinations of a list export, numbered as the list's menu numbers them.
enum ExportKind : int {
    ExportClipboard = 0,
    ExportFixedWidth = 1,
    ExportDelimited = 2,
    ExportTable = 3,
    ExportSheet = 4,     // a sheet on its own
    ExportWorkbook = 5,  // a workbook of the spreadsheet program
};

// A column of the view that is exported, with the field it reads.
struct ExportColumn {
    int field = 0;       // position in the record set
    QString name;
    int type = 0;
    int size = 0;
    QString title;
    QString format;
    int width = 0;       // characters of the fixed-width kind
    // The format read once for the whole column; none when the format is
    // empty or one of the named forms.
    std::shared_ptr<const runtime::FormatPicture> picture;
};

// The shown columns (width above 0), in view order; column i of the view
// is field i of its record set. Their formats are read here.
QList<ExportColumn> exportedColumns(const QList<ListColumn>& columns);

// Characters of a column in a fixed-width file, by field type. A date is as
// wide as its format writes one, so a four-digit year is never cut.
int fixedWidth(int type, int size, const QString& format);

// A value as the export writes it: Null as its type's default, shown
// through the column's format, each line break a blank.
QString exportText(const QVariant& value, const ExportColumn& column);

// Field types whose values go to a workbook as numbers.
bool numericType(int type);

} // namespace lists
