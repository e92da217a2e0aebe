/*
 * Inserts the clipboard's records before a line of the body and fits them to that place.
 * ClipColler works out the nesting level there, has refused check every record before anything is
 * written, then lets Paste insert them one by one. Each record goes after the last piece of the
 * one before it, so the running range in colles_ steers the insertion. Rates, totals and numbers
 * are brought up to date only once all records are in, in that order.
 */
#include "documents/editor/ClipColler.h"

#include "company/vat/ComptesTva.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "documents/editor/BlockHeads.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/engine/PressePapierLignes.h"

#include <algorithm>
#include <vector>

namespace body {

namespace {

bool isWorkLine(QChar type) { return type == kWork || type == kSubWork; }

// The level of the place a record stands in: a work's head sits one above
// its contents.
int placeLevel(const LigneDocument& l) { return isWorkLine(l.Type) ? l.NivOuv - 1 : l.NivOuv; }

bool refused(const std::vector<LigneDocument>& lignes, const LigneDocument& cible, int niveau)
{
    // Inserting here would cut a designation off from its head.
    if (isContinuation(cible.Type))
        return true;
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        const LigneDocument& l = lignes[k];
        if (niveau > 0 && isSectionOrSubtotal(l.Type))
            return true;
        // Level 2 is the deepest level, so no work fits inside a sub-work.
        if (niveau == 2 && isWorkLine(l.Type))
            return true;
        // Inside a work, a pasted work becomes a sub-work; if it held sub-works of its own, they
        // would need a third level.
        if (niveau == 1 && l.Type == kWork)
            for (std::size_t j = k + 1; j < lignes.size() && isComponent(lignes[j].Type, lignes[j].NivOuv); ++j)
                if (lignes[j].Type == kSubWork)
                    return true;
    }
    return false;
}

// The record's cost in the document's currency; its cost price, profit
// rate and coefficient follow from it and from its unchanged sale price.
void convert(LigneDocument& l, bool versEuro, const RecalculSettings& s)
{
    LinePrices& p = l.Prix;
    const double taux = s.tauxEuro > 0 ? s.tauxEuro : 1;
    p.Deb = Arrondit(versEuro ? p.Deb / taux : p.Deb * taux, s.decPU);
    // With a cost of 10, Fg at 20 and a sale price of 15: Pr is 12, Ben is 25 and coef is 1.2 *
    // 1.25 = 1.5. A zero Pr gives a Ben of 0 instead of a division by zero.
    p.Pr = Arrondit(p.Deb * (1 + p.Fg / 100), s.decPU);
    const double pv = s.dossierEuro ? p.PvEuro : p.Pv;
    p.Ben = p.Pr == 0 ? 0 : Arrondit((pv / p.Pr - 1) * 100, 4);
    p.coef = Arrondit((1 + p.Fg / 100) * (1 + p.Ben / 100), 6);
}

int slotOf(QChar type) { return type == u'M' ? 1 : type == u'A' ? 2 : 0; }

// The list holds one digit per kind of element, so "120" gives code 2 to a type M line. A missing
// position, a character outside 0 to 5 or an unchanged code leaves both code and account alone;
// work heads lose both.
void takeVatCode(LigneDocument& l, const QString& liste)
{
    if (isWorkLine(l.Type)) {
        l.Tva = 0;
        l.Compte.clear();
        return;
    }
    if (l.Type != u'F' && l.Type != u'M' && l.Type != u'A')
        return;
    const int slot = slotOf(l.Type);
    const QChar c = slot < liste.size() ? liste.at(slot) : QChar();
    if (c < u'0' || c > u'5' || c.digitValue() == l.Tva)
        return;
    l.Tva = static_cast<quint8>(c.digitValue());
    QString compte;
    LitComptesTva(nullptr, l.CodeElem, l.Tva, compte, false);
    l.Compte = compte;
}

// The work whose contents line n is part of: a sub-work's head belongs to
// its work, any other content to the head of its own level.
int workOf(const LineStore& store, int n)
{
    const LigneDocument& l = store.line(n);
    if (l.Type == kWork || l.NivOuv == 0)
        return 0;
    const int niveau = l.Type == kSubWork ? 1 : l.NivOuv;
    // Climbs to the nearest head of the wanted level. From first-level contents it passes over
    // whole sub-works, while a section or a shallower line closes the block and ends the search
    // with 0.
    for (int h = n - 1; h >= 1; --h) {
        const LigneDocument& t = store.line(h);
        if (isWorkLine(t.Type) && t.NivOuv == niveau)
            return h;
        if (t.Type == kSection || t.NivOuv < niveau)
            return 0;
    }
    return 0;
}

// The flags of the place: a work's within a work, else its section's.
void takePlaceFlags(LineStore& store, int n, const LineFlags& section)
{
    LigneDocument& l = store.at(n);
    const int o = workOf(store, n);
    const LineFlags& lieu = o != 0 ? store.line(o).Drapeaux : section;
    // Flags are only added: a record already marked keeps its mark in an unmarked place.
    l.Drapeaux.NonEdit = l.Drapeaux.NonEdit || lieu.NonEdit;
    l.Drapeaux.Variante = l.Drapeaux.Variante || lieu.Variante;
}

// Serves a single paste: the members carry the range written so far and the open nesting level
// from one record to the next, so records must be handled in clipboard order.
class Paste {
public:
    Paste(BodyDocument& doc, int ligne, int niveau, int decalage)
        : doc_(doc), store_(doc.store()), s_(recalculSettings(doc)), ligne_(ligne), permis_(niveau), plancher_(niveau),
          decalage_(decalage)
    {
    }

    PastedLines run(const LineClipboard& presse)
    {
        for (const LigneDocument& l : presse.lignes) {
            // Works on a copy, so the clipboard stays intact for another paste.
            LigneDocument r = l;
            if (presse.euro != doc_.dossierEuro() && !isSectionOrSubtotal(r.Type))
                convert(r, doc_.dossierEuro(), s_);
            const int place = isSectionOrSubtotal(r.Type) ? heading(r) : ordinary(r);
            // A heading that could not be inserted is skipped, and the next record takes the place
            // it would have had.
            if (place == 0)
                continue;
            if (colles_.premiere == 0)
                colles_.premiere = place;
            // Reforming the designation can leave continuation lines under the head, and the next
            // record must not land between them.
            colles_.derniere = lastPiece(place);
        }
        return colles_;
    }

private:
    // Where the next record goes: before the current line first, then
    // after the previous record.
    int next() const { return colles_.premiere == 0 ? ligne_ : colles_.derniere + 1; }

    // The insertion builds a fresh heading for this place, and only the text and chosen fields are
    // carried over from the record. A subtotal takes just its text and its NonEdit flag.
    int heading(const LigneDocument& r)
    {
        const int t = r.Type == kSection ? InsereTranche(store_, next(), r.NivTr, s_) : InsereSousTotal(store_, next(), s_);
        if (t == 0)
            return 0;
        LigneDocument& h = store_.at(t);
        h.Libelle = r.Libelle;
        h.Drapeaux.NonEdit = h.Drapeaux.NonEdit || r.Drapeaux.NonEdit;
        if (r.Type == kSection) {
            h.Drapeaux.Variante = r.Drapeaux.Variante;
            h.Drapeaux.SautPage = r.Drapeaux.SautPage;
            h.Tva = r.Tva;
            h.FourSsTrait = r.FourSsTrait;
            h.Info = r.Info;
        }
        // A heading closes any open work, so contents that follow cannot attach to a work above
        // it.
        permis_ = 0;
        return t;
    }

    int ordinary(const LigneDocument& r)
    {
        const int place = colles_.premiere == 0 ? store_.OpereLigne(kInsertBefore, ligne_)
                                                : store_.OpereLigne(kInsertAfter, colles_.derniere);
        // Has to be a copy: the assignment below overwrites this same line, and the place's buffer
        // number, section, subtotal and level are put back from it.
        const LigneDocument lieu = store_.line(place);
        LigneDocument& l = store_.at(place);
        l = r;
        l.NumBuf = lieu.NumBuf;
        l.IdTranche = lieu.IdTranche;
        l.IdSsTotal = lieu.IdSsTotal;
        l.NivTr = lieu.NivTr;
        // Numbered afresh once every record is in.
        l.Numerotation.clear();
        nest(l, placeLevel(r) + decalage_);
        // On an invoice, a line with no original figures and no progress is taken as wholly
        // invoiced: its own quantity and price become the originals, at 100.
        if (!doc_.devis() && l.QteOrig == 0 && l.PvOrig == 0 && l.Avt == 0) {
            l.QteOrig = l.Qte;
            l.Avt = 100;
            l.PvOrig = s_.dossierEuro ? l.Prix.PvEuro : l.Prix.Pv;
        }
        takeVatCode(l, doc_.opening().ListeTvaElement);
        // Must follow nest, because the search for the enclosing work starts from the line's new
        // type and level.
        takePlaceFlags(store_, place, lieu.Drapeaux);
        const QString libelle = store_.line(place).Libelle;
        ReformeDesignation(doc_, place, libelle);
        return place;
    }

    // Works inside a work become sub-works, sub-works outside works become
    // works; other lines stay between the paste level and the deepest level
    // the line above leaves open.
    void nest(LigneDocument& l, int niveau)
    {
        // The larger of the two keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        const int ouvert = std::max(permis_, plancher_);
        if (isWorkLine(l.Type)) {
            // A sub-work copied alone and pasted at level 0 has place level 1 and shift -1, giving
            // 0: it becomes a work at level 1, and its contents move from level 2 to 1.
            const bool sousOuvrage = std::clamp(niveau, plancher_, ouvert) >= 1;
            l.Type = sousOuvrage ? kSubWork : kWork;
            l.NivOuv = sousOuvrage ? 2 : 1;
            permis_ = l.NivOuv;
            return;
        }
        l.NivOuv = static_cast<quint8>(std::clamp(niveau, plancher_, ouvert));
        permis_ = l.NivOuv;
    }

    int lastPiece(int tete) const
    {
        const QChar suite = continuationOf(store_.line(tete).Type);
        int fin = tete;
        // The count is tested before the line below is read, so a head on the last line ends the
        // loop.
        while (fin < store_.count() && isContinuation(suite) && store_.line(fin + 1).Type == suite)
            ++fin;
        return fin;
    }

    BodyDocument& doc_;
    LineStore& store_;
    RecalculSettings s_;
    int ligne_;
    // Deepest level the next record may take; a work raises it to 1, a sub-work to 2, and a plain
    // line sets it to its own level.
    int permis_;
    // Level of the paste position, below which no record may fall.
    int plancher_;
    int decalage_;
    PastedLines colles_;
};

// In mode "D" the contents of a work take its rates.
void spreadWorkRates(BodyDocument& doc, int n)
{
    if (!recalculSettings(doc).modeDebourse)
        return;
    const int o = enclosingWork(doc.store(), n, kWork);
    if (o == 0)
        return;
    const LinePrices& p = doc.store().line(o).Prix;
    // Only the three Fg rates and Ben are passed on, read from the work's head.
    Propagation taux;
    taux.Fg = {p.FgF, p.FgMO, p.FgMat};
    taux.Ben = p.Ben;
    RecalculeBloc(doc, o, nullptr, taux, false);
}

} // namespace

PastedLines ClipColler(BodyDocument& doc, int ligne)
{
    const LineClipboard& presse = PressePapierLignes();
    LineStore& store = doc.store();
    if (presse.empty() || ligne < 1 || ligne > store.count())
        return {};
    const LigneDocument& cible = store.line(ligne);
    // Before a head the place is outside that work: level 0 before a work, 1 before a sub-work.
    // Elsewhere it is the target line's own level.
    const int niveau = cible.Type == kWork ? 0 : cible.Type == kSubWork ? 1 : cible.NivOuv;
    if (refused(presse.lignes, cible, niveau)) {
        AfficheMessage(QStringLiteral("!#Intégration impossible !"), QStringLiteral("Coller"));
        return {};
    }
    // Finds the shallowest level copied, so that it lands on the level of the place while deeper
    // records keep their distance. Records at levels 1 and 2 pasted at level 0 shift by -1 to 0
    // and 1, before nest limits them. Headings do not count.
    int base = 2;
    for (const LigneDocument& l : presse.lignes)
        if (!isSectionOrSubtotal(l.Type))
            base = std::min(base, placeLevel(l));
    const PastedLines colles = Paste(doc, ligne, niveau, niveau - std::min(base, 2)).run(presse);
    if (!colles)
        return colles;
    // Needed only inside a work, and done before the totals so that they pick up prices changed by
    // the rates.
    if (niveau > 0)
        spreadWorkRates(doc, colles.premiere);
    MajTranchesEtSousTotaux(store, recalculSettings(doc));
    // Starts at the first pasted line, since the lines above it have not moved.
    if (doc.settings().numerotation)
        RenumeroteLignes(store, colles.premiere, 1);
    doc.setModified(true);
    return colles;
}

} // namespace body
