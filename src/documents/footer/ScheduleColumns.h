#pragma once

#include <QString>

namespace grid {
class Colonne;
}

// The columns of a due-date schedule grid, the same in the customer and
// the supplier footers.
namespace documents {

inline const QString kColonneDateEcheance = QStringLiteral("DateEcheance");
inline const QString kColonneMontantEcheance = QStringLiteral("MontantEcheance");
inline const QString kColonneModeEcheance = QStringLiteral("ModeDeReglement");
inline const QString kModesEcheance =
    QStringLiteral("&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;&L.C.R.;L.C.&R. papier;&Traite;#F");

// Describes the column `ident` of a schedule: its amounts take `chiffres`
// digits before the point and `decimales` after. False for another column.
bool DecritColonneEcheancier(grid::Colonne& c, const QString& ident, int chiffres, int decimales);

} // namespace documents
