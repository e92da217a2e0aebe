#pragma once

#include <QString>
#include <QVariant>

// The value of an entry by its field's kind: 1 its number, 2 its text as a
// date (a QDate; two-digit years are windowed, four-digit ones kept),
// otherwise its text.
QVariant LitDateSaisie(int typeChamp, const QString& texte, double valeur);
