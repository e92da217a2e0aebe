/*
 * Turns the lines of one support document, read once in order, into tranches with planned figures
 * and consumption rows. Planner keeps a stack of four levels: a heading closes the levels it ends
 * and opens its own, an article adds its amounts to the innermost level, and closing a level
 * multiplies its sums by its quantity and hands them outwards. Consumption works the other way,
 * multiplying the line's quantity by all levels at once. UnreferencedSupplies gives codes to
 * articles without one and is changed in place for the caller to store.
 */
#include "jobs/followup/FollowupPlan.h"

#include "core/format/Arrondit.h"
#include "documents/engine/AjusteVentilation.h"

#include <algorithm>

namespace followup {

namespace {

// One enclosing level of the line being read: 0 and 1 the sections, 2 the
// work, 3 the sub-work.
struct Level {
    // An unopened level multiplies by 1 and has tranche -1, so figures pass through it unchanged.
    double qte = 1;
    int tranche = -1;
    bool subcontracted = false;
    // What the level holds for one of it, each line or block rounded at its
    // quantity as the estimate totals it: by kind, and as a whole (cost,
    // cost price, sale price), which the kinds are brought back to.
    Forecasts sums;
    double whole[Time] = {};
};

constexpr int kLevels = 4;

// A planned row is one per tranche and article, whatever the article's case.
struct ConsumptionKey {
    int tranche;
    // consume() upper-cases this before building the key; neither the comparison nor the hash
    // folds case.
    QString article;
    bool operator==(const ConsumptionKey&) const = default;
};

size_t qHash(const ConsumptionKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.tranche, key.article);
}

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString labelKey(const QString& label)
{
    return label.toCaseFolded();
}

class Planner {
public:
    Planner(const PlanRules& rules, UnreferencedSupplies& labels, size_t lines) : rules_(rules), labels_(labels)
    {
        plan_.consumption.reserve(lines);
        consumption_.reserve(qsizetype(lines));
    }

    void read(const SupportLine& line)
    {
        switch (line.type.unicode()) {
        case u'T':
            // nivTr 1 goes to level 0, 2 and above to level 1; 0 gives -1, which closes everything
            // and opens no level.
            heading(line, std::min(line.nivTr - 1, 1));
            break;
        case u'O':
            heading(line, 2);
            break;
        case u'o':
            heading(line, 3);
            break;
        case u'F':
        case u'M':
        case u'A':
        case u' ':
            article(line);
            break;
        default:
            break;
        }
    }

    Plan take()
    {
        // Levels still open at the last line have not passed their figures on yet.
        closeFrom(0);
        return std::move(plan_);
    }

private:
    // The levels from `first` in are done: each, innermost first, passes
    // its figures at its quantity to its tranche and to the level around it.
    void closeFrom(int first)
    {
        // Innermost first, since each level must have received what lies inside it before being
        // multiplied. A cost of 10 in a sub-work of 2 within a work of 3 gives 20 to the
        // sub-work's tranche, then 20 * 3 = 60 to the work's.
        for (int k = kLevels - 1; k >= std::max(first, 0); --k)
            close(k);
    }

    void close(int k)
    {
        Level& level = levels_[k];
        Forecasts total;
        for (int value = Cost; value <= Time; ++value) {
            const int dec = value == Time ? 2 : rules_.amountDecimals;
            double byKind[3 * 2];
            for (int kind = Supplies; kind <= Equipment; ++kind)
                for (int sub = 0; sub < 2; ++sub)
                    byKind[kind * 2 + sub] = Arrondit(level.sums.values[kind][sub][value] * level.qte, dec);
            // Rounding each kind apart can end a cent from the whole, as in
            // the estimate, whose totals keep the whole.
            if (value != Time) {
                // With two decimals and a quantity of 1.2, supplies and labour of 0.13 each round
                // to 0.16 + 0.16 = 0.32, while the whole, 0.26 * 1.2, rounds to 0.31.
                const double whole = Arrondit(level.whole[value] * level.qte, dec);
                AjusteVentilation(whole, byKind, dec);
                if (k > 0)
                    levels_[k - 1].whole[value] += whole;
            }
            for (int kind = Supplies; kind <= Equipment; ++kind)
                for (int sub = 0; sub < 2; ++sub)
                    total.values[kind][sub][value] = byKind[kind * 2 + sub];
        }
        if (level.tranche >= 0)
            add(plan_.tranches[size_t(level.tranche)].prev, total);
        if (k > 0)
            add(levels_[k - 1].sums, total);
        level = Level();
    }

    static void add(Forecasts& to, const Forecasts& what)
    {
        for (int kind = Supplies; kind <= Equipment; ++kind)
            for (int sub = 0; sub < 2; ++sub)
                for (int value = Cost; value <= Time; ++value)
                    to.values[kind][sub][value] += what.values[kind][sub][value];
    }

    void heading(const SupportLine& line, int level)
    {
        // A variant heading makes no tranche: the lines beneath go to the
        // nearest enclosing tranche, still multiplied by its quantity.
        closeFrom(level);
        const int made = line.variante ? -1 : makeTranche(line, level);
        if (level >= 0) {
            const bool subcontracted = made >= 0 ? plan_.tranches[size_t(made)].ssTraitee : line.subcontracted();
            levels_[level] = {line.qte, made, subcontracted, {}, {}};
        }
        current_ = level;
    }

    // Reads only the levels outside `level`. Their quantities all multiply in, a variant's
    // included, while the parent and inherited subcontracting come from the nearest one holding a
    // tranche. A sub-work of 2 in a work of 3 in a section of 4 gets a quantity of 24.
    int makeTranche(const SupportLine& line, int level)
    {
        PlannedTranche t;
        double quantite = line.qte;
        bool inherited = false;
        bool parentFound = false;
        for (int k = std::min(level, kLevels) - 1; k >= 0; --k) {
            quantite *= levels_[k].qte;
            if (!parentFound && levels_[k].tranche >= 0) {
                t.parent = levels_[k].tranche;
                inherited = levels_[k].subcontracted;
                parentFound = true;
            }
        }
        t.numBuf = line.numBuf;
        if (line.numLig == 0) {
            t.niveau = 0;
            t.nom = QStringLiteral("<Hors Tranche> [")
                    + (rules_.typeSupport == u'D' ? QStringLiteral("Devis ") : QStringLiteral("Facture "))
                    + rules_.support + QLatin1Char(']');
        } else {
            t.niveau = line.type == u'O' ? 3 : line.type == u'o' ? 4 : line.nivTr;
            t.nom = line.libelle.trimmed().left(40);
            if (t.nom.isEmpty()) {
                if (line.type != u'T')
                    t.nom = QStringLiteral("<Ligne sans nom>");
                else if (line.numBuf == 0)
                    t.nom = QStringLiteral("<Hors Tranche>");
                else
                    t.nom = QStringLiteral("<Tranche ") + line.codeElem.trimmed() + QLatin1Char('>');
            }
        }
        t.ordre = ++order_;
        t.quantite = quantite;
        t.unite = line.unite.trimmed();
        t.ssTraitee = inherited || line.subcontracted();
        plan_.tranches.push_back(std::move(t));
        return int(plan_.tranches.size()) - 1;
    }

    void article(const SupportLine& line)
    {
        // An article outside the work above it closes that work.
        if (current_ >= 2 + line.nivOuv) {
            // nivOuv 0 ends both work and sub-work, 1 only the sub-work. This runs before the
            // variant test, so a variant article closes them too.
            if (line.nivOuv == 0) {
                current_ = 1;
                closeFrom(2);
            } else if (line.nivOuv == 1) {
                current_ = 2;
                closeFrom(3);
            }
        }
        if (line.variante)
            return;
        int tranche = -1;
        bool subcontracted = false;
        double quantite = line.qte;
        // The product of all levels gives the quantity for the whole document, and the innermost
        // tranche wins. 5 units in a work of 3 in a section of 2 make 30.
        for (int k = kLevels - 1; k >= 0; --k) {
            quantite *= levels_[k].qte;
            if (tranche < 0 && levels_[k].tranche >= 0) {
                tranche = levels_[k].tranche;
                subcontracted = levels_[k].subcontracted;
            }
        }
        // A total of zero or less leaves the article out of both consumption and figures.
        if (quantite <= 0)
            return;
        // Labour is planned in the figures only, not as a consumed article.
        if (line.type != u'M')
            consume(line, tranche, quantite);
        // Labour and equipment can be subcontracted on their own line; supplies follow their
        // tranche.
        if ((line.type == u'M' || line.type == u'A') && !subcontracted && line.subcontracted())
            subcontracted = true;
        addFigures(line, subcontracted);
    }

    void consume(const SupportLine& line, int tranche, double quantite)
    {
        const double prix = Arrondit(line.deb * rules_.currencyFactor, rules_.unitPriceDecimals);
        QString code = line.codeElem.trimmed();
        if (code.isEmpty())
            code = labels_.codeFor(line.libelle, prix);
        const ConsumptionKey key{tranche, code.toUpper()};
        auto found = consumption_.constFind(key);
        if (found == consumption_.constEnd()) {
            consumption_.insert(key, int(plan_.consumption.size()));
            plan_.consumption.push_back({tranche, code, quantite, line.unite.trimmed(), prix, line.fg});
            return;
        }
        // Quantities add up, while the latest price and fg replace the former: 4 at 10 then 6 at
        // 12 leave 10 at 12.
        PlannedConsumption& row = plan_.consumption[size_t(*found)];
        row.quantite += quantite;
        row.prix = prix;
        row.fg = line.fg;
    }

    // The line at its own quantity goes to the innermost level; the levels
    // pass it on as they close.
    void addFigures(const SupportLine& line, bool subcontracted)
    {
        const ForecastKind kind = line.type == u'M' ? Labour : line.type == u'A' ? Equipment : Supplies;
        const int dec = rules_.amountDecimals;
        // Always level 3, even outside a sub-work, where that level has quantity 1 and no tranche.
        // The amounts use the line's own quantity, as the levels multiply them later.
        Level& innermost = levels_[kLevels - 1];
        // Costs are converted by the factor; the sale price is on the line in both currencies and
        // is picked, not converted.
        const double amounts[Time] = {Arrondit(line.deb * rules_.currencyFactor * line.qte, dec),
                                      Arrondit(line.pr * rules_.currencyFactor * line.qte, dec),
                                      Arrondit((rules_.companyInEuros ? line.pvEuro : line.pv) * line.qte, dec)};
        Forecasts& f = innermost.sums;
        for (int value = Cost; value < Time; ++value) {
            f.at(kind, subcontracted, ForecastValue(value)) += amounts[value];
            innermost.whole[value] += amounts[value];
        }
        if (kind != Supplies)
            f.at(kind, subcontracted, Time) += Arrondit(line.temps * line.qte, 2);
    }

    const PlanRules& rules_;
    UnreferencedSupplies& labels_;
    Plan plan_;
    Level levels_[kLevels];
    int current_ = -1;
    int order_ = rules_.orderBase;
    QHash<ConsumptionKey, int> consumption_;
};

} // namespace

QString supplyLabel(const QString& libelle)
{
    return rightTrimmed(libelle).left(50);
}

void UnreferencedSupplies::addStored(const QString& code, const QString& libelle)
{
    const QString key = labelKey(libelle);
    if (byLabel_.contains(key))
        return;
    byLabel_.insert(key, int(entries_.size()));
    entries_.push_back({code, libelle, 0, true, false});
}

QString UnreferencedSupplies::codeFor(const QString& libelle, double prix)
{
    const QString label = supplyLabel(libelle);
    const QString key = labelKey(label);
    auto found = byLabel_.constFind(key);
    if (found == byLabel_.constEnd()) {
        found = byLabel_.insert(key, int(entries_.size()));
        // A counter of 7 gives "(8)" and stays at 8 for the caller to save.
        entries_.push_back({QStringLiteral("(%1)").arg(++counter_), label, prix, false, true});
    }
    Entry& e = entries_[size_t(*found)];
    // Done for stored rows as well: the latest spelling and price win and are marked for writing.
    e.libelle = label;
    e.prix = prix;
    e.changed = true;
    return e.code;
}

// `lines` must be in document order: a line's level depends on the headings before it.
Plan planSupport(const std::vector<SupportLine>& lines, const PlanRules& rules, UnreferencedSupplies& labels)
{
    Planner planner(rules, labels, lines.size());
    for (const SupportLine& line : lines)
        planner.read(line);
    return planner.take();
}

} // namespace followup
