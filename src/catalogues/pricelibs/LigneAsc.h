#pragma once

#include <QString>
#include <QStringList>

namespace pricelibs {

// The quoted comma-separated lines of the Batiprix text files:
// "A","B","C" gives A, B and C; a line without any quote-comma-quote
// sequence gives its text after the first character alone.
QStringList DecoupeLigneAsc(const QString& ligne);
// A number of those files, with a decimal point or comma.
double NombreAsc(const QString& texte);
// Lot 3 is "03".
QString NumeroLot(int lot);
// "01020000" gives "01.02.": the trailing "00" pairs dropped, the others
// joined with dots; "" when nothing is left.
QString FamilleBatiprix(const QString& code);

} // namespace pricelibs
