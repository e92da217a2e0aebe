/*
 * Walks the lines forward and returns the number of the first that fits, or 0, which no line has
 * since they count from 1. Passing a result back as `apres` finds the next one.
 */
#include "documents/editor/BodySearch.h"

#include "documents/editor/LineStore.h"

namespace body {

bool lineHolds(const LineStore& store, int n, int colonne, const QString& texte)
{
    const LigneDocument& l = store.line(n);
    const QString& champ = colonne == kSearchReference ? l.CodeElem : l.Libelle;
    return champ.trimmed().toLower().contains(texte.toLower());
}

int findLine(const LineStore& store, int apres, int jusqua, int colonne, const QString& texte)
{
    // Caps the walk so that a `jusqua` past the end reads no missing line.
    const int fin = std::min(jusqua, store.count());
    for (int n = std::max(apres, 0) + 1; n <= fin; ++n)
        if (lineHolds(store, n, colonne, texte))
            return n;
    return 0;
}

int nextDesignation(const LineStore& store, int apres, int jusqua)
{
    const int fin = std::min(jusqua, store.count());
    for (int n = std::max(apres, 0) + 1; n <= fin; ++n)
        if (!store.line(n).Libelle.trimmed().isEmpty())
            return n;
    return 0;
}

} // namespace body
