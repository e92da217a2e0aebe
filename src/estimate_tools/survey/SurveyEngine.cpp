/*
 * Computes a survey text made of three zones: quantity lines, unit price lines and a designation.
 * computeOnce evaluates them in that order, so the later zones can use the quantity found by the
 * first, then rebuilds the survey and results texts. Calcule runs it once or twice, and the Force
 * methods edit one zone before calling Calcule. The getters round or convert what the last run
 * left. Variables in language_ outlive a run, so a result can depend on earlier ones.
 */
#include "estimate_tools/survey/SurveyEngine.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

namespace survey {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kQuantity = QStringLiteral("[Quantité]");

// The number written with "." as decimal point, as a survey reads it.
QString surveyNumber(double value)
{
    return runtime::CStr(value).replace(u',', u'.');
}

QString appendLine(const QString& zone, const QString& line)
{
    // An empty zone takes the line alone, without a blank line before it.
    return zone.isEmpty() ? line : zone + kCrLf + line;
}

// A last line "[Quantité] = n" with n a number other than 0, or nothing.
bool replacesQuantity(const QString& line)
{
    if (!line.startsWith(kQuantity, Qt::CaseInsensitive))
        return false;
    const qsizetype eq = line.indexOf(u'=', kQuantity.size());
    if (eq < 0)
        return false;
    const QString rest = runtime::Trim(line.mid(eq + 1));
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // "[Quantité] = 12.5" and "[Quantité] =" may be overwritten; "= 2*3", "= 12,5" and "= 0" may
    // not, so a formula typed by the user is kept.
    return rest.isEmpty() || (plainNumber.match(rest).hasMatch() && runtime::Val(rest) != 0);
}

} // namespace

void SurveyEngine::InitFormules(bool initLoc, bool initGlob, const std::optional<QString>& oper)
{
    language_.InitFormules(initLoc, initGlob, oper);
}

void SurveyEngine::Calcule(const QString& formule, const CalculeOptions& options)
{
    // Without either flag, "[Quantité]" starts at the quantity left by the previous computation.
    const bool fromZero = options.premierAppel || options.reinitQte;
    computeOnce(formule, options.initFirstVar, fromZero ? 0.0 : parts_.quantity());
    // The second run sees "[Quantité]" at the quantity of the first.
    if (options.premierAppel)
        computeOnce(formules_, options.initFirstVar, parts_.quantity());
}

void SurveyEngine::computeOnce(const QString& formule, bool initFirstVar, double startQuantity)
{
    language_.variables().resetFlags();
    // On the second run formule is formules_ itself, so it must be read completely before
    // formules_ is assigned at the end.
    const Zones zones = readZones(formule);
    prepareLocals(initFirstVar);
    setQuantityVariable(startQuantity);
    // Emptied first so that a shorter text does not keep lines of the previous one.
    for (LineTable& t : lines_)
        t.reset();

    lineCounts_[0] = computeZoneLines(language_, 0, SurveyLanguage::Metre_Epure(zones[0]), lines_[0]);
    parts_ = quantityOf(lines_[0], lineCounts_[0]);
    // Must come before the price zone, whose formulas may name "[Quantité]".
    setQuantityVariable(parts_.quantity());

    lineCounts_[1] = computeZoneLines(language_, 1, SurveyLanguage::Metre_Epure(zones[1]), lines_[1]);
    unitPrice_ = unitPriceOf(lines_[1], lineCounts_[1]);

    const QString designation = SurveyLanguage::Metre_Epure(zones[2]);
    // Lines are counted by their carriage returns: one return gives 2 lines, and an empty text
    // gives 0.
    lineCounts_[2] = designation.isEmpty() ? 0 : int(designation.count(u'\r')) + 1;
    int typeLigne = -1;
    designation_ = designation.isEmpty() ? SurveyValue::text(QString())
                                         : language_.Metre_Formule(designation, 2, typeLigne, 0.0);

    formules_ = storedForm(zones);
    resultats_ = resultsText();
}

void SurveyEngine::prepareLocals(bool initFirstVar)
{
    SurveyVariables& vars = language_.variables();
    if (initFirstVar) {
        vars.setOwnPartStart(0);
    } else {
        vars.dropOwnLocals();
        SurveyValue pi;
        // PI is put back when it can no longer be found after the locals were dropped. Without
        // keywords, the InitFormules call below does the setting up instead.
        if (language_.hasKeywords() && !language_.Metre_GetVariable(QStringLiteral("PI"), pi))
            language_.setPi();
    }
    if (!language_.hasKeywords())
        language_.InitFormules(false, false);
    // The preparation must not count as a change made by the survey, which ModifLocal and
    // ModifGlobal report.
    vars.resetFlags();
}

// The computation's own writes do not count as changes made by the survey.
void SurveyEngine::setQuantityVariable(double quantity)
{
    SurveyVariables& vars = language_.variables();
    const SurveyVariables::Flags flags = vars.flags();
    vars.set(kQuantity, SurveyValue::number(quantity));
    vars.restoreFlags(flags);
}

QString SurveyEngine::resultsText() const
{
    QString out;
    // Covers the quantity zone alone: three columns separated by tabs, with no line break after
    // the last line.
    for (int i = 0; i < lineCounts_[0]; ++i) {
        if (i > 0)
            out += kCrLf;
        const LineColumns columns = lineColumns(lines_[0].at(i));
        out += columns[0] + u'\t' + columns[1] + u'\t' + columns[2];
    }
    return out;
}

double SurveyEngine::Qtt() const
{
    const double q = Arrondit(parts_.quantity(), quantityDecimals_.value_or(decimalSettings().quantityDecimals));
    // Tested after rounding: with 2 decimals, 0.004 becomes 0 and so gives 1.
    return q <= 0 ? 1.0 : q;
}

double SurveyEngine::Pv() const
{
    // DecPV does not act here; it changes the display format only.
    const double p = Arrondit(unitPrice_, decimalSettings().unitPriceDecimals);
    return p < 0 ? 0.0 : p;
}

QString SurveyEngine::Designation() const
{
    return designation_.isError() ? QString() : designation_.toText();
}

QString SurveyEngine::numberFormat(int decimals)
{
    // 2 gives "#,0.00", 7 is brought down to five zeros, and a negative number gives "#,0".
    const int n = qBound(0, decimals, 5);
    return n == 0 ? QStringLiteral("#,0") : QStringLiteral("#,0.") + QString(n, u'0');
}

void SurveyEngine::DecQtt(int decimals)
{
    quantityDecimals_ = decimals;
    quantityFormat_ = numberFormat(decimals);
}

void SurveyEngine::DecPV(int decimals)
{
    priceFormat_ = numberFormat(decimals);
}

QString SurveyEngine::quantityFormat() const
{
    return quantityFormat_.value_or(decimalSettings().quantityFormat);
}

QString SurveyEngine::priceFormat() const
{
    return priceFormat_.value_or(decimalSettings().unitPriceFormat);
}

void SurveyEngine::ForceQuantite(const QString& formule, double qte)
{
    Zones zones = readZones(formule);
    const QString quantity = surveyNumber(qte);
    QStringList lines = runtime::RTrim(zones[0]).split(kCrLf);
    QString& last = lines.last();
    // Forcing 12.5 on a last line "[Quantité] = 3" gives "[Quantité] = 12.5", so repeated calls do
    // not pile up lines. Any other last line stays, and the quantity is added below it.
    if (replacesQuantity(last)) {
        last = last.left(last.indexOf(u'=', kQuantity.size()) + 1) + u' ' + quantity;
        zones[0] = lines.join(kCrLf);
    } else {
        zones[0] = appendLine(runtime::RTrim(zones[0]), kQuantity + QStringLiteral(" = ") + quantity);
    }
    Calcule(storedForm(zones), {.initFirstVar = true});
}

void SurveyEngine::ForcePrixVente(const QString& formule, double pv)
{
    Zones zones = readZones(formule);
    // The price goes on a new last line, and the lines already in the zone are kept.
    zones[1] = appendLine(runtime::RTrim(zones[1]), QStringLiteral("[Prix Vente] = ") + surveyNumber(pv));
    Calcule(storedForm(zones), {.initFirstVar = true});
}

} // namespace survey
