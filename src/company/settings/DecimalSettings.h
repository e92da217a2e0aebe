#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Decimals of the open company: quantities (Q), unit prices (P) and totals
// (T or X), with their display formats.
struct DecimalSettings {
    int quantityDecimals = 2;
    int unitPriceDecimals = 2;
    int total = 2;
    QString quantityFormat = QStringLiteral("#,0.00;;#");
    QString unitPriceFormat = QStringLiteral("#,0.00;;#");
    QString formatTotal = QStringLiteral("#,0.00;;#");
};

const DecimalSettings& decimalSettings();
// Sets the counts (quantities capped at 4) and their formats, and hands them
// to the edit fields and the document engine.
void setDecimalSettings(int quantityDecimals, int unitPriceDecimals, int total);

// "#,0;;#" for 0 decimals, else "#,0." and the decimals, then ";;#".
QString decimalDisplayFormat(int decimales);

qint16 NombreDecimales(const QVariant& lettre);

// The first ".Q", else ".P", else ".T" becomes "." and the decimals of its
// kind (or the given decimals).
QString TraduitDecimalesFormat(const QString& format, std::optional<int> decimales = std::nullopt);
