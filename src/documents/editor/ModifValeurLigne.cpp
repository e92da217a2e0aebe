#include "documents/editor/ModifValeurLigne.h"

#include "company/services/AccountingLink.h"
#include "company/settings/FormatsDecimales.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"
#include "company/vat/ListeTva.h"
#include "core/format/Nombres.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BlockHeads.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/LineColumns.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace body {

namespace {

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

bool isTextColumn(int colonne) { return colonne <= 4 || colonne == 20 || colonne == 21 || colonne == 22; }

} // namespace

LineChangeHooks& lineChangeHooks()
{
    static LineChangeHooks hooks;
    return hooks;
}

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
    s.compteVente = [](const QString& element, quint8 code) {
        if (element.isEmpty())
            return LitComptesTvaType(code, QStringLiteral("F"), false);
        QString compte;
        LitComptesTva(nullptr, element, code, compte, false);
        return compte;
    };
    if (ligne >= 1 && c.ModeCalcPVOuv == QLatin1String("D")) {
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

bool ModifValeurLigne(BodyDocument& doc, int NumLig, int NumCol, const QVariant& ValExterne, bool FromAffMetre)
{
    LineStore& store = doc.store();
    const bool horsTranche = NumLig == kOutOfSectionLine;
    if (doc.readOnly() || (!horsTranche && (NumLig < 1 || NumLig > store.count())))
        return false;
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
        if (NumCol == 20 && isAggregate(ligne.Type))
            spread = SpreadRequest{NumCol, 0};
    } else {
        const double valeur = ValExterne.isValid() ? ConvertitNombre(ValExterne)
                                                   : ConvertitNombre(ValeursCellules(ligne, doc.cellContext())[std::size_t(NumCol)]);
        const CascadeResult r = cascadeCell(ligne, NumCol, valeur, cascadeSettings(doc, NumLig));
        if (!r.accepted)
            return false;
        spread = r.spread;
    }
    cible = std::move(ligne);
    doc.setModified(true);
    if (horsTranche)
        return true;
    lineChanged(doc, NumLig, NumCol, spread, FromAffMetre);
    return true;
}

void lineChanged(BodyDocument& doc, int NumLig, int NumCol, const std::optional<SpreadRequest>& spread, bool FromAffMetre)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    LineStore& store = doc.store();
    if (doc.settings().numerotation)
        doc.redraw().markLines(NumLig, RenumeroteLignes(store, NumLig, numberLevel(store.line(NumLig))));
    if (NumCol == 14 && !FromAffMetre && !store.line(NumLig).FormuleMetre.isEmpty() && lineChangeHooks().forceQuantite)
        lineChangeHooks().forceQuantite(doc, NumLig);
    if (NumCol != 2 && NumCol != 4 && NumCol != 21 && NumCol != 22) {
        if (lineChangeHooks().recomputeBlocks)
            lineChangeHooks().recomputeBlocks(doc, NumLig, spread);
        else
            recomputeAfterChange(doc, NumLig, spread);
    }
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
    if (ScTab) {
        LigneDocument& l = store.at(NumLig);
        const qint32 id = l.NumBuf;
        l = *ScTab;
        l.NumBuf = id;
    }
    if (!FlagModif && !ScTab)
        return false;
    doc.setModified(true);
    lineChanged(doc, NumLig, 0, std::nullopt, true);
    return true;
}

void recomputeEnclosingBlocks(BodyDocument& doc, int ligne)
{
    // The outermost block holds the others: one pass sums them all.
    const std::vector<int> blocs = enclosingBlocks(doc.store(), ligne);
    if (!blocs.empty())
        RecalculeBloc(doc, blocs.back());
}

void recomputeAfterChange(BodyDocument& doc, int ligne, const std::optional<SpreadRequest>& spread)
{
    DeferredRedraw::Bracket bracket(doc.redraw());
    const LigneDocument& l = doc.store().line(ligne);
    if (isAggregate(l.Type))
        RecalculeBloc(doc, ligne, nullptr, spread ? propagationFor(*spread, l) : Propagation());
    else
        doc.redraw().markLines(ligne, ligne);
    recomputeEnclosingBlocks(doc, ligne);
}

void recomputeAllBlocks(BodyDocument& doc) { RecalculeBloc(doc, kWholeDocument); }

} // namespace body
