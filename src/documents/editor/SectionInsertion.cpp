/*
 * Inserts section headings and subtotals into a document and keeps codes, numbers and figures in
 * step. Both insertions first ask whether the place is allowed, draw a new code, insert a line,
 * fill it, register it in the section table and end with a full recomputation. A section takes
 * over the lines below it that carried the old section's code, whereas a subtotal moves no line
 * itself: the recomputation hands its code to the lines above. Numbering reads the section table,
 * so a new heading must be registered before it runs.
 */
#include "documents/editor/SectionInsertion.h"

#include "core/messages/AfficheMessage.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/SectionCodes.h"
#include "documents/editor/SubtotalFigures.h"

#include <algorithm>

namespace body {

namespace {

// Inside a text or a work nothing can be cut into sections.
bool refusedAt(const LineStore& store, int ligne, const QString& quoi, const QString& titre)
{
    const LigneDocument& l = store.line(ligne);
    // A line of type kWork passes whatever its level, so a heading can go just before a work but
    // not between its head and its components.
    if (l.Type == kText || (l.NivOuv > 0 && l.Type != kWork)) {
        AfficheMessage(QStringLiteral("i#L'insertion d'%1 n'est pas autorisée :@@          - à l'intérieur d'un "
                                      "libellé@          - à l'intérieur d'un ouvrage")
                           .arg(quoi),
                       titre);
        return true;
    }
    return !CanAddSection(store);
}

// The nearest section heading above line n, 0 when none.
int sectionAbove(const LineStore& store, int n)
{
    // Sub-section headings are passed over: only a level 1 heading can be the parent.
    for (int h = n - 1; h >= 1; --h)
        if (store.line(h).Type == kSection && store.line(h).NivTr == 1)
            return h;
    return 0;
}

// An empty line inserted before `ligne` (or at the end past the last line).
int insertBefore(LineStore& store, int ligne)
{
    return store.OpereLigne(kInsertBefore, std::max(ligne, 1));
}

} // namespace

void RenumeroteTranches(LineStore& store)
{
    // A section, two sub-sections and another section give "1", "1.1", "1.2", "2". A sub-section
    // that comes before the first section has no number to build on and gets "0.1".
    int section = 0;
    int sousSection = 0;
    QString numero;
    for (std::size_t k = 1; k < store.sections().size(); ++k) {
        const SectionEntry e = store.sections()[k];
        if (e.type != kSection)
            continue;
        QString texte;
        if (e.niveau <= 1) {
            numero = QString::number(++section);
            sousSection = 0;
            texte = numero;
        } else {
            texte = (numero.isEmpty() ? QStringLiteral("0") : numero) + QLatin1Char('.') + QString::number(++sousSection);
        }
        store.at(e.ligne).CodeElem = texte;
        store.setSectionDesignation(static_cast<int>(k), texte);
    }
}

void MajTranchesEtSousTotaux(LineStore& store, const RecalculSettings& s)
{
    recalculeBloc(store, kWholeDocument, {}, s);
    RecalculeSousTotaux(store, s.decPTot);
}

int InsereTranche(LineStore& store, int ligne, int niveau, const RecalculSettings& s)
{
    niveau = niveau >= 2 ? 2 : 1;
    if (refusedAt(store, ligne, QStringLiteral("une tranche"), QStringLiteral("Insertion d'une tranche")))
        return 0;
    const QString code = NewSectionCode(store.sectionCodes());
    // Read before the insertion, which puts the new heading at this place. It stays empty when the
    // heading goes in front of another heading, and then no line changes section.
    const QString ancienne = store.line(ligne).Type == kSection ? QString() : store.line(ligne).IdTranche;
    const int t = insertBefore(store, ligne);
    LigneDocument& h = store.at(t);
    h.Type = kSection;
    h.IdTranche = code;
    h.IdSsTotal.clear();
    h.Qte = 1;
    h.NivTr = static_cast<quint8>(niveau);
    h.NivOuv = 0;
    h.Drapeaux = LineFlags{};
    h.Tva = 0;
    // A sub-section starts with its parent's VAT code, subcontractor and flags. With no section
    // above it, it keeps the cleared values.
    if (niveau == 2) {
        if (const int parent = sectionAbove(store, t)) {
            const LigneDocument& p = store.line(parent);
            h.Tva = p.Tva;
            h.FourSsTrait = p.FourSsTrait;
            h.Drapeaux.Variante = p.Drapeaux.Variante;
            h.Drapeaux.NonEdit = p.Drapeaux.NonEdit;
        }
    }
    store.addSection({t, kSection, static_cast<quint8>(niveau), QString()}, code);

    const LineFlags drapeaux = h.Drapeaux;
    // The walk ends at the next heading of the same or a higher level. A new section therefore
    // goes past sub-section headings, whose own lines keep their codes because these differ from
    // the old one; a new sub-section stops at the first heading of either level.
    for (int j = t + 1; j <= store.count(); ++j) {
        LigneDocument& l = store.at(j);
        if (l.Type == kSection && l.NivTr <= niveau)
            break;
        if (ancienne.isEmpty() || l.IdTranche != ancienne || l.Type == kSection)
            continue;
        l.IdTranche = code;
        l.NivTr = static_cast<quint8>(niveau);
        l.Drapeaux.NonEdit = drapeaux.NonEdit;
        l.Drapeaux.Variante = drapeaux.Variante;
    }
    RenumeroteTranches(store);
    MajTranchesEtSousTotaux(store, s);
    return t;
}

int InsereSousTotal(LineStore& store, int ligne, const RecalculSettings& s)
{
    if (refusedAt(store, ligne, QStringLiteral("un sous-total"), QStringLiteral("Insertion d'un sous-total")))
        return 0;
    // The code is drawn against the same set as the section codes, since both kinds of entry share
    // one table.
    const QString code = NewSectionCode(store.sectionCodes());
    const int t = insertBefore(store, ligne);
    LigneDocument& st = store.at(t);
    st.Type = kSubtotal;
    st.IdSsTotal = code;
    st.Libelle = QStringLiteral("Sous-total");
    // Quantity and prices start at zero; the recomputation below fills the amounts from the lines
    // of the group.
    st.Qte = 0;
    st.NivOuv = 0;
    st.Prix = LinePrices{};
    store.addSection({t, kSubtotal, st.NivTr, QString()}, code);
    MajTranchesEtSousTotaux(store, s);
    return t;
}

} // namespace body
