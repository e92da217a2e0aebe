/*
 * Applies a typed value to one line of the body and brings everything that depends on it up to
 * date. ModifValeurLigne changes a copy, through the price cascade for figures, and stores it only
 * once accepted; lineChanged then runs the numbering, survey, block, current line and information
 * steps in that order. MajBlocExterne joins the same path with a line already changed elsewhere.
 * The line as it was travels along as `avant`, so that recomputeAfterChange can move section
 * totals by a difference and fall back to a full sum when it cannot.
 */
#include "documents/editor/ModifValeurLigne.h"

#include "company/services/AccountingLink.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"
#include "company/vat/ListeTva.h"
#include "core/format/Numbers.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BlockHeads.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/SectionFigures.h"
#include "documents/editor/SubtotalFigures.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/LineColumns.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <utility>

namespace body {

namespace {

// The match is on NumBuf, the line's identity, because its position may differ between the two
// invoices. Empty when the previous invoice has no such line.
std::optional<LigneDocument> previousLine(BodyDocument& doc, qint32 numBuf)
{
    const DocumentTables t = tablesDocument(doc.opening().TypeDF);
    auto rs = doc.database().OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Code] = %2 AND [NumBuf] = %3")
                                               .arg(t.linesTable, sqlText(doc.previousInvoice()))
                                               .arg(numBuf),
                                           dao::dbOpenSnapshot);
    if (rs->Eof())
        return std::nullopt;
    LigneDocument l;
    LineColumns(*rs).read(l);
    return l;
}

// With an accounting link, an account must exist there or be created.
bool accountAccepted(const QString& compte, const LigneDocument& ligne)
{
    if (compte.isEmpty() || !VerifieLogicielCompta())
        return true;
    return ControleCompteCompta(nullptr, compte, ligne.Libelle.trimmed());
}

// The line itself outside works, else the work it is part of.
int outermostItem(const LineStore& store, int n)
{
    const LigneDocument& l = store.line(n);
    // isComponent leaves out the work's own text, so that type is tested apart; otherwise a change
    // on a text line would not lead to its work.
    if (isComponent(l.Type, l.NivOuv) || l.Type == kWorkText)
        if (const int o = enclosingWork(store, n, kWork))
            return o;
    return n;
}

// Of these columns only 4, 20, 21 and 22 are stored by ModifValeurLigne; the others pass through
// it without altering the line.
bool isTextColumn(int colonne) { return colonne <= 4 || colonne == 20 || colonne == 21 || colonne == 22; }

} // namespace

LineChangeHooks& lineChangeHooks()
{
    static LineChangeHooks hooks;
    return hooks;
}

// Collects what the cascade needs so that it never reads the document itself. `lignePrecedente`
// keeps a reference to `doc`, so the returned settings must not outlive the document.
CascadeSettings cascadeSettings(BodyDocument& doc, int ligne)
{
    const DocumentSettings& d = documentSettings();
    const CompanyParameters& c = companyParameters();
    CascadeSettings s;
    s.decQte = d.DecQte;
    s.decPU = d.DecPU;
    s.decPTot = d.DecPTot;
    s.unitPriceFormat = decimalSettings().unitPriceFormat;
    s.tauxEuro = d.TauxEuro;
    s.dossierEuro = doc.dossierEuro();
    s.calculEuro = doc.opening().FlagCalcEuro;
    s.recalculPrixVente = doc.settings().recalculPrixVente;
    s.quantiteDefaut = doc.settings().quantiteDefaut;
    s.actualisation = doc.actualisation();
    s.facture = !doc.devis();
    s.avancementComposantes = doc.settings().avancementComposantes;
    s.fgDefaut = c.FgF;
    s.benDefaut = c.Ben;
    s.listeTvaElement = doc.opening().ListeTvaElement;
    s.tauxTvaDefaut = [] { return static_cast<quint8>(TauxTvaDefaut()); };
    s.compteFourniture = [](quint8 code) { return LitComptesTvaType(code, QStringLiteral("F"), false); };
    s.compteVente = salesAccount;
    // In this mode a component takes the rates of the block that holds it: the sub-work first when
    // NivOuv is 2 or more, else the work. Without either, `ouvrage` stays unset and the line keeps
    // to its own rates or the defaults.
    if (ligne >= 1 && totalDryCostMode()) {
        const LigneDocument& l = doc.store().line(ligne);
        if (isComponent(l.Type, l.NivOuv)) {
            int o = l.NivOuv >= 2 ? enclosingWork(doc.store(), ligne, kSubWork) : 0;
            if (o == 0)
                o = enclosingWork(doc.store(), ligne, kWork);
            if (o != 0) {
                const LinePrices& p = doc.store().line(o).Prix;
                s.ouvrage = WorkRates{p.FgF, p.FgMO, p.FgMat, p.Ben};
            }
        }
    }
    if (!doc.devis() && !doc.previousInvoice().isEmpty())
        s.lignePrecedente = [&doc](qint32 numBuf) { return previousLine(doc, numBuf); };
    return s;
}

// All the edits go to `ligne`, a copy, so each refusal can simply return and leave the stored line
// as it was. An invalid ValExterne means that no new value is given, not that the cell is emptied.
bool ModifValeurLigne(BodyDocument& doc, int NumLig, int NumCol, const QVariant& ValExterne, bool FromAffMetre)
{
    LineStore& store = doc.store();
    const bool horsTranche = NumLig == kOutOfSectionLine;
    if (doc.readOnly() || (!horsTranche && (NumLig < 1 || NumLig > store.count())))
        return false;
    // This refers to an element of the store's vector, so no line may be added or removed before
    // the exchange below.
    LigneDocument& cible = horsTranche ? store.outOfSection() : store.at(NumLig);
    LigneDocument ligne = cible;
    std::optional<SpreadRequest> spread;
    if (isTextColumn(NumCol)) {
        const QString texte = ValExterne.isValid() ? ValExterne.toString() : QString();
        if (NumCol == 4 && ValExterne.isValid())
            ligne.Unite = texte;
        else if (NumCol == 20 && ValExterne.isValid())
            ligne.FourSsTrait = texte;
        else if (NumCol == 21 && ValExterne.isValid()) {
            if (!accountAccepted(texte.trimmed(), ligne))
                return false;
            ligne.Compte = texte;
        } else if (NumCol == 22 && ValExterne.isValid())
            ligne.Info = texte;
        // The text itself does not fit the numeric value of the request, which is left at 0; the
        // spreading step also receives the line, where the text now is.
        if (NumCol == 20 && isAggregate(ligne.Type))
            spread = SpreadRequest{NumCol, 0};
    } else {
        // Without a given value, the cell's present value is run through the cascade again, which
        // recomputes the figures that hang on it.
        const double valeur = ValExterne.isValid() ? ConvertitNombre(ValExterne)
                                                   : ConvertitNombre(ValeursCellules(ligne, doc.cellContext())[std::size_t(NumCol)]);
        const CascadeResult r = cascadeCell(ligne, NumCol, valeur, cascadeSettings(doc, NumLig));
        if (!r.accepted)
            return false;
        spread = r.spread;
    }
    // One step stores the new line and keeps the old one, whose amounts are needed to work out the
    // difference for the sections.
    const LigneDocument avant = std::exchange(cible, std::move(ligne));
    doc.setModified(true);
    // The out-of-section record has no number in the store, so none of the steps that work by line
    // number can follow.
    if (horsTranche)
        return true;
    lineChanged(doc, NumLig, NumCol, spread, FromAffMetre, &avant);
    return true;
}

// Also the entry point for a line changed without ModifValeurLigne, with column 0. The redraw
// bracket covers the whole sequence, including the nested one of recomputeAfterChange.
void lineChanged(BodyDocument& doc, int NumLig, int NumCol, const std::optional<SpreadRequest>& spread, bool FromAffMetre,
                 const LigneDocument* avant)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    LineStore& store = doc.store();
    if (doc.settings().numerotation)
        doc.redraw().markLines(NumLig, RenumeroteLignes(store, NumLig, numberLevel(store.line(NumLig))));
    // This comes before the blocks are recomputed: a line with a survey formula gets its quantity
    // from it there, and the old formula would overwrite the typed quantity. It is skipped when
    // the change comes with FromAffMetre.
    if (NumCol == 14 && !FromAffMetre && !store.line(NumLig).FormuleMetre.isEmpty() && lineChangeHooks().forceQuantite)
        lineChangeHooks().forceQuantite(doc, NumLig);
    // A new unit, account or information text moves no amount, so no total needs recomputing.
    // Column 0 does pass, since several values may have changed.
    if (NumCol != 2 && NumCol != 4 && NumCol != 21 && NumCol != 22) {
        if (lineChangeHooks().recomputeBlocks)
            lineChangeHooks().recomputeBlocks(doc, NumLig, spread);
        else
            recomputeAfterChange(doc, NumLig, spread, avant);
    }
    // The store's current line is a record of its own and would keep the old values. It is
    // recognised by NumBuf, as a position does not identify a line.
    if (store.current().NumBuf == store.line(NumLig).NumBuf)
        store.OpereLigne(kRead, NumLig);
    if (lineChangeHooks().majInfos)
        lineChangeHooks().majInfos(doc, NumLig);
}

bool MajBlocExterne(BodyDocument& doc, int NumLig, const std::optional<LigneDocument>& ScTab, bool FlagModif)
{
    LineStore& store = doc.store();
    if (NumLig < 1 || NumLig > store.count())
        return false;
    std::optional<LigneDocument> avant;
    if (ScTab) {
        LigneDocument& l = store.at(NumLig);
        avant = l;
        l = *ScTab;
        // The form's record may carry another number; keeping the stored one preserves the line's
        // identity for the current line and the previous invoice.
        l.NumBuf = avant->NumBuf;
    }
    if (!FlagModif && !ScTab)
        return false;
    doc.setModified(true);
    // With FlagModif alone the former values are unknown, so a null `avant` is passed and the
    // totals are summed afresh unless the line is a component.
    lineChanged(doc, NumLig, 0, std::nullopt, true, avant ? &*avant : nullptr);
    return true;
}

namespace {

// The subtotals summed again, those of section `tete` redrawn.
void refreshSubtotals(BodyDocument& doc, int tete)
{
    LineStore& store = doc.store();
    RecalculeSousTotaux(store, recalculSettings(doc).decPTot);
    const int niveau = store.line(tete).NivTr;
    for (int n = tete + 1; n <= store.count(); ++n) {
        const LigneDocument& l = store.line(n);
        // The section ends at the next heading of the same or a higher rank: from a level 2
        // heading, a level 3 one is walked through, while a level 2 or 1 one stops the loop.
        if (l.Type == kSection && l.NivTr <= niveau)
            break;
        if (l.Type == kSubtotal)
            doc.redraw().markLines(n, n);
    }
}

} // namespace

void recomputeEnclosingBlocks(BodyDocument& doc, int ligne)
{
    // The outermost block holds the others: one pass sums them all.
    const std::vector<int> blocs = enclosingBlocks(doc.store(), ligne);
    if (!blocs.empty())
        RecalculeBloc(doc, blocs.back());
    RecalculeSousTotaux(doc.store(), recalculSettings(doc).decPTot);
}

// Works from the inside out: the line or its contents first, then the work around it, then the
// sections and subtotals. If the head's amount goes from 100 to 120, the sections take 20 instead
// of adding up all their lines.
void recomputeAfterChange(BodyDocument& doc, int ligne, const std::optional<SpreadRequest>& spread,
                          const LigneDocument* avant)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    LineStore& store = doc.store();
    const int tete = outermostItem(store, ligne);
    // A component's work has not moved yet: it is its own "before".
    const std::optional<LigneDocument> teteAvant = tete != ligne ? std::optional(store.line(tete))
        : avant                                                  ? std::optional(*avant)
                                                                 : std::nullopt;
    const LigneDocument& l = store.line(ligne);
    if (isAggregate(l.Type))
        RecalculeBloc(doc, ligne, nullptr, spread ? propagationFor(*spread, l) : Propagation());
    else if (doc.survey() && !l.FormuleMetre.isEmpty())
        RecalculeBloc(doc, ligne); // its survey gives its quantity
    else
        doc.redraw().markLines(ligne, ligne);
    // A component's work is summed only now, after the component has its final quantity and price;
    // its former state was copied above, before this call changes it.
    if (tete != ligne)
        RecalculeBloc(doc, tete);
    if (teteAvant && MajTranchesParDifference(store, tete, *teteAvant, recalculSettings(doc), &doc.redraw())) {
        // A change typed on a section moved its lines: the subtotals among
        // them are not reached by the section's own difference.
        if (store.line(ligne).Type == kSection)
            refreshSubtotals(doc, ligne);
        return;
    }
    // Reached when the former values are unknown or the difference could not be applied.
    recomputeEnclosingBlocks(doc, ligne);
}

void recomputeAllBlocks(BodyDocument& doc) { RecalculeBloc(doc, kWholeDocument); }

} // namespace body
