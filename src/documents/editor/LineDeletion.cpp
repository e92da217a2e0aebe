/*
 * Removes lines from a body and brings what depended on them up to date. A single deletion works
 * out the block, removes it from the store, hands orphaned lines to their new section, renumbers
 * the sections, sums the surrounding section or work again and lastly renumbers the lines. A
 * selection is confirmed once, then taken apart by repeating that single deletion at its first
 * line. Line numbers shift with each removal, so the deleted head is kept as a copy and the
 * selected lines are recognised by NumBuf.
 */
#include "documents/editor/LineDeletion.h"

#include "core/messages/AfficheMessage.h"
#include "documents/editor/BlockHeads.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/editor/SubtotalFigures.h"

#include <QSet>

#include <algorithm>

namespace body {

namespace {

// The outermost section heading above line n, 0 when the line is out of
// section.
int outermostSectionAbove(const LineStore& store, int n)
{
    // A heading replaces the one found only when its level is strictly smaller, so a sibling of
    // equal level is passed over. Going up through levels 3, 2, 2, 1 keeps the 3, the first 2 met,
    // then the 1, where the walk stops.
    int trouve = 0;
    int niveau = 256;
    for (int h = std::min(n, store.count() + 1) - 1; h >= 1 && niveau > 1; --h) {
        const LigneDocument& t = store.line(h);
        if (t.Type == kSection && t.NivTr < niveau) {
            trouve = h;
            niveau = t.NivTr;
        }
    }
    return trouve;
}


// A flag the lines had from their old heading is lost, one the new heading
// has is taken; a line's own flag stays.
bool followHeading(bool ligne, bool ancienne, bool nouvelle)
{
    if (nouvelle)
        return true;
    return ancienne ? false : ligne;
}

// The lines of a heading deleted alone belong to the section they now stand
// in: the nearest heading above them, or none.
void joinEnclosingSection(LineStore& store, int debut, const LigneDocument& ancienne)
{
    // With no heading above, the out-of-section record stands in, and the lines take its code,
    // level and flags.
    const LigneDocument* entete = &store.outOfSection();
    for (int h = debut - 1; h >= 1; --h)
        if (store.line(h).Type == kSection) {
            entete = &store.line(h);
            break;
        }
    // The heading is already gone, so `debut` is the line that followed it. The walk ends where
    // the old section ended; a deeper heading met on the way becomes the one that later lines
    // still bearing the old code join.
    for (int j = debut; j <= store.count(); ++j) {
        LigneDocument& l = store.at(j);
        if (l.Type == kSection) {
            if (l.NivTr <= ancienne.NivTr)
                break;
            entete = &store.line(j);
            continue;
        }
        if (l.IdTranche != ancienne.IdTranche)
            continue;
        l.IdTranche = entete->IdTranche;
        l.NivTr = entete->NivTr;
        l.Drapeaux.NonEdit = followHeading(l.Drapeaux.NonEdit, ancienne.Drapeaux.NonEdit, entete->Drapeaux.NonEdit);
        l.Drapeaux.Variante = followHeading(l.Drapeaux.Variante, ancienne.Drapeaux.Variante, entete->Drapeaux.Variante);
    }
}

// The section (or, out of section, the work) that lost lines is summed
// again, then the subtotal groups.
void recomputeAround(LineStore& store, int n, int ouvrage, const RecalculSettings& s)
{
    if (const int section = outermostSectionAbove(store, n))
        recalculeBloc(store, section, {}, s);
    else if (ouvrage)
        recalculeBloc(store, ouvrage, {}, s);
    RecalculeSousTotaux(store, s.decPTot);
}

// Any answer but Oui or Non comes back as Ask, which deleteLineWithBlock takes as a cancellation.
HeadingContent askContent()
{
    switch (AfficheMessage(QStringLiteral("?#Supprimer également le contenu de la tranche ?"),
                           QStringLiteral("Suppression"), QStringLiteral("&Oui;&Non;-+&Annuler"))) {
    case 1:
        return HeadingContent::Delete;
    case 2:
        return HeadingContent::Keep;
    default:
        return HeadingContent::Ask;
    }
}

} // namespace

DeletionSettings deletionSettings(const BodyDocument& doc)
{
    return {recalculSettings(doc), doc.settings().numerotation};
}

int sectionEnd(const LineStore& store, int tete)
{
    const int niveau = store.line(tete).NivTr;
    int fin = tete;
    while (fin < store.count()) {
        const LigneDocument& l = store.line(fin + 1);
        if (l.Type == kSection && l.NivTr <= niveau)
            break;
        ++fin;
    }
    return fin;
}

int deleteLineWithBlock(LineStore& store, int ligne, const DeletionSettings& s, HeadingContent contenu)
{
    if (ligne < 1 || ligne > store.count())
        return 0;
    // A copy, since the level, code and flags of the head are still needed once its line has been
    // erased.
    const LigneDocument tete = store.line(ligne);
    // A continuation line goes alone; the rest of its designation stays.
    int fin = isContinuation(tete.Type) ? ligne : store.blockEnd(ligne);
    if (tete.Type == kSection) {
        if (contenu == HeadingContent::Ask)
            contenu = askContent();
        if (contenu == HeadingContent::Ask)
            return 0;
        fin = contenu == HeadingContent::Delete ? sectionEnd(store, ligne) : ligne;
    }
    // Looked up before the deletion, while the component is still there to start from. The work
    // stands above `ligne`, so its number remains valid afterwards.
    const int ouvrage = isComponent(tete.Type, tete.NivOuv) ? enclosingWork(store, ligne, kWork) : 0;
    store.deleteLines(ligne, fin);
    if (tete.Type == kSection) {
        // This must come before the sections are renumbered, because the orphaned lines are found
        // by the deleted heading's old code.
        if (contenu == HeadingContent::Keep)
            joinEnclosingSection(store, ligne, tete);
        RenumeroteTranches(store);
    }
    recomputeAround(store, ligne, ouvrage, s.calcul);
    if (s.numerotation)
        RenumeroteLignes(store, ligne, numberLevel(tete));
    return std::min(ligne, store.count());
}

int deleteSelectedLines(LineStore& store, int premiere, int derniere, const DeletionSettings& s)
{
    if (premiere > derniere)
        std::swap(premiere, derniere);
    premiere = std::max(premiere, 1);
    derniere = std::min(derniere, store.count());
    if (premiere > derniere)
        return 0;
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de la sélection ?"), QStringLiteral("Suppression"),
                       QStringLiteral("&Oui;-+&Non"))
        != 1)
        return 0;
    QSet<qint32> choisies;
    for (int i = premiere; i <= derniere; ++i)
        choisies.insert(store.line(i).NumBuf);
    // Each block goes from the selection's start, so what remains of it
    // always starts there.
    while (premiere <= store.count() && choisies.contains(store.line(premiere).NumBuf)) {
        choisies.remove(store.line(premiere).NumBuf);
        deleteLineWithBlock(store, premiere, s, HeadingContent::Delete);
    }
    return std::min(premiere, store.count());
}

} // namespace body
