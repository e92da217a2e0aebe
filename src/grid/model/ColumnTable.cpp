#include "grid/model/ColumnTable.h"

#include "grid/model/Colonne.h"

namespace grid {

const ColumnRow* findColumn(std::span<const ColumnRow> rows, const QString& ident)
{
    for (const ColumnRow& row : rows)
        if (ident == QLatin1String(row.id))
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
    c.setChamp(QString(QChar(u'a' + row.numero - 1)));
}

} // namespace grid
