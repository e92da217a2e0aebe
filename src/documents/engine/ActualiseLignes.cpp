/*
 * Applies batch options to a document's lines and carries the new figures up through the works and
 * sections that hold them. The walk is recursive: a line fills a sums record for one unit of
 * itself, and the enclosing block adds it for its quantity before pricing its own head. Subtotals
 * come in a later pass, because they read finished prices. Saving compares the lines with a copy
 * taken beforehand and pairs them with stored line numbers by position, so order and count have to
 * match.
 */
#include "documents/engine/ActualiseLignes.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/LinePricing.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QHash>

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Slot 0 is also the fallback for types other than M and A. The same slots index the arrays of the
// sums and choose the overhead rate.
int slotOf(QChar type) { return type == u'M' ? 1 : type == u'A' ? 2 : 0; }
bool isWork(QChar type) { return type == u'O' || type == u'o'; }
bool isBlock(QChar type) { return isWork(type) || type == u'T'; }

using Sommes = pricing::BlockSums;

// A batch tool may also give a line another article: its identity counts.
bool sameFigures(const LigneDocument& a, const LigneDocument& b)
{
    // The prices are compared byte for byte, so 0.0 against -0.0 counts as a change and costs one
    // extra write. A change to a field outside this list does not get a row written.
    return std::memcmp(&a.Prix, &b.Prix, sizeof a.Prix) == 0 && a.Qte == b.Qte && a.Temps == b.Temps
        && a.Tva == b.Tva && a.FourSsTrait == b.FourSsTrait && a.Compte == b.Compte && a.CodeElem == b.CodeElem
        && a.Type == b.Type && a.Unite == b.Unite && a.Libelle == b.Libelle;
}

// Keeps references to the lines, options and rules, so they must outlive it. Call bloc over the
// top-level lines first, then subtotals.
class Actualisation {
public:
    Actualisation(std::vector<LigneDocument>& lignes, const OptionsActualisation& o, const ReglesActualisation& r,
                  const pricing::PricingRules& prix)
        : lignes_(lignes), o_(o), r_(r), prix_(prix)
    {
    }

    // Returns the index of the last line it consumed, so the caller goes on at that index plus
    // one.
    int bloc(int n, Sommes& t) { return isBlock(lignes_[std::size_t(n)].Type) ? head(n, t) : ordinary(n, t); }
    void subtotals();

private:
    LigneDocument& at(int n) { return lignes_[std::size_t(n)]; }
    int count() const { return int(lignes_.size()); }
    double pu(double v) const { return Arrondit(v, r_.decPU); }
    const std::optional<double>& overhead(int type) const { return type == 1 ? o_.FgMO : type == 2 ? o_.FgMat : o_.FgF; }
    int ordinary(int n, Sommes& t);
    int head(int n, Sommes& t);
    bool belongs(const LigneDocument& tete, const LigneDocument& c) const
    {
        // A section of level 2 runs through a section of level 3 and ends at the next one of level
        // 2 or 1.
        if (tete.Type == u'T')
            return !(c.Type == u'T' && c.NivTr <= tete.NivTr);
        // A work ends at a line of its own type or of a lower work level, so two works in a row do
        // not nest.
        return c.Type != tete.Type && c.NivOuv >= tete.NivOuv;
    }
    double blockTime(const std::array<double, 3>& temps) const
    {
        // Times of 1.5, 2 and 0.5 give 3.5, or 4 when equipment time counts.
        return Arrondit(temps[0] + temps[1] + (r_.tempsMat ? temps[2] : 0), 2);
    }

    std::vector<LigneDocument>& lignes_;
    const OptionsActualisation& o_;
    const ReglesActualisation& r_;
    const pricing::PricingRules& prix_;
};

// Options change the priced types tested below. Lines of other types still hand their stored
// figures to `t`.
int Actualisation::ordinary(int n, Sommes& t)
{
    LigneDocument& l = at(n);
    LinePrices& p = l.Prix;
    const int type = slotOf(l.Type);
    const bool prixSeuls = l.Type == u'F' || l.Type == u' ' || l.Type == u'M' || l.Type == u'A';
    if (prixSeuls) {
        bool taux = false;
        // A rate equal to the stored one does not trigger repricing, so a price that no longer
        // matches its rates exactly is left alone.
        if (const std::optional<double>& fg = overhead(type); fg && *fg != p.Fg) {
            p.Fg = *fg;
            taux = true;
        }
        if (o_.Ben && *o_.Ben != p.Ben) {
            p.Ben = *o_.Ben;
            taux = true;
        }
        // recalculeNet matters just when no rate moved. Otherwise the line goes through
        // priceFromRates.
        if (taux)
            pricing::priceFromRates(p, prix_);
        else if (o_.recalculeNet)
            pricing::netPrices(p, prix_);
        // A ratio of 0.1 turns a time of 2.00 into 2.20.
        if (o_.ratioTemps && type == 0)
            l.Temps = Arrondit(l.Temps * (1 + *o_.ratioTemps), 2);
        if (o_.ratioQteMO && l.Type == u'M')
            l.Qte = Arrondit(l.Qte * (1 + *o_.ratioQteMO), r_.decQte);
        if (o_.ratioQteMat && l.Type == u'A')
            l.Qte = Arrondit(l.Qte * (1 + *o_.ratioQteMat), r_.decQte);
        if (o_.fournisseur && type == 0)
            l.FourSsTrait = *o_.fournisseur;
        if (o_.Tva)
            l.Tva = *o_.Tva;
    }
    // These figures are for one unit. The quantity comes in when the enclosing block adds them, so
    // multiplying here would count it twice.
    t.Deb[std::size_t(type)] = p.Deb;
    t.Pr[std::size_t(type)] = p.Pr;
    t.Pv[std::size_t(type)] = pricing::gross(p, prix_);
    t.Temps[std::size_t(type)] = l.Temps;
    t.PrU = p.Pr;
    t.PvU = pricing::gross(p, prix_);
    t.PvNetU = p.PvNet;
    t.PvNetEuroU = p.PvNetEuro;
    // A code above 5 is passed up as 0, while the line itself keeps it.
    t.Tva = l.Tva > 5 ? 0 : l.Tva;
    return n;
}

int Actualisation::head(int n, Sommes& t)
{
    const LigneDocument tete = at(n);
    const int dec = r_.decPTot;
    Sommes somme;
    int i = n + 1;
    while (i < count() && belongs(tete, at(i))) {
        const LigneDocument& c = at(i);
        // Inside a block, subtotals and lines without value are stepped over: they take no options
        // and add nothing to the sums.
        if (c.Type == u'S' || !LigneValorisee(c)) {
            ++i;
            continue;
        }
        Sommes e;
        const int derniere = bloc(i, e);
        const LigneDocument& fait = at(i);
        // An option counts only in a block that is itself an option.
        if (fait.Drapeaux.Variante == tete.Drapeaux.Variante) {
            // A section is added once whatever its Qte, the other children for their quantity: 3
            // units at 10.00 bring 30.00.
            pricing::addBlock(somme, e, fait.Type == u'T' ? 1 : fait.Qte, dec);
        }
        // The child may have consumed lines of its own, so the walk resumes after its last one
        // instead of pricing them again as direct children.
        i = std::max(derniere, i) + 1;
    }

    LigneDocument& h = at(n);
    LinePrices& p = h.Prix;
    // In this mode a work takes the new rates on its head and is priced from the summed costs of
    // its components. In the other branch the head's prices come from the components' summed
    // prices, and rate options reach it through them.
    if (isWork(h.Type) && r_.modeDebourse) {
        if (o_.FgF)
            p.FgF = *o_.FgF;
        if (o_.FgMO)
            p.FgMO = *o_.FgMO;
        if (o_.FgMat)
            p.FgMat = *o_.FgMat;
        if (o_.Ben)
            p.Ben = *o_.Ben;
        t.Pr = pricing::pricesFromCost(p, somme.Deb, prix_);
        // A cost price of 100 with Ben at 20 gives 120.
        for (std::size_t k = 0; k < 3; ++k)
            t.Pv[k] = t.Pr[k] * (1 + p.Ben / 100);
    } else {
        pricing::pricesFromSums(p, somme, prix_);
        t.Pr = somme.Pr;
        t.Pv = somme.Pv;
    }
    t.Deb = somme.Deb;
    h.Temps = blockTime(somme.Temps);
    // With a summed code of 9 the head keeps its own code, which is then what goes up to the
    // parent. A section's stored code is not replaced in either case.
    if (h.Type != u'T' && somme.Tva != 9)
        h.Tva = somme.Tva;
    t.Temps = somme.Temps;
    t.PrU = p.Pr;
    t.PvU = pricing::gross(p, prix_);
    t.PvNetU = p.PvNet;
    t.PvNetEuroU = p.PvNetEuro;
    t.Tva = somme.Tva == 9 ? quint8(h.Tva > 5 ? 0 : h.Tva) : somme.Tva;
    // `i` stands on the first line outside the block. A head with no children returns its own
    // index, so the walk still advances.
    return i - 1;
}

// Each subtotal is made again from the lines it closes: the lines outside
// works and the works, for their quantity; options only in an option.
void Actualisation::subtotals()
{
    QHash<QString, int> sousTotaux;
    for (int n = 0; n < count(); ++n) {
        LigneDocument& s = at(n);
        if (s.Type != u'S')
            continue;
        const double q = s.Qte;
        const quint8 tva = s.Tva;
        const QString fournisseur = s.FourSsTrait;
        // All subtotals are cleared before any line is added, because the additions below start
        // from what the prices hold. A second run would otherwise add to the first.
        s.Prix = LinePrices();
        s.Temps = 0;
        s.Qte = q;
        s.Tva = tva;
        s.FourSsTrait = fournisseur;
        // When two subtotals share an id, the first receives the lines and the second stays
        // cleared.
        if (!s.IdSsTotal.isEmpty() && !sousTotaux.contains(s.IdSsTotal))
            sousTotaux.insert(s.IdSsTotal, n);
    }
    if (sousTotaux.isEmpty())
        return;
    const int dec = r_.decPTot;
    for (int n = 0; n < count(); ++n) {
        const LigneDocument& l = at(n);
        // Components and sub-works are left out because their amounts already sit in the price of
        // the work around them. Adding them would count them twice.
        const bool compte = l.Type == u'O' || (l.NivOuv == 0 && !isBlock(l.Type) && l.Type != u'S');
        if (!compte || l.IdSsTotal.isEmpty() || !LigneValorisee(l))
            continue;
        const auto it = sousTotaux.constFind(l.IdSsTotal);
        if (it == sousTotaux.constEnd())
            continue;
        LigneDocument& s = at(*it);
        if (s.Drapeaux.Variante != l.Drapeaux.Variante)
            continue;
        // The product is rounded before it is added and the running sum is rounded again, so a
        // subtotal agrees with the rounded amounts of its lines: 12.50 for 3 units adds 37.50.
        auto fois = [&](double v) { return Arrondit(v * l.Qte, dec); };
        LinePrices& p = s.Prix;
        p.Deb = Arrondit(p.Deb + fois(l.Prix.Deb), dec);
        p.Pr = Arrondit(p.Pr + fois(l.Prix.Pr), dec);
        p.Pv = Arrondit(p.Pv + fois(l.Prix.Pv), dec);
        p.PvEuro = Arrondit(p.PvEuro + fois(l.Prix.PvEuro), dec);
        p.PvNet = Arrondit(p.PvNet + fois(l.Prix.PvNet), dec);
        p.PvNetEuro = Arrondit(p.PvNetEuro + fois(l.Prix.PvNetEuro), dec);
        if (l.Type != u'A' || r_.tempsMat)
            s.Temps = Arrondit(s.Temps + l.Temps * l.Qte, 2);
    }
    // The rates come from the finished sums, so this has to wait until all lines are in.
    for (const int n : std::as_const(sousTotaux)) {
        LinePrices& p = at(n).Prix;
        p.Fg = pricing::rate(p.Pr - p.Deb, p.Deb, 6);
        p.Ben = pricing::rate(pricing::gross(p, prix_) - p.Pr, p.Pr, 8);
    }
}

// The order by line number matters: the caller matches the n-th number with the n-th line in
// memory.
std::vector<int> lineNumbers(dao::Database& db, const QString& table, const QString& code)
{
    std::vector<int> numeros;
    // The code as a parameter: the same text for every document, prepared once.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT [NumLig] FROM [%1] WHERE [Code] = [pCode] ORDER BY [NumLig]")
                      .arg(table),
                  [&](const dao::RowReader& row) { numeros.push_back(row.Int(0)); }, {code});
    return numeros;
}

} // namespace

ReglesActualisation reglesSociete()
{
    const DocumentSettings& d = documentSettings();
    ReglesActualisation r;
    r.modeDebourse = totalDryCostMode();
    r.tempsMat = d.TempsMat;
    r.decQte = d.DecQte;
    r.decPU = d.DecPU;
    r.decPTot = d.DecPTot;
    r.tauxEuro = d.TauxEuro;
    return r;
}

void actualiseLignesEnMemoire(std::vector<LigneDocument>& lignes, double coeffNet, const OptionsActualisation& options,
                              bool calculEuro, bool dossierEuro, const ReglesActualisation& regles)
{
    // A coefficient of 0 is taken as 1, so it cannot bring the net prices down to nothing.
    const pricing::PricingRules prix{regles.decPU, regles.tauxEuro, dossierEuro, calculEuro,
                                     coeffNet != 0 ? coeffNet : 1};
    Actualisation a(lignes, options, regles, prix);
    // The index jumps past the whole block, since its children were handled inside it. The sums of
    // a top-level block are dropped.
    for (int n = 0; n < int(lignes.size());) {
        Sommes t;
        n = a.bloc(n, t) + 1;
    }
    a.subtotals();
}

int EcritLignesModifiees(dao::Database& db, const QString& tableLignes, const QString& code,
                         const std::vector<LigneDocument>& lignes, const std::vector<LigneDocument>& avant,
                         bool* toutEcrit)
{
    // Set before the early return, so a refused call also reports false.
    if (toutEcrit)
        *toutEcrit = false;
    const std::vector<int> numeros = lineNumbers(db, tableLignes, code);
    // If lines were added or removed since the read, positions no longer pair up, and nothing is
    // written rather than figures landing on the wrong row.
    if (lignes.empty() || numeros.size() != lignes.size() || avant.size() != lignes.size())
        return 0;
    // Bound once: every changed row is written through the same columns,
    // straight by its key.
    const LineColumns colonnes(db, tableLignes);
    dao::Transaction transaction(db);
    int ecrites = 0;
    int attendues = 0;
    // One locked write for all the rows: after a wait on a lock it writes
    // them all again, to the same values.
    saveRow([&] {
        // The body may run again after a lock wait. Without the reset, rows of the first attempt
        // would be counted twice.
        ecrites = 0;
        attendues = 0;
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            if (sameFigures(lignes[i], avant[i]))
                continue;
            ++attendues;
            // A row the update did not reach counts in `attendues` alone, which makes `toutEcrit`
            // false. When no line differs, 0 equals 0 and it is true.
            if (colonnes.update(code, numeros[i], lignes[i], &avant[i]) > 0)
                ++ecrites;
        }
    });
    transaction.Commit();
    if (toutEcrit)
        *toutEcrit = ecrites == attendues;
    return ecrites;
}

int ActualiseLignesDocument(dao::Database& db, const QString& tableLignes, const QString& code, double coeffNet,
                            const OptionsActualisation& options, bool calculEuro, bool dossierEuro,
                            const ReglesActualisation& regles)
{
    std::vector<LigneDocument> lignes = readDocumentLines(db, tableLignes, code, LinesRead::Prices);
    if (lignes.empty())
        return 0;
    // The copy has to precede the update, as it is what the save compares against.
    const std::vector<LigneDocument> avant = lignes;
    actualiseLignesEnMemoire(lignes, coeffNet, options, calculEuro, dossierEuro, regles);
    return EcritLignesModifiees(db, tableLignes, code, lignes, avant);
}
