#include "documents/editor/ClipCopier.h"

#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineDeletion.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/StoredLines.h"
#include "documents/engine/PressePapierLignes.h"

#include <algorithm>

namespace body {

namespace {

void take(LineClipboard& presse, LigneDocument l)
{
    setSelectionne(l, false);
    l.NumBuf = static_cast<qint32>(presse.lignes.size()) + 1;
    presse.lignes.push_back(std::move(l));
}

// A continuation line without its head stands alone as a free line.
LigneDocument freeLine(const LigneDocument& suite)
{
    LigneDocument l = suite;
    l.Type = u' ';
    l.NivOuv = 0;
    l.Drapeaux.SautLigne = false;
    return l;
}

// The last line a selected line brings: its hidden block when the display
// mode hides the contents of works.
int broughtUpTo(const LineStore& store, int n)
{
    const int mode = store.displayMode();
    if (mode != 3 && mode != 4)
        return n;
    const QChar type = store.line(n).Type;
    if (type == kSection)
        return sectionEnd(store, n);
    if (type == kWork || type == kSubWork)
        return store.blockEnd(n);
    return n;
}

} // namespace

int ClipCopier(const BodyDocument& doc, int premiere, int derniere)
{
    const LineStore& store = doc.store();
    LineClipboard& presse = PressePapierLignes();
    presse.clear();
    presse.euro = doc.dossierEuro();
    premiere = std::max(premiere, 1);
    derniere = std::min(derniere, store.count());
    int n = premiere;
    // Continuation lines at the start of the selection have no head in it.
    for (; n <= derniere && isContinuation(store.line(n).Type); ++n)
        take(presse, freeLine(store.line(n)));
    while (n <= derniere) {
        const int fin = std::max(broughtUpTo(store, n), n);
        for (int i = n; i <= fin; ++i)
            if (!isContinuation(store.line(i).Type))
                take(presse, joinedLine(store, i, store.count()));
        n = fin + 1;
        // The last head's continuation lines are in its designation.
        while (n <= store.count() && isContinuation(store.line(n).Type))
            ++n;
    }
    return static_cast<int>(presse.lignes.size());
}

} // namespace body
