#pragma once

#include "grid/model/ColumnMemo.h"

#include <QString>
#include <QVariant>

#include <memory>

class FormatEdition;

namespace grid {

class Colonne;

// The display format of a column: its `FormatAff`, else one derived from
// its entry type (numbers with the decimals of the entry format, short
// dates, choice lists); empty for none.
QString displayFormat(const Colonne& c);

// The text a cell shows: an amount column's value converted by the rate
// (`cours` 0 or 1 converts nothing; `inverse` divides), then formatted.
QString cellText(const Colonne& c, const QVariant& valeur, double cours, bool inverse);

// cellText with each column's display format read once, and again only when
// the column's formats change (a host may change them for a line or a cell).
class CellFormats {
public:
    CellFormats();
    ~CellFormats();
    CellFormats(const CellFormats&) = delete;
    CellFormats& operator=(const CellFormats&) = delete;

    QString text(const Colonne& c, const QVariant& valeur, double cours, bool inverse);

private:
    ColumnMemo<std::unique_ptr<FormatEdition>> editions_;
};

} // namespace grid
