#pragma once

#include "estimate_tools/survey/QuantitySurvey.h"
#include "estimate_tools/survey/SurveyLanguage.h"
#include "estimate_tools/survey/SurveyLines.h"
#include "estimate_tools/survey/SurveyText.h"

#include <array>
#include <optional>

namespace survey {

// The survey object without a window: the body editor's computations, the
// import into the body and the batch tools use it as it is; the survey
// window wraps it.
class SurveyEngine : public QuantitySurvey {
public:
    void InitFormules(bool initLoc, bool initGlob, const std::optional<QString>& oper = std::nullopt) override;
    void Calcule(const QString& formule, const CalculeOptions& options = {}) override;

    QString Formules() const override { return formules_; }
    QString Resultats() const override { return resultats_; }
    double Qtt() const override;
    double Pv() const override;
    QString Designation() const override;

    void DecQtt(int decimals) override;
    void DecPV(int decimals) override;

    void ForceQuantite(const QString& formule, double qte) override;
    void ForcePrixVente(const QString& formule, double pv) override;

    bool UseGlobal() const override { return language_.UseGlobal(); }
    bool ModifGlobal() const override { return language_.ModifGlobal(); }
    bool ModifLocal() const override { return language_.ModifLocal(); }

    SurveyLanguage& language() override { return language_; }

    // What the survey window draws: the lines of each zone, the parts of
    // the quantity, the unit price before rounding, the number formats.
    const LineTable& lines(int zone) const { return lines_[size_t(zone)]; }
    int lineCount(int zone) const { return lineCounts_[size_t(zone)]; }
    const QuantityParts& quantityParts() const { return parts_; }
    double unitPrice() const { return unitPrice_; }
    const SurveyValue& designationValue() const { return designation_; }
    QString quantityFormat() const;
    QString priceFormat() const;

    // "#,0" and, for n decimals (at most 5), "." and n zeros.
    static QString numberFormat(int decimals);

private:
    void computeOnce(const QString& formule, bool initFirstVar, double startQuantity);
    void prepareLocals(bool initFirstVar);
    void setQuantityVariable(double quantity);
    QString resultsText() const;

    SurveyLanguage language_;
    std::array<LineTable, 3> lines_;
    std::array<int, 3> lineCounts_ = {0, 0, 0};
    QuantityParts parts_;
    double unitPrice_ = 0;
    SurveyValue designation_ = SurveyValue::text(QString());
    QString formules_;
    QString resultats_;
    std::optional<int> quantityDecimals_;
    std::optional<QString> quantityFormat_;
    std::optional<QString> priceFormat_;
};

} // namespace survey
