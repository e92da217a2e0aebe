#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The files a conversion to euros goes through, in their order, with what
// the grid of the conversion window shows of each.
namespace euroconversion {

enum class FileKind {
    SupplierPrices, // purchase prices by supplier
    Articles,
    Works,          // priced again from their components
    Customers,      // only when asked, and only those still in francs
    Columns,        // listed columns divided by the rate
};

struct ConvertedFile {
    QString label;      // the grid's first column
    QStringList tables; // counted and converted in this order
    FileKind kind = FileKind::Columns;
    QStringList fields; // the columns divided, for FileKind::Columns
    QString errorTag;   // where an error is reported
    qint64 existing = 0;
    qint64 converted = -1; // -1: nothing shown
};

// The 13 files, counts cleared.
QVector<ConvertedFile> convertedFiles();

// A comma-separated list of field names, blanks around each name ignored.
QStringList fieldList(const QString& text);

} // namespace euroconversion
