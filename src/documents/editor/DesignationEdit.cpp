/*
 * Reads a designation spread over a head line and its continuation lines as one text, and writes
 * an edited text back over them. Both directions find the head first, then walk the pieces below
 * it. Writing cuts the text to the column width, reuses the lines there are, and inserts or
 * deletes the difference. Sections are the exception: their text is read and written whole on the
 * head line.
 */
#include "documents/editor/DesignationEdit.h"

#include "documents/editor/BodyDocument.h"
#include "documents/editor/DecoupeTexte.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"

namespace body {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString trimRight(const QString& s)
{
    int n = static_cast<int>(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The last continuation line of the head at `h`.
int lastPiece(const LineStore& store, int h)
{
    const QChar suite = continuationOf(store.line(h).Type);
    int fin = h;
    // Unless the expected type is itself a continuation type, nothing is gathered and the head is
    // its own last line.
    while (fin < store.count() && store.line(fin + 1).Type == suite && isContinuation(suite))
        ++fin;
    return fin;
}

} // namespace

int designationHead(const LineStore& store, int n)
{
    while (n > 1 && isContinuation(store.line(n).Type))
        --n;
    return n;
}

QString designationText(const LineStore& store, int n)
{
    const int h = designationHead(store, n);
    if (store.line(h).Type == kSection)
        return trimRight(store.line(h).Libelle);
    QString texte;
    const int fin = lastPiece(store, h);
    for (int i = h; i <= fin; ++i) {
        const LigneDocument& l = store.line(i);
        texte += trimRight(l.Libelle);
        // Soft cuts are joined by a blank, so "Wall" and "paint" give "Wall paint"; the last piece
        // gets a separator only for a hard break.
        if (i < fin || l.Drapeaux.SautLigne)
            texte += l.Drapeaux.SautLigne ? kCrLf : QStringLiteral(" ");
    }
    return texte;
}

namespace {

// The head at `h` and its continuation lines take the pieces of `texte` cut
// to the designation's width, reusing the lines there are.
void putPieces(BodyDocument& doc, int h, const QString& texte)
{
    LineStore& store = doc.store();
    QString reste = texte;
    // Trailing breaks are dropped from the text; whether one follows the designation is read from
    // the flag of its last line, before any line changes.
    while (reste.endsWith(kCrLf))
        reste.chop(2);
    const std::vector<DisplayPiece> pieces = cutDesignation(reste, doc.measure(), doc.designationWidth());
    int fin = lastPiece(store, h);
    // The stored break after the whole designation stays on its last piece.
    const bool sautFinal = store.line(fin).Drapeaux.SautLigne;
    // Held by value, so the fields given to new pieces do not depend on the store while lines are
    // inserted.
    const LigneDocument tete = store.line(h);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int at = h + static_cast<int>(i);
        if (at > fin) {
            store.OpereLigne(kInsertAfter, at - 1);
            LigneDocument& l = store.at(at);
            l.Type = continuationOf(tete.Type);
            l.IdTranche = tete.IdTranche;
            l.IdSsTotal = tete.IdSsTotal;
            l.NivTr = tete.NivTr;
            l.NivOuv = tete.NivOuv;
            l.Drapeaux.NonEdit = tete.Drapeaux.NonEdit;
            l.Drapeaux.Variante = tete.Drapeaux.Variante;
            fin = at;
        }
        LigneDocument& l = store.at(at);
        l.Libelle = pieces[i].texte;
        l.Drapeaux.SautLigne = pieces[i].sautLigne || (i + 1 == pieces.size() && sautFinal);
    }
    const int dernier = h + static_cast<int>(pieces.size()) - 1;
    // Goes from the bottom up so that the numbers still to delete stay valid: with old pieces on 5
    // to 7 and one new piece, 7 goes first, then 6.
    for (int i = fin; i > dernier; --i)
        store.OpereLigne(kDelete, i);
}

} // namespace

void ReformeDesignation(BodyDocument& doc, int n, const QString& texte)
{
    LineStore& store = doc.store();
    const int h = designationHead(store, n);
    doc.setModified(true);
    if (store.line(h).Type == kSection) {
        store.at(h).Libelle = trimRight(texte);
        return;
    }
    const qint32 tete = store.line(h).NumBuf;
    putPieces(doc, h, texte);
    if (store.current().NumBuf == tete)
        store.OpereLigne(kRead, h);
}

void RecoupeDesignations(BodyDocument& doc)
{
    LineStore& store = doc.store();
    // From the end, so that the lines still to do keep their numbers.
    for (int h = store.count(); h >= 1; --h) {
        if (!isCutAtLoad(store.line(h).Type))
            continue;
        // Calls putPieces directly, since ReformeDesignation would mark the document modified.
        putPieces(doc, h, designationText(store, h));
    }
}

} // namespace body
