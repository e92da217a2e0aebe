/*
 * Calls MoveFirst(), then reads GetID() and calls MoveNext() NbrSelect() times, keeping the
 * non-empty codes; a null list gives an empty result.
 */
#include "lists/window/MarkedCodes.h"

#include "lists/window/frmZUVListe.h"

namespace lists {

QStringList markedCodes(frmZUVListe* liste)
{
    QStringList codes;
    if (!liste)
        return codes;
    liste->MoveFirst();
    for (long long i = 0, n = liste->NbrSelect(); i < n; ++i) {
        const QVariant id = liste->GetID();
        if (!id.isNull() && !id.toString().isEmpty())
            codes << id.toString();
        liste->MoveNext();
    }
    return codes;
}

} // namespace lists
