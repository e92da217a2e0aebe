#pragma once

#include <QString>

// The numbering proposed for a line inserted after one numbered `numerotation`.
QString NumerotationSuivante(const QString& numerotation, bool sousNiveau);
