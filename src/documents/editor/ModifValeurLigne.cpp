#include "documents/editor/ModifValeurLigne.h"

#include "company/services/AccountingLink.h"
#include "company/settings/FormatsDecimales.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/BorneValeurSaisie.h"
#include "core/format/Nombres.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineTypes.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/TotaliseBloc.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace body {

namespace {

// The work or sub-work whose contents line n is part of, 0 when none.
int enclosingWork(const LineStore& store, int n, QChar type)
{
    const LigneDocument& l = store.line(n);
    for (int h = n - 1; h >= 1; --h) {
        const LigneDocument& t = store.line(h);
        if (t.Type == type)
            return l.Type != type && l.NivOuv >= t.NivOuv ? h : 0;
        if (t.Type == kSection || t.NivOuv == 0)
            return 0;
    }
    return 0;
}

// Blocks to sum again after line n changed, innermost first.
std::vector<int> enclosingBlocks(const LineStore& store, int n)
{
    std::vector<int> blocs;
    int from = n;
    const LigneDocument& l = store.line(n);
    if (isComponent(l.Type, l.NivOuv) || l.Type == kWorkText) {
        if (l.NivOuv >= 2 && l.Type != kSubWork)
            if (const int o = enclosingWork(store, n, kSubWork))
                blocs.push_back(from = o);
        if (const int o = enclosingWork(store, from, kWork))
            blocs.push_back(from = o);
    }
    int niveau = l.Type == kSection ? l.NivTr : 256;
    for (int h = from - 1; h >= 1 && niveau > 1; --h) {
        const LigneDocument& t = store.line(h);
        if (t.Type == kSection && t.NivTr < niveau) {
            blocs.push_back(h);
            niveau = t.NivTr;
        }
    }
    return blocs;
}

bool counts(const LigneDocument& l)
{
    return l.Type != kSubtotal && !l.Drapeaux.Variante && LigneValorisee(l);
}

// A block's prices become the sums of its direct contents.
void sumBlock(BodyDocument& doc, int h, const CalculationContext& contexte)
{
    const std::vector<LigneDocument>& lignes = doc.store().lines();
    const int nombre = static_cast<int>(lignes.size());
    const LigneDocument& tete = lignes[static_cast<std::size_t>(h - 1)];
    const DocumentSettings& s = contexte.settings;
    double deb = 0, pr = 0, pv = 0;
    int i = h; // 0-based index of the first content line
    while (i < nombre) {
        const LigneDocument& l = lignes[static_cast<std::size_t>(i)];
        const bool dedans = tete.Type == kSection ? !(l.Type == kSection && l.NivTr <= tete.NivTr)
                                                  : l.Type != tete.Type && l.NivOuv >= tete.NivOuv;
        if (!dedans)
            break;
        TotauxBloc t;
        const int derniere = TotaliseBloc(lignes, i, contexte, t);
        if (counts(l)) {
            const double q = l.Type == kSection ? 1 : l.Qte;
            deb += Arrondit((t.Deb[0] + t.Deb[1] + t.Deb[2]) * q, s.DecPTot);
            pr += Arrondit(t.PrU * q, s.DecPTot);
            pv += Arrondit(t.PvU * q, s.DecPTot);
        }
        i = std::max(derniere, i) + 1;
    }
    LigneDocument& b = doc.store().at(h);
    LinePrices& p = b.Prix;
    const int dec = s.DecPU;
    p.Deb = Arrondit(deb, dec);
    const bool modeDebourse = b.Type != kSection && companyParameters().ModeCalcPVOuv == QLatin1String("D");
    if (modeDebourse) {
        p.Pr = Arrondit(p.Deb * (1 + p.Fg / 100), dec);
        p.Pv = Arrondit(p.Deb * p.coef, dec);
    } else {
        p.Pr = Arrondit(pr, dec);
        p.Pv = Arrondit(pv, dec);
        p.Fg = p.Deb != 0 ? Arrondit((p.Pr - p.Deb) / p.Deb * 100, 4) : 0;
        BorneValeurSaisie(6, p.Fg);
        p.coef = p.Deb != 0 ? Arrondit(p.Pv / p.Deb, 6) : 0;
        BorneValeurSaisie(9, p.coef);
        p.Ben = p.Pr != 0 ? Arrondit((p.Pv - p.Pr) / p.Pr * 100, 4) : 0;
        BorneValeurSaisie(8, p.Ben);
    }
    const double taux = s.TauxEuro > 0 ? s.TauxEuro : 1;
    if (doc.dossierEuro()) {
        p.PvEuro = p.Pv;
        p.Pv = Arrondit(p.PvEuro * taux, dec);
    } else {
        p.PvEuro = Arrondit(p.Pv / taux, dec);
    }
    p.PvNet = Arrondit(p.Pv * doc.actualisation(), dec);
    p.PvNetEuro = Arrondit(p.PvEuro * doc.actualisation(), dec);
}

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
    LineStore& store = doc.store();
    if (doc.settings().numerotation)
        RenumeroteLignes(store, NumLig, numberLevel(store.line(NumLig)));
    if (NumCol == 14 && !FromAffMetre && !store.line(NumLig).FormuleMetre.isEmpty() && lineChangeHooks().forceQuantite)
        lineChangeHooks().forceQuantite(doc, NumLig);
    if (NumCol != 2 && NumCol != 4 && NumCol != 21 && NumCol != 22) {
        if (lineChangeHooks().recomputeBlocks)
            lineChangeHooks().recomputeBlocks(doc, NumLig, spread);
        else
            recomputeEnclosingBlocks(doc, NumLig);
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
    CalculationContext contexte;
    contexte.Taux = doc.rates();
    contexte.settings = documentSettings();
    for (int h : enclosingBlocks(doc.store(), ligne))
        sumBlock(doc, h, contexte);
}

void recomputeAllBlocks(BodyDocument& doc)
{
    CalculationContext contexte;
    contexte.Taux = doc.rates();
    contexte.settings = documentSettings();
    // From the end, so that every inner block is summed before its own.
    for (int h = doc.store().count(); h >= 1; --h) {
        const QChar type = doc.store().line(h).Type;
        if (type == kSection || type == kWork || type == kSubWork)
            sumBlock(doc, h, contexte);
    }
}

} // namespace body
