#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Decimals of the open company: quantities (Q), unit prices (P) and totals
// (T or X), with their display formats.
struct DecimalesSociete {
    int quantite = 2;
    int prixUnitaire = 2;
    int total = 2;
    QString formatQuantite = QStringLiteral("#,0.00;;#");
    QString formatPrixUnitaire = QStringLiteral("#,0.00;;#");
    QString formatTotal = QStringLiteral("#,0.00;;#");
};

const DecimalesSociete& decimalesSociete();
// Sets the counts (quantities capped at 4) and their formats, and hands them
// to the edit fields and the document engine.
void definitDecimalesSociete(int quantite, int prixUnitaire, int total);

// "#,0;;#" for 0 decimals, else "#,0." and the decimals, then ";;#".
QString formatAffichageDecimales(int decimales);

qint16 NombreDecimales(const QVariant& lettre);

// The first ".Q", else ".P", else ".T" becomes "." and the decimals of its
// kind (or the given decimals).
QString TraduitDecimalesFormat(const QString& format, std::optional<int> decimales = std::nullopt);
