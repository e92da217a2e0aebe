#pragma once

#include <QString>
#include <QVariant>

// The company's VAT codes as one text, built at each opening from `Tva`:
// "&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %;#F". The program reads rates from it
// (and offers it as the choice list of VAT fields), never from the table.

// Builds the list from the open company's `Tva`, adding the row 0 / 0 to an
// empty table. A table that cannot be read leaves the list at "&0 - Aucun;#F".
void ListeCodesTva();

// The list built last ("&0 - Aucun;#F" before any).
QString ListeTva();
void setListeTva(const QString& liste);

// The rate of a code, rounded to 2 decimals; 0 for code 0 and for a code
// the list lacks.
double TauxTva(const QVariant& code);
double TauxTva(const QVariant& code, const QString& liste);

// Section "TVA", key "Code par défaut" of the company ini. A missing key is
// written "0"; a code whose rate is 0 reads 0.
qint16 TauxTvaDefaut();
void EcritTvaDefaut(const QVariant& code);
