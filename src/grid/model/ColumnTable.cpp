#include "grid/model/ColumnTable.h"


namespace grid {

void describeColumn(Colonne& c, const ColumnRow& row)
{
    c.setIdentifiant(QString::fromLatin1(row.id));
    c.setNumero(row.numero);
    c.setTitreLong(QString::fromUtf8(row.longTitle));
    c.setTitreCourt(QString::fromUtf8(row.shortTitle));
    c.setLargeur(row.width);
    c.setChamp(QString(QChar(u'a' + row.numero - 1)));
    c.setStyle(row.style);
    c.setLocalisation(place::Grille);
}

} // namespace grid
