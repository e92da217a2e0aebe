#pragma once

#include "estimate_tools/survey/SurveyOperators.h"
#include "estimate_tools/survey/SurveyValue.h"
#include "estimate_tools/survey/SurveyVariables.h"

#include <QString>

#include <optional>

namespace survey {

// The survey language: evaluates a text of statements against the local
// and global variables it keeps between evaluations. Errors are shown
// through the message seam titled "Erreur métré" and give an error value;
// "VOIR" asks through the same seam.
class SurveyLanguage {
public:
    static constexpr double kPi = 3.1415926535;
    static constexpr int kMaxTokens = 500;

    SurveyLanguage();

    // The keyword text (the standard one when none is given); empties the
    // locals (own-part start 0) and the globals as asked; sets "PI".
    void InitFormules(bool initLoc, bool initGlob, const std::optional<QString>& oper = std::nullopt);
    bool hasKeywords() const { return !keywords_.isEmpty(); }
    const KeywordRanks& keywords() const { return keywords_; }

    // Evaluates a prepared text for a zone (0 quantity, 1 unit price, 2
    // designation). typeLigne receives -1, 4 (assignment) or 5 (assignment
    // to "[Quantité]" in zone 0, to "[Prix Vente]" in zone 1); valPrec is
    // the value carried from the line above, the left operand of a leading
    // "+", "-", "×" or "/".
    SurveyValue Metre_Formule(const QString& txt, int zone, int& typeLigne, double valPrec);
    static QString Metre_Epure(const QString& txt);

    bool Metre_GetVariable(const QString& nomVar, SurveyValue& res) { return variables_.get(nomVar, res); }
    void Metre_SetVariable(const QString& nomVar, const SurveyValue& valeur) { variables_.set(nomVar, valeur); }
    void Metre_SetGlobal(const QString& nomVar, const std::optional<SurveyValue>& valeur = std::nullopt)
    {
        variables_.setGlobal(nomVar, valeur);
    }
    void Metre_KillGlobal(const QString& nomVar) { variables_.killGlobal(nomVar); }
    void Metre_RazGlobal() { variables_.clearGlobals(); }
    int Metre_GetInfoVarLoc(int numVar, QString& nomVar, SurveyValue& valVar) const
    {
        return variables_.localInfo(numVar, nomVar, valVar);
    }
    int ptVariables() const { return variables_.lastLocalIndex(); }
    void setPtVariables(int index) { variables_.setLastLocalIndex(index); }

    bool UseGlobal() const { return variables_.useGlobal(); }
    bool ModifGlobal() const { return variables_.modifGlobal(); }
    bool ModifLocal() const { return variables_.modifLocal(); }

    SurveyVariables& variables() { return variables_; }
    const SurveyVariables& variables() const { return variables_; }

    // Sets "PI" without counting as a change of the survey's locals.
    void setPi();

private:
    KeywordRanks keywords_;
    SurveyVariables variables_;
};

} // namespace survey
