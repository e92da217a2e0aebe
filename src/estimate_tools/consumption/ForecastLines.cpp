/*
 * Walks the body lines of an estimate once, in order, and turns its article lines into work table
 * rows. Section, work and sub-work lines give no row: they set the quantity, subcontractor and
 * variant mark that the articles after them take on, so the lines must come in document order. The
 * walk also numbers sections and works, stores their labels under those numbers and stamps the
 * same numbers on the rows. currencyFactor() works out the rate that is applied to unit costs
 * through the rules.
 */
#include "estimate_tools/consumption/ForecastLines.h"

#include "core/format/Arrondit.h"

#include <array>

namespace consumption {

namespace {

constexpr int kLevels = 8;

// A section level, a work or a sub-work as the walk holds it.
struct Holder {
    // Neutral for the product in article(): a level that no line has set multiplies by 1.
    double quantite = 1;
    QString sousTraitant;
    bool variante = false;
};

bool isConsumed(QChar type) { return type == u'F' || type == u'M' || type == u'A' || type == u' '; }

// Keeps a stored level inside sections_: -1 gives 0 and 9 gives 7.
int levelOf(int nivTr) { return qBound(0, nivTr, kLevels - 1); }

class Explosion {
public:
    Explosion(const ExplodeRules& regles, ForecastLabels& libelles) : regles_(regles), libelles_(libelles) {}

    void line(const ForecastLine& l, std::vector<ForecastRow>& rows);

private:
    void section(const ForecastLine& l);
    void article(const ForecastLine& l, std::vector<ForecastRow>& rows);
    bool variant(const ForecastLine& l) const;
    const QString* container(int level) const;

    const ExplodeRules& regles_;
    ForecastLabels& libelles_;
    std::array<Holder, kLevels> sections_{};
    Holder work_;
    Holder subWork_;
    int numTranche_ = 0;
    int numOuvrage_ = 0;
};

void Explosion::line(const ForecastLine& l, std::vector<ForecastRow>& rows)
{
    const QChar type = l.type;
    if (type == u'T') {
        section(l);
    } else if (type == u'O') {
        work_ = {l.qte, l.fourSsTrait.trimmed(), l.variante};
        subWork_ = Holder();
        libelles_.ouvrages.insert(++numOuvrage_, l.libelle);
    } else if (type == u'o') {
        subWork_ = {l.qte, l.fourSsTrait.trimmed(), l.variante};
    } else if (isConsumed(type)) {
        // nivOuv tells how deep the article sits: 0 is outside works, 1 directly in the work, 2 or
        // more in the sub-work. Holders it has left are cleared, or their quantity and
        // subcontractor would still apply here and on later lines.
        if (l.nivOuv <= 1)
            subWork_ = Holder();
        if (l.nivOuv == 0)
            work_ = Holder();
        if (!variant(l))
            article(l, rows);
    }
}

void Explosion::section(const ForecastLine& l)
{
    const int level = levelOf(l.nivTr);
    sections_[std::size_t(level)] = {l.qte, l.fourSsTrait.trimmed(), l.variante};
    // Deeper levels belong to the branch just closed; left in place, they would multiply articles
    // of the new one.
    for (int deeper = level + 1; deeper < kLevels; ++deeper)
        sections_[std::size_t(deeper)] = Holder();
    work_ = Holder();
    subWork_ = Holder();
    // A "00" section still multiplies its articles but takes no number, so their rows carry the
    // number before it.
    if (l.idTranche != QLatin1String("00"))
        libelles_.tranches.insert(++numTranche_, l.libelle);
}

bool Explosion::variant(const ForecastLine& l) const
{
    // One marked holder is enough to leave the article out, whatever its own mark.
    if (l.variante || subWork_.variante || work_.variante)
        return true;
    for (int level = levelOf(l.nivTr); level >= 0; --level)
        if (sections_[std::size_t(level)].variante)
            return true;
    return false;
}

// The subcontractor of the sub-work, else of the work, else of the nearest
// section level at or above `level`; none when there is none.
const QString* Explosion::container(int level) const
{
    if (!subWork_.sousTraitant.isEmpty())
        return &subWork_.sousTraitant;
    if (!work_.sousTraitant.isEmpty())
        return &work_.sousTraitant;
    for (; level >= 0; --level)
        if (!sections_[std::size_t(level)].sousTraitant.isEmpty())
            return &sections_[std::size_t(level)].sousTraitant;
    return nullptr;
}

void Explosion::article(const ForecastLine& l, std::vector<ForecastRow>& rows)
{
    const int level = levelOf(l.nivTr);
    const bool temps = l.type == u'M' || l.type == u'A';
    // Labour and equipment count time: 4 units at 0.333 give 1.332, kept as 1.33 with two decimals
    // before the holders multiply it.
    const double quantite = temps ? Arrondit(l.qte * l.temps, regles_.decimalesQte) : l.qte;
    // With a section of 2, a work of 3, no sub-work and an article of 1.5, this gives 3 * 1 * 1.5
    // * 2 = 9.
    double explosee = work_.quantite * subWork_.quantite * quantite;
    for (int n = level; n >= 0; --n)
        explosee *= sections_[std::size_t(n)].quantite;
    if (explosee == 0)
        return;
    ForecastRow& r = rows.emplace_back();
    r.numTranche = numTranche_;
    r.type = l.type;
    r.code = l.codeElem.left(20);
    r.libelle = l.libelle.left(100);
    r.qtt = explosee;
    r.debourse = Arrondit(l.deb * regles_.facteurDevise, regles_.decimalesPU);
    r.unite = l.unite.left(3);
    const QString* sousTraitant = container(level);
    // The flag comes from the holders alone; the line's own name in fourSsTrait fills ssTrait
    // without setting it.
    r.flagSsTrait = sousTraitant != nullptr;
    const QString propre = l.fourSsTrait.trimmed();
    r.ssTrait = !propre.isEmpty() ? propre : sousTraitant ? *sousTraitant : QString();
    r.ssTrait.truncate(8);
    r.debourseTot = r.qtt * r.debourse;
    r.nivTr = l.nivTr;
    // Sub-work depth is folded into 1, the value the analysis by work filters on.
    r.nivOuv = l.nivOuv > 0 ? 1 : 0;
    r.numOuvrage = l.nivOuv > 0 ? numOuvrage_ : 0;
}

} // namespace

std::vector<ForecastRow> explodeLines(const std::vector<ForecastLine>& lignes, const ExplodeRules& regles,
                                      ForecastLabels& libelles)
{
    std::vector<ForecastRow> rows;
    rows.reserve(lignes.size());
    Explosion walk(regles, libelles);
    for (const ForecastLine& l : lignes)
        walk.line(l, rows);
    return rows;
}

double currencyFactor(bool devisEuro, bool societeEuro, double tauxEuro)
{
    // A zero rate counts as no conversion, which also keeps the division below from meeting it.
    if (devisEuro == societeEuro || tauxEuro == 0)
        return 1;
    // With a rate of 5, a cost of 100 becomes 20 for a company in euros, and 20 becomes 100 the
    // other way.
    return societeEuro ? 1 / tauxEuro : tauxEuro;
}

} // namespace consumption
