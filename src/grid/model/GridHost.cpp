/*
 * Supplies the neutral answers a grid gets from a host that overrides nothing. Notifications do
 * nothing, the lost-focus and click callbacks answer true, and the column description answers
 * false.
 */
#include "grid/model/GridHost.h"

namespace grid {

// False makes Scroll::GetNumCol drop the blank column it built, so without an override it finds
// only columns already in the grid.
bool GridHost::DescriptionColonne(const QString&, Colonne&, const QString&) { return false; }
void GridHost::CelluleGotFocus(const QString&) {}
bool GridHost::CelluleLostFocus(const QString&) { return true; }
void GridHost::LigneGotFocus(const QString&) {}
// Scroll::validerLigne returns this answer as its own; false would refuse the line.
bool GridHost::LigneLostFocus(const QString&) { return true; }
void GridHost::SetFormatLigne(const QString&, int) {}
void GridHost::SetFormatCol(const QString&, int, Colonne&) {}
void GridHost::retourentete2(const QString&) {}
void GridHost::ForcerSortie(const QString&) {}
bool GridHost::SimpleClick(const QString&, const QString&, int) { return true; }
void GridHost::DessineRessource(const QString&, GridCanvas&, const QString&, const QVariant&, int, int, int, int) {}
void GridHost::ModificationColonnage(const QString&) {}
void GridHost::EvenementDansComplement(const QString&, int, int&, int&) {}
QString GridHost::GetLibelle(const QString&, const QVariant&, QObject*) { return QString(); }
void GridHost::FromZUVListe(QObject*, const QString&, int) {}
void GridHost::ParamCharge(const QString&) {}
void GridHost::SortieScroll(const QString&) {}
void GridHost::TriScroll(const QString&, const QString&, const QString&, bool) {}
void GridHost::AvertirTriScroll(const QString&, const QString&) {}

} // namespace grid
