/*
 * Writes an article or a work from the library into the lines of a document, with its prices, VAT
 * code, supplier and designation. An insertion context carries what the surroundings impose:
 * level, quantity, flags, supplier and the rates of the enclosing work. InsereOuvrage fills its
 * head line, then adds its components through InsereArticle, or through itself for a sub-work,
 * handing each a context derived from its own. Components skip the recalculation of the
 * surroundings, which is left to the outermost call. RemplaceReference deletes a block, builds a
 * context with contextAt and inserts the new reference in its place.
 */
#include "documents/editor/LibraryInsertion.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/CellSearch.h"
#include "documents/editor/DecoupeTexte.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineSurvey.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/RecalculeBloc.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace body {

namespace {

std::unique_ptr<dao::Recordset> readElement(dao::Database& db, const QString& table, const QString& code)
{
    return db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Code = %2").arg(table, sqlText(code)),
                            dao::dbOpenSnapshot);
}

QVariant field(dao::Recordset& rs, const char* nom) { return rs.Fields(QLatin1String(nom)).Value(); }
double number(dao::Recordset& rs, const char* nom) { return field(rs, nom).toDouble(); }
QString text(dao::Recordset& rs, const char* nom) { return field(rs, nom).toString(); }

int slotOf(QChar type) { return type == u'M' ? 1 : type == u'A' ? 2 : 0; }

double rateOf(const WorkRates& r, int type) { return type == 1 ? r.FgMO : type == 2 ? r.FgMat : r.FgF; }

bool modeDebourse() { return totalDryCostMode(); }

double tauxEuro()
{
    const double t = documentSettings().TauxEuro;
    return t > 0 ? t : 1;
}

// A library price, kept in the company's currency, in the document's.
double toDocument(const BodyDocument& doc, double montant)
{
    // Nothing is converted when company and document use the same currency, and the amount is then
    // not rounded either. At a rate of 2, 10 from a euro company becomes 20 in a document not kept
    // in euro, and the other way 10 becomes 5.
    const bool societeEuro = documentSettings().DossierEuro;
    const int dec = documentSettings().DecPU;
    if (societeEuro && !doc.dossierEuro())
        return Arrondit(montant * tauxEuro(), dec);
    if (!societeEuro && doc.dossierEuro())
        return Arrondit(montant / tauxEuro(), dec);
    return montant;
}

// The designation goes into the head line and continuation lines after it;
// returns the last of them.
int writeDesignation(BodyDocument& doc, int ligne, const QString& libelle, const InsertionContext& c, int& visibles)
{
    LineStore& store = doc.store();
    const std::vector<DisplayPiece> pieces = cutDesignation(libelle, doc.measure(), doc.designationWidth());
    LigneDocument& tete = store.at(ligne);
    tete.Libelle = pieces.empty() ? QString() : pieces[0].texte;
    tete.Drapeaux.SautLigne = !pieces.empty() && pieces[0].sautLigne;
    const QChar suite = continuationOf(tete.Type);
    int derniere = ligne;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        derniere = store.OpereLigne(kInsertAfter, derniere);
        LigneDocument& l = store.at(derniere);
        l.Type = suite;
        l.NivOuv = store.line(ligne).NivOuv;
        l.Drapeaux.NonEdit = c.nonEdit;
        l.Drapeaux.Variante = c.variante;
        setSelectionne(l, c.selection);
        l.Libelle = pieces[i].texte;
        l.Drapeaux.SautLigne = pieces[i].sautLigne;
        if (LigneVisible(l.Type, l.NivOuv, store.displayMode()))
            ++visibles;
    }
    return derniere;
}

void setFlags(LigneDocument& l, const InsertionContext& c)
{
    l.Drapeaux.NonEdit = c.nonEdit;
    l.Drapeaux.Variante = c.variante;
    setSelectionne(l, c.selection);
}

// The document can impose a VAT code for each slot: a digit from 0 to 5 at the slot's position in
// ListeTvaElement wins, anything else leaves the element's own code. With "1 3", slot 0 gets 1,
// slot 1 keeps its own and slot 2 gets 3.
quint8 vatCode(const BodyDocument& doc, int type, quint8 propre)
{
    const QString& liste = doc.opening().ListeTvaElement;
    const QChar c = type < liste.size() ? liste.at(type) : QChar();
    return c >= u'0' && c <= u'5' ? static_cast<quint8>(c.digitValue()) : propre;
}

// The work or sub-work of level `niveau` that line n lies in, 0 when none.
int enclosingHead(const LineStore& store, int n, int niveau)
{
    const QChar type = niveau >= 2 ? kSubWork : kWork;
    for (int h = n - 1; h >= 1; --h) {
        const LigneDocument& t = store.line(h);
        if (t.Type == type && t.NivOuv == niveau)
            return h;
        if (t.Type == kSection || t.Type == kSubtotal || t.NivOuv < niveau)
            return 0;
    }
    return 0;
}

void recomputeAround(BodyDocument& doc, int ligne)
{
    if (doc.settings().numerotation)
        RenumeroteLignes(doc.store(), ligne, numberLevel(doc.store().line(ligne)));
    recomputeEnclosingBlocks(doc, ligne);
}

} // namespace

// The record and the line number are tested before the line is touched, so a false found leaves
// the body as it was; InsereOuvrage depends on this to try the same line as a sub-work next.
InsertionResult InsereArticle(BodyDocument& doc, int ligne, const QString& code, const InsertionContext& c)
{
    InsertionResult r;
    auto rs = readElement(doc.database(), QStringLiteral("ElementArt"), code);
    if (rs->Eof() || ligne < 1 || ligne > doc.store().count())
        return r;
    const DocumentSettings& d = documentSettings();
    const CompanyParameters& societe = companyParameters();
    const QString typeTexte = text(*rs, "Type");
    LigneDocument& l = doc.store().at(ligne);
    l.Type = typeTexte.isEmpty() ? QChar(u'F') : typeTexte.at(0);
    l.CodeElem = text(*rs, "Code");
    l.Unite = text(*rs, "Unite");
    l.NivOuv = c.niveau;
    l.Qte = c.quantite;
    l.FormuleMetre.clear();
    l.ResultatMetre.clear();
    setFlags(l, c);
    const int type = slotOf(l.Type);
    LinePrices& p = l.Prix;
    p = LinePrices();
    p.Deb = toDocument(doc, number(*rs, "PA"));
    const auto pu = [&](double v) { return Arrondit(v, d.DecPU); };
    // The library's own rates and price serve outside a work, and inside one unless the dry cost
    // mode is on. In that mode the price is built from the cost with the work's rates: a cost of
    // 100 with Fg 10 and Ben 20 gives 110, then 132, and a coef of 1.32.
    if (!c.ouvrage || !modeDebourse()) {
        p.Fg = number(*rs, "Fg");
        p.Ben = number(*rs, "Ben");
        p.coef = number(*rs, "coef");
        const double pv = number(*rs, "Pv");
        // The library price is in the company's currency, so that setting decides which of the two
        // fields takes it as it is. The computed price below follows the document's currency
        // instead, because Deb was converted already.
        if (d.DossierEuro) {
            p.PvEuro = pv;
            p.Pv = pu(pv * tauxEuro());
        } else {
            p.Pv = pv;
            p.PvEuro = pu(pv / tauxEuro());
        }
    } else {
        p.Fg = rateOf(*c.ouvrage, type);
        p.Ben = c.ouvrage->Ben;
        // The company's rates step in only when the work has neither a rate for this slot nor a
        // Ben; one non-zero value is enough to keep the work's pair.
        if (p.Fg == 0 && p.Ben == 0) {
            p.Fg = type == 1 ? societe.FgMO : type == 2 ? societe.FgMat : societe.FgF;
            p.Ben = societe.Ben;
        }
        const double pv = pu(pu(p.Deb * (1 + p.Fg / 100)) * (1 + p.Ben / 100));
        if (doc.dossierEuro()) {
            p.PvEuro = pv;
            p.Pv = pu(pv * tauxEuro());
        } else {
            p.Pv = pv;
            p.PvEuro = pu(pv / tauxEuro());
        }
        if (p.Deb != 0)
            p.coef = Arrondit((doc.dossierEuro() ? p.PvEuro : p.Pv) / p.Deb, 6);
    }
    (type == 1 ? p.FgMO : type == 2 ? p.FgMat : p.FgF) = p.Fg;
    p.Pr = pu(p.Deb * (1 + p.Fg / 100));
    p.PvNet = pu(p.Pv * doc.actualisation());
    p.PvNetEuro = pu(p.PvEuro * doc.actualisation());
    l.Temps = type == 1 ? 1 : type == 2 ? (d.TempsMat ? 1 : 0) : 0;
    l.FourSsTrait = c.fournisseur;
    if (type == 0 && c.fournisseur.trimmed().isEmpty())
        l.FourSsTrait = preferredSupplier(doc.database(), l.CodeElem, field(*rs, "NumPA").toInt());
    l.Tva = vatCode(doc, type, static_cast<quint8>(field(*rs, "CodeTva").toInt()));
    QString compte;
    LitComptesTva(nullptr, l.CodeElem, l.Tva, compte, false);
    l.Compte = compte;
    if (!doc.devis())
        l.Avt = 100;
    r.found = true;
    r.visibles = LigneVisible(l.Type, l.NivOuv, doc.store().displayMode()) ? 1 : 0;
    r.derniere = writeDesignation(doc, ligne, text(*rs, "libellestd"), c, r.visibles);
    doc.setModified(true);
    if (c.recalcule)
        recomputeAround(doc, ligne);
    return r;
}

InsertionResult InsereOuvrage(BodyDocument& doc, int ligne, const QString& code, const InsertionContext& c)
{
    InsertionResult r;
    if (ligne < 1 || ligne > doc.store().count())
        return r;
    // Comes before the record is opened, because a snapshot would not show what is written to it
    // afterwards.
    RecalculeOuvrageEnAttente(code);
    auto rs = readElement(doc.database(), QStringLiteral("ElementOuv"), code);
    if (rs->Eof())
        return r;
    LineStore& store = doc.store();
    const quint8 niveau = static_cast<quint8>(c.niveau + 1);
    LigneDocument& l = store.at(ligne);
    l.Type = niveau == 1 ? kWork : kSubWork;
    l.CodeElem = text(*rs, "Code");
    l.Unite = text(*rs, "Unite");
    l.NivOuv = niveau;
    // Only a sub-work takes over the formula of its surroundings; with a survey at hand, the
    // formula then sets the quantity in place of the one given.
    l.FormuleMetre = niveau == 2 ? c.formuleMetre : QString();
    l.ResultatMetre.clear();
    l.Qte = c.quantite;
    if (!l.FormuleMetre.isEmpty() && doc.survey()) {
        const LineSurveyResult m = computeLineSurvey(*doc.survey(), documentSettings().DecQte,
                                                     surveysAround(store, doc.surveyFormula(), ligne), l.FormuleMetre);
        l.Qte = m.qte;
        l.FormuleMetre = m.formule;
        l.ResultatMetre = m.resultat;
    }
    l.Tva = static_cast<quint8>(field(*rs, "CodeTva").toInt());
    const QString sousTraitant = text(*rs, "SsTrait");
    l.FourSsTrait = niveau == 2 || !c.fournisseur.trimmed().isEmpty() ? c.fournisseur : sousTraitant;
    setFlags(l, c);
    LinePrices& p = l.Prix;
    p = LinePrices();
    p.FgF = number(*rs, "FgF");
    p.FgMO = number(*rs, "FgMO");
    p.FgMat = number(*rs, "FgMat");
    p.Ben = number(*rs, "Ben");
    if (!doc.devis())
        l.Avt = 100;
    const WorkRates propres{p.FgF, p.FgMO, p.FgMat, p.Ben};
    const QString fournisseur = l.FourSsTrait;
    r.found = true;
    r.visibles = LigneVisible(l.Type, l.NivOuv, store.displayMode()) ? 1 : 0;
    int derniere = writeDesignation(doc, ligne, text(*rs, "libellestd"), c, r.visibles);

    InsertionContext composantes = c;
    composantes.niveau = niveau;
    // In dry cost mode the components of a sub-work are priced with the rates of the work around
    // it; in the other cases the work's own rates are handed down.
    composantes.ouvrage = niveau == 1 || !modeDebourse() || !c.ouvrage ? propres : *c.ouvrage;
    composantes.fournisseur = fournisseur;
    composantes.formuleMetre.clear();
    composantes.recalcule = false;
    auto lignes = doc.database().OpenRecordset(
        QStringLiteral("SELECT CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = %1 ORDER BY NumLig").arg(sqlText(code)),
        dao::dbOpenSnapshot);
    for (; !lignes->Eof(); lignes->MoveNext()) {
        const QString compo = lignes->Fields(0).Value().toString();
        composantes.quantite = lignes->Fields(1).Value().toDouble();
        const int place = store.OpereLigne(kInsertAfter, derniere);
        // Each component gets a line first and is tried as an article, then as a sub-work. A code
        // that is neither gives its line back and derniere stays put, so the next component takes
        // its place. Below level 1 no sub-work is tried, which also ends the recursion if a work
        // lists itself.
        InsertionResult e = InsereArticle(doc, place, compo, composantes);
        // One level of sub-works only.
        if (!e.found && niveau == 1) {
            InsertionContext sous = composantes;
            sous.niveau = 1;
            e = InsereOuvrage(doc, place, compo, sous);
        }
        if (!e.found) {
            store.OpereLigne(kDelete, place);
            continue;
        }
        derniere = e.derniere;
        r.visibles += e.visibles;
    }
    r.derniere = derniere;

    Propagation taux;
    if (modeDebourse()) {
        const LinePrices& tete = store.line(ligne).Prix;
        taux.Fg = {tete.FgF, tete.FgMO, tete.FgMat};
        taux.Ben = tete.Ben;
    }
    // Runs once all components are in. A sub-work has been through its own call by then, so the
    // outer work is computed after its sub-works.
    RecalculeBloc(doc, ligne, nullptr, taux);
    doc.setModified(true);
    if (c.recalcule)
        recomputeAround(doc, ligne);
    return r;
}

InsertionContext contextAt(BodyDocument& doc, int ligne)
{
    const LineStore& store = doc.store();
    const LigneDocument& l = store.line(ligne);
    InsertionContext c;
    c.niveau = l.NivOuv;
    c.quantite = doc.settings().quantiteDefaut;
    c.nonEdit = l.Drapeaux.NonEdit;
    c.variante = l.Drapeaux.Variante;
    if (c.niveau >= 1) {
        const int o = enclosingHead(store, ligne, c.niveau >= 2 ? 2 : 1);
        if (o != 0) {
            const LigneDocument& tete = store.line(o);
            c.ouvrage = WorkRates{tete.Prix.FgF, tete.Prix.FgMO, tete.Prix.FgMat, tete.Prix.Ben};
            c.fournisseur = tete.FourSsTrait;
            c.nonEdit = tete.Drapeaux.NonEdit;
            c.variante = tete.Drapeaux.Variante;
            if (c.niveau >= 2)
                c.formuleMetre = tete.FormuleMetre;
        }
    } else {
        for (int h = ligne - 1; h >= 1; --h)
            if (store.line(h).Type == kSection) {
                if (store.line(h).isSubcontracted())
                    c.fournisseur = store.line(h).FourSsTrait;
                break;
            }
    }
    return c;
}

int RemplaceReference(BodyDocument& doc, int ligne, const QString& code, QChar type)
{
    LineStore& store = doc.store();
    if (ligne < 1 || ligne > store.count())
        return ligne;
    DeferredRedraw::Bracket bracket(doc.redraw());
    const LigneDocument ancienne = store.line(ligne);
    const bool ancienOuvrage = ancienne.Type == kWork || ancienne.Type == kSubWork;
    // A work head carries the level of its own contents, one more than its surroundings, so a work
    // at level 1 is replaced at level 0, while an article at level 1 stays inside its work.
    const quint8 niveau = static_cast<quint8>(ancienne.NivOuv - (ancienOuvrage ? 1 : 0));
    const int nombre = store.count();
    const int fin = store.blockEnd(ligne);
    // From the end: contents go before their head.
    for (int n = fin; n >= ligne; --n)
        store.OpereLigne(kDelete, n);
    // The last line of the body is emptied rather than removed.
    const bool resteVide = fin == nombre && ligne <= store.count() && store.line(ligne).CodeElem.isEmpty()
        && !lineHasFigures(store.line(ligne)) && store.line(ligne).Type == u' ';
    // When the old block ended the body, the store may still hold a blank line at this number; it
    // is reused, as inserting before it would leave an extra one behind.
    const int place = resteVide ? ligne : store.OpereLigne(kInsertBefore, ligne);
    InsertionContext c = contextAt(doc, place);
    c.niveau = niveau;
    store.at(place).NivOuv = niveau;
    const InsertionResult r = type == kWork ? InsereOuvrage(doc, place, code, c) : InsereArticle(doc, place, code, c);
    doc.redraw().markAll();
    // A code that is not found leaves the blank line in the block's place and returns its number.
    return r.found ? r.derniere : place;
}

} // namespace body
