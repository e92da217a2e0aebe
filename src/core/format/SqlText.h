#pragma once

#include <QString>

// A text as a literal of the SQL dialect: between double quotes, its own
// double quotes doubled, so that no value can end the literal early.
QString sqlText(const QString& texte);
