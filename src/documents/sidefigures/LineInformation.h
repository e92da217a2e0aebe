#pragma once

#include "documents/editor/CellValues.h"
#include "documents/editor/SectionRecap.h"

#include <QChar>
#include <QString>

namespace body {

// The fields of the line information window, by index 0 to 25.
inline constexpr int kInfoFields = 26;
inline constexpr int kInfoVat = 16;
inline constexpr int kInfoAccount = 19;
inline constexpr int kInfoSupplier = 20;
inline constexpr int kInfoQuantity = 24;

// The body column a field shows; the sale price and its other currency
// follow the currency the document keeps its amounts in.
int infoCell(int index, bool dossierEuro);
QString infoCaption(int index);
// The entry format of a field ("P", "Q", "T" stand for the company's
// decimals of unit prices, quantities and totals); the VAT field takes the
// document's own.
QString infoEntryFormat(int index, const QString& formatTva);

// The frame a field sits in: 0 articles and free lines, 1 sections and
// works, 2 the common figures, 3 progress, 4 quantity and amount.
int infoFrame(int index);

// Sections and works show their three overhead rates.
bool infoShowsBlock(QChar type);

// The kind of the supplier field: "O" a subcontractor of a section or
// work, "F" the supplier of a supply or free line, nothing otherwise.
QChar supplierKind(QChar type);
QString supplierCaption(QChar kind);

// "[designation]", cut at 30 characters with "...]"; nothing when empty.
QString infoTitleSuffix(const QString& designation);

// (sale price − cost price) ÷ sale price × 100; 0 without a sale price.
double infoMargin(double pv, double pr);

// The currency label of a field: the document's for the main amounts, the
// other for "Soit", the computation's for the price of origin; empty for
// fields without one.
QString infoCurrency(int index, bool dossierEuro, bool calculEuroOrigine);

// The field whose Enter closes the window.
int lastInfoField(bool wholeDocument, bool avancement);

// The cells of a recap row standing for the lines outside any section.
CellValues recapCells(const RecapEntry& e, const CellContext& contexte);

} // namespace body
