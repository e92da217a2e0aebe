/*
 * Decides which lines bear a number and rewrites those numbers after a change. Each number is
 * derived from a line above, so the walk goes downwards and later lines build on the numbers just
 * written.
 */
#include "documents/editor/LineNumbering.h"

#include "documents/editor/LineStore.h"
#include "documents/editor/PriceCascade.h"
#include "documents/engine/NumerotationSuivante.h"

#include <algorithm>

namespace body {

bool takesNumber(const LigneDocument& l)
{
    if (l.Drapeaux.NonEdit)
        return false;
    if (l.Type == kSection || l.Type == kWork)
        return true;
    const bool article = l.Type == u'F' || l.Type == u'M' || l.Type == u'A' || l.Type == u' ';
    return article && l.NivOuv == 0 && lineHasFigures(l);
}

int numberLevel(const LigneDocument& l) { return l.Type == kSection ? l.NivTr : l.NivTr + 1; }

int RenumeroteLignes(LineStore& store, int from, int niveau)
{
    int derniere = from - 1;
    for (int j = std::max(from, 1); j <= store.count(); ++j) {
        const LigneDocument& l = store.line(j);
        if (!takesNumber(l))
            continue;
        const int level = numberLevel(l);
        // With no numbered line before, the count starts from "0".
        QString base = QStringLiteral("0");
        int baseLevel = level;
        // Deeper lines are skipped: a level 1 heading after level 2 articles continues from the
        // previous level 1 heading. If the line found is shallower, the number opens a new level
        // beneath it.
        for (int h = j - 1; h >= 1; --h) {
            const LigneDocument& t = store.line(h);
            if (takesNumber(t) && numberLevel(t) <= level) {
                base = t.Numerotation;
                baseLevel = numberLevel(t);
                break;
            }
        }
        const QString numero = NumerotationSuivante(base, baseLevel < level);
        if (numero == l.Numerotation.trimmed()) {
            // A correct number deeper than `niveau` proves nothing for the shallower lines below,
            // so the walk goes on.
            if (level <= niveau)
                return derniere;
            continue;
        }
        store.at(j).Numerotation = numero;
        derniere = j;
        niveau = std::min(niveau, level);
    }
    return derniere;
}

} // namespace body
