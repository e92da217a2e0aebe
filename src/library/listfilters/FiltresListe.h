#pragma once

#include <QString>

#include <memory>

class RechercheFamille;

namespace lists {
class frmZUVListe;
}

// The family button (13) and the type boxes (10 "Fourniture", 11 "M.O.",
// 12 "Matériels") of the article and work lists, as their owners handle
// them in FromZUVListe.
inline constexpr int kBoutonFamille = 13;

// Button 13: the family chosen in the search (created here when none was
// given) joined to the ticked type, and the list's caption naming the
// family. Boxes 10 to 12: the type filter, keeping the family's condition.
void FiltreListeFamille(lists::frmZUVListe* liste, int index, std::unique_ptr<RechercheFamille>& recherche,
                        const QString& typeFamille);

// At most one type box ticked: the clicked one; its type, joined to the
// extra condition, filters the list. A call while one runs is ignored.
void FiltreListeType(lists::frmZUVListe* liste, int index, const QString& condition = QString());

// `Type LIKE "F"` for the ticked type box; empty when none is.
QString FiltreTypesCoches(lists::frmZUVListe* liste);

namespace lists {
// The type letter of a type box by its caption: "F", "M", "A" or "".
QString typeOfBox(const QString& caption);
} // namespace lists
