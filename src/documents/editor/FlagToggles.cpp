/*
 * Toggles page breaks, line breaks and the two block flags of document lines. A block flag is
 * written to each line from the head to the end of its block, and it can be switched off only when
 * no enclosing sub-work, work or heading still carries it. Numbering, totals and the store's
 * current line are then brought up to date as the flag requires. A line break takes another way:
 * the flag is flipped and the whole designation is cut again.
 */
#include "documents/editor/FlagToggles.h"

#include "core/messages/AfficheMessage.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/SectionInsertion.h"

#include <algorithm>

namespace body {

namespace {

bool& flagOf(LigneDocument& l, BlockFlag flag)
{
    return flag == BlockFlag::NotPrinted ? l.Drapeaux.NonEdit : l.Drapeaux.Variante;
}

bool flagOf(const LigneDocument& l, BlockFlag flag)
{
    return flag == BlockFlag::NotPrinted ? l.Drapeaux.NonEdit : l.Drapeaux.Variante;
}

// The nearest work (or sub-work) head above line n, 0 when a heading, a
// subtotal or, for a sub-work, its work comes first.
int workHeadAbove(const LineStore& store, int n, QChar type)
{
    for (int h = n - 1; h >= 1; --h) {
        const QChar t = store.line(h).Type;
        if (t == type)
            return h;
        if (t == kWork || isSectionOrSubtotal(t))
            return 0;
    }
    return 0;
}

// The nearest heading above line n shallower than `niveau`, 0 when none.
int headingAbove(const LineStore& store, int n, int niveau)
{
    for (int h = n - 1; h >= 1; --h) {
        const LigneDocument& l = store.line(h);
        if (l.Type == kSection && l.NivTr < niveau)
            return h;
    }
    return 0;
}

// The current line's copy follows the lines it stands for.
void refreshCurrent(LineStore& store, int first, int last)
{
    const qint32 id = store.current().NumBuf;
    // A current line numbered 0 matches nothing, so the loop does not run.
    for (int i = first; id != 0 && i <= last; ++i)
        if (store.line(i).NumBuf == id)
            store.OpereLigne(kRead, i);
}

} // namespace

bool BasculeSautPage(LineStore& store, int ligne)
{
    if (ligne < 1 || ligne > store.count())
        return false;
    if (isContinuation(store.line(ligne).Type)) {
        AfficheMessage(QStringLiteral("i#L'insertion d'un saut de page n'est pas@autorisé à l'intérieur d'un libellé."),
                       QStringLiteral("Insertion d'un saut de page"));
        return false;
    }
    bool& saut = store.at(ligne).Drapeaux.SautPage;
    saut = !saut;
    refreshCurrent(store, ligne, ligne);
    return true;
}

int flagHead(const LineStore& store, int ligne) { return designationHead(store, ligne); }

int flagBlockEnd(const LineStore& store, int tete)
{
    const LigneDocument& h = store.line(tete);
    if (h.Type != kSection)
        return store.blockEnd(tete);
    int fin = tete;
    while (fin < store.count()) {
        const LigneDocument& l = store.line(fin + 1);
        // Deeper headings belong to the block: from a level 1 heading, a level 2 one is passed
        // over and the next of level 1 or less ends it.
        if (l.Type == kSection && l.NivTr <= h.NivTr)
            break;
        ++fin;
    }
    return fin;
}

bool flagImposed(const LineStore& store, int ligne, BlockFlag flag)
{
    const LigneDocument& l = store.line(ligne);
    const auto has = [&](int h) { return h > 0 && flagOf(store.line(h), flag); };
    if (l.NivOuv >= 2 && l.Type != kSubWork && has(workHeadAbove(store, ligne, kSubWork)))
        return true;
    if (l.NivOuv >= 1 && l.Type != kWork) {
        int n = ligne;
        // The search for the work starts at the sub-work's head. With no sub-work found, n becomes
        // 1 and that search returns 0 at once.
        if (l.NivOuv >= 2 && l.Type != kSubWork)
            n = std::max(workHeadAbove(store, ligne, kSubWork), 1);
        if (has(workHeadAbove(store, n, kWork)))
            return true;
    }
    // Climbs from heading to heading, each step looking for a lower level than the last. A plain
    // line starts at 3, so under a level 2 heading inside a level 1 heading both are checked,
    // while sibling headings are skipped.
    for (int h = headingAbove(store, ligne, l.Type == kSection ? l.NivTr : 3); h > 0;
         h = headingAbove(store, h, store.line(h).NivTr))
        if (has(h))
            return true;
    return false;
}

bool BasculeDrapeau(LineStore& store, int ligne, BlockFlag flag, bool numerotation, const RecalculSettings& s)
{
    if (ligne < 1 || ligne > store.count())
        return false;
    const int tete = flagHead(store, ligne);
    const LigneDocument& h = store.line(tete);
    if (flag == BlockFlag::NotIncluded && h.Type == kSubtotal)
        return false;
    // Decided once from the head and then written to the whole block, so lines whose flags
    // differed end up equal instead of each being flipped.
    const bool on = !flagOf(h, flag);
    // Only switching off can be refused; a block inside a flagged one may still be switched on.
    if (!on && flagImposed(store, tete, flag))
        return false;
    const int fin = flagBlockEnd(store, tete);
    for (int i = tete; i <= fin; ++i) {
        LigneDocument& l = store.at(i);
        flagOf(l, flag) = on;
        if (flag == BlockFlag::NotPrinted && on && numerotation)
            l.Numerotation.clear();
        if (flag == BlockFlag::NotIncluded && on && s.facture)
            l.Avt = 0;
    }
    if (flag == BlockFlag::NotPrinted && numerotation)
        RenumeroteLignes(store, tete, numberLevel(store.line(tete)));
    if (flag == BlockFlag::NotIncluded)
        MajTranchesEtSousTotaux(store, s);
    // Covers the whole document, because renumbering and new totals can reach lines outside the
    // block.
    refreshCurrent(store, 1, store.count());
    return true;
}

int BasculeSautLigne(BodyDocument& doc, int ligne)
{
    LineStore& store = doc.store();
    if (ligne < 1 || ligne > store.count())
        return 0;
    bool& saut = store.at(ligne).Drapeaux.SautLigne;
    saut = !saut;
    const int tete = designationHead(store, ligne);
    // The flipped flag shows up in the text as CR LF or a blank, and the new cut follows from it:
    // "A" and "B" with the break removed read "A B" and may fit on one line. The head is returned
    // because the clicked line may no longer exist.
    ReformeDesignation(doc, tete, designationText(store, tete));
    return tete;
}

} // namespace body
