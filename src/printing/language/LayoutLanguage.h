#pragma once

#include "printing/engine/EditionLanguage.h"
#include "printing/language/Keywords.h"
#include "printing/language/Reduction.h"
#include "printing/language/Variables.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace printing {
struct DescriptionEdition;
}

// The interpreter of the layout language: scripts of layouts, formulas of
// their items and "EVAL" texts, each run one nesting level deeper than
// its caller.
namespace printing::language {

class LayoutLanguage : public EditionLanguage, private ReductionHost {
public:
    // Nesting levels a run may reach ("EVAL" in "EVAL"...).
    static constexpr int kMaxLevels = 200;

    // Reset for a new copy: keywords, variables, the system variables.
    void reset() override;
    bool run(PrintEngine& engine, const QString& script) override;
    QString prepareExpression(const QString& text) override;
    std::optional<QVariant> evaluate(const QString& expression) override;
    ScriptList* list(const QString& name) override;
    QList<ScriptList*> openLists() override;
    void setVariable(const QString& name, const QVariant& value) override;
    void closeLists() override;

    // Runs a text at the next level; the value of its last statement. An
    // error is told once and gives false and an empty result.
    bool ExecuteScriptEdition(const QString& text, QVariant& result);
    void AffecteVariableEdition(const QString& name, const QVariant& value, bool callingList = false);
    void setGlobal(const QString& name, const QVariant& value, bool callingList = false);
    bool ChercheObjetEdition(const QString& name, QVariant& value) const;
    void FermeObjetEdition();
    // `keep`: the designer's test print keeps the variables of the last one.
    void MotsClesEdition(const QString& keywordText = QString(), bool keep = false);
    void VariablesSysteme(const DescriptionEdition& edition);

    // The engine a run works for; the program's one until a run names it.
    void setEngine(PrintEngine* engine) { engine_ = engine; }
    int level() const { return variables_.level(); }
    // Set by "CHANGEMENT" in the statement running: 1 "PAGE" met, 2 a change.
    int statementOptions() const { return options_; }

private:
    struct ChangeRow {
        int position = 0;
        int line = 0;
        QVariant last;
        bool seen = false;
    };

    PrintEngine& engine() const;

    QVariant resolveName(const QString& name) override;
    void assign(const QString& name, const QVariant& value) override;
    QVariant evaluateNested(const QString& text) override;
    QVariant askCaller(const QVariantList& arguments) override;
    QString format(const QVariant& value, const QString& format) override;
    QVariant convertCurrency(const QVariantList& operands) override;
    ListHandle namedList(const QString& name) override;
    bool changed(int position, const QVariant& value) override;
    void pageChange() override;

    ListHandle variableList(const QString& name) const;
    void report(const QString& text, const QString& statement);

    Keywords keywords_;
    Variables variables_;
    QList<ChangeRow> changes_;
    PrintEngine* engine_ = nullptr;
    int line_ = 0;
    int options_ = 0;
};

// The program's interpreter.
LayoutLanguage& layoutLanguage();
// Plugs it into the print engine.
void installLayoutLanguage();

// "CONVERSIONDEVISE": amount, date, currency from, currency to and up to
// three more; the currency layer fills it (0 until then).
using CurrencyConverter = std::function<QVariant(const QVariantList& operands)>;
void setCurrencyConverter(CurrencyConverter converter);

} // namespace printing::language
