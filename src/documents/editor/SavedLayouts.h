#pragma once

#include "documents/editor/ColumnLayout.h"

#include <QString>

#include <vector>

// The column layouts a workstation keeps per document kind: "Colonnage 0"
// (the standard one) to "Colonnage 9", and "Colonnage Défaut" naming the
// one in use.
namespace body {

inline constexpr int kMaxLayouts = 10;

struct SavedLayout {
    int numero = 0;
    QString name;
};

// The layouts that exist, by number.
std::vector<SavedLayout> savedLayouts(bool devis);
// The first number without a layout; -1 when all ten exist.
int nextFreeLayout(bool devis);
int defaultLayoutNumber(bool devis);
void setDefaultLayoutNumber(bool devis, int numero);
QString layoutText(bool devis, int numero);
void writeLayoutText(bool devis, int numero, const QString& text);
// The standard layout is written when "Colonnage 0" is empty.
void writeStandardLayoutIfMissing(bool devis);
// Layout `numero` goes (never the standard one): the following ones move
// down one number and the standard layout becomes the default.
bool deleteLayout(bool devis, int numero);

// The workstation's default layout of a document kind; a missing or
// damaged one says so and falls back on the standard layout.
ColumnLayout readDefaultLayout(bool devis, bool calculEuro, int columnCount);

} // namespace body
