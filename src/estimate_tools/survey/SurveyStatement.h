#pragma once

#include "estimate_tools/survey/SurveyOperators.h"
#include "estimate_tools/survey/SurveyValue.h"

#include <QString>

#include <vector>

namespace survey {

class SurveyLanguage;

// "VOIR" answered No: the whole text stops, its value empty.
struct EvaluationStopped {};

struct Token {
    QString text;      // as written, for a token read from the statement
    SurveyValue value; // for a token computed by an operator
    bool computed = false;
    qint64 rank = 0;   // 0 for an operand
    Op op = Op::None;
};

// One statement: read into tokens by rank, the conditions taken on the way,
// then reduced from the highest rank down. Raises RuntimeError on an error
// and EvaluationStopped when "VOIR" is answered No.
class StatementRun {
public:
    StatementRun(SurveyLanguage& language, int zone, int& typeLigne, double valPrec);

    void run(const QString& statement);
    const std::vector<Token>& tokens() const { return tokens_; }
    // The operand at a place (a value, a text or a variable's value).
    SurveyValue operand(qsizetype place);

private:
    void read();
    bool endToken(QString& current, qsizetype& pos);
    void addToken(const QString& text, const QString& upper);
    void takeCondition(qsizetype& pos);
    qsizetype findSinon(qsizetype from) const;
    void reduce();
    bool apply(qsizetype k);
    void applyArithmetic(qsizetype k);
    void applyFunction(qsizetype k);
    void applyAssignment(qsizetype k);
    void replace(qsizetype first, qsizetype count, const SurveyValue& result);
    QString nameAt(qsizetype place) const;

    SurveyLanguage& language_;
    int zone_;
    int& typeLigne_;
    double valPrec_;
    QString statement_;
    qsizetype end_ = 0;
    qint64 level_ = 0;
    bool conditionMode_ = false;
    std::vector<Token> tokens_;
};

} // namespace survey
