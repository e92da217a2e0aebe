/*
 * Holds one replaceable factory through which callers obtain a family search without knowing its
 * form; until one is set, creation gives null and ChoisitFamille an empty text.
 */
#include "library/listfilters/RechercheFamille.h"

namespace {

RechercheFamilleFactory& factory()
{
    static RechercheFamilleFactory f;
    return f;
}

} // namespace

void setRechercheFamilleFactory(RechercheFamilleFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<RechercheFamille> creeRechercheFamille()
{
    return factory() ? factory()() : nullptr;
}

QString ChoisitFamille(QWidget* appelant, const QString& typeFamille, bool ajouteWhere)
{
    auto recherche = creeRechercheFamille();
    return recherche ? recherche->Go(appelant, typeFamille, ajouteWhere) : QString();
}
