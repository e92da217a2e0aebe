/*
 * Looks up a column in a window's table by its identifier, ignoring case, and copies the row found
 * into a Colonne.
 */
#include "grid/model/ColumnTable.h"

#include "grid/model/Colonne.h"

namespace grid {

bool isColumn(const ColumnRow& row, const QString& ident)
{
    return ident.compare(QLatin1String(row.id), Qt::CaseInsensitive) == 0;
}

const ColumnRow* findColumn(std::span<const ColumnRow> rows, const QString& ident)
{
    for (const ColumnRow& row : rows)
        if (isColumn(row, ident))
            return &row;
    return nullptr;
}

void describeColumn(Colonne& c, const ColumnRow& row)
{
    c.setIdentifiant(QString::fromLatin1(row.id));
    c.setNumero(row.numero);
    c.setTitreLong(QString::fromUtf8(row.longTitle));
    c.setTitreCourt(QString::fromUtf8(row.shortTitle));
    c.setFormat(QString::fromLatin1(row.format));
    c.setLargeur(row.width);
    // Number 1 gives "a" and 3 gives "c"; only 1 to 26 give a letter.
    c.setChamp(QString(QChar(u'a' + row.numero - 1)));
    c.setStyle(row.style);
    c.setLocalisation(place::Grille);
}

} // namespace grid
