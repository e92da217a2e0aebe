/*
 * Keeps the links in file order under their work, with a separate set of known components, so a
 * component can be tested without scanning the works.
 */
#include "catalogues/pricelibs/LiensBiblio.h"

namespace pricelibs {

void LiensBiblio::vide()
{
    parOuvrage_.clear();
    composants_.clear();
    taille_ = 0;
}

void LiensBiblio::ajoute(const QString& ouvrage, const Lien& lien)
{
    parOuvrage_[ouvrage].append(lien);
    composants_.insert(lien.composant, true);
    ++taille_;
}

void LiensBiblio::ajouteComposant(const QString& composant)
{
    composants_.insert(composant, true);
}

const QVector<Lien>& LiensBiblio::de(const QString& ouvrage) const
{
    // One shared empty list, so the returned reference stays valid after the call.
    static const QVector<Lien> none;
    const auto it = parOuvrage_.constFind(ouvrage);
    return it == parOuvrage_.constEnd() ? none : it.value();
}

} // namespace pricelibs
