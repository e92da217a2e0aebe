#pragma once

#include <QString>

#include <optional>

namespace survey {

class SurveyLanguage;

// What a survey computation is asked for; absent flags are false.
struct CalculeOptions {
    bool initFirstVar = false; // the survey sees the locals made before it
    bool premierAppel = false; // a second run sees its own quantity
    bool reinitQte = false;    // "[Quantité]" starts at 0
};

// The quantity survey object the body editor, the cell entry, the import
// into the body and the survey window share: it computes a survey text
// and gives its quantity, unit price and designation.
class QuantitySurvey {
public:
    virtual ~QuantitySurvey() = default;

    virtual void InitFormules(bool initLoc, bool initGlob, const std::optional<QString>& oper = std::nullopt) = 0;
    virtual void Calcule(const QString& formule, const CalculeOptions& options = {}) = 0;

    // The survey text and the results text rebuilt by the last computation.
    virtual QString Formules() const = 0;
    virtual QString Resultats() const = 0;
    // The quantity rounded to the quantity decimals; 1 for 0 or less.
    virtual double Qtt() const = 0;
    // The unit price rounded to the company's decimals; 0 when negative.
    virtual double Pv() const = 0;
    virtual QString Designation() const = 0;

    virtual void DecQtt(int decimals) = 0;
    virtual void DecPV(int decimals) = 0;

    // Write a quantity or a unit price into a survey text and compute it.
    virtual void ForceQuantite(const QString& formule, double qte) = 0;
    virtual void ForcePrixVente(const QString& formule, double pv) = 0;

    virtual bool UseGlobal() const = 0;
    virtual bool ModifGlobal() const = 0;
    virtual bool ModifLocal() const = 0;

    // The variables and the evaluation of single texts.
    virtual SurveyLanguage& language() = 0;
};

} // namespace survey
