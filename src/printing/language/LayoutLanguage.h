#pragma once

#include "printing/engine/EditionLanguage.h"
#include "printing/language/Keywords.h"
#include "printing/language/ParsedScript.h"
#include "printing/language/Reduction.h"
#include "printing/language/ScriptText.h"
#include "printing/language/StatementShape.h"
#include "printing/language/ParameterForm.h"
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
    std::optional<QVariant> variable(const QString& name) override;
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

    // The designer's silent run: no data change, no dialogs, conditions
    // not tested, loop bodies run once, queries limited to their first row.
    void setAnalysis(bool on) { analysis_ = on; }
    bool analysis() const { return analysis_; }
    // In that run the blocks the script prints ("IMPRIMER", and "PAGEDEF"
    // with `pageHeader`) are told here and the engine is left alone.
    using AnalysisPrint = std::function<void(const QString& names, bool pageHeader)>;
    void setAnalysisPrint(AnalysisPrint hear) { analysisPrint_ = std::move(hear); }
    // Every variable visible now, the locals of the levels running included.
    QList<const Variables::Variable*> visibleVariables() const { return variables_.all(); }

    // What the designer runs a script on when there is no list window: a
    // table, or a saved view (type and number in "SysVues").
    void setDesignerSource(const QString& table, const QString& viewType = QString(), int viewNumber = 0)
    {
        designerTable_ = table;
        designerView_ = viewType;
        designerViewNumber_ = viewNumber;
    }
    // The order "LISTE COURANTE CLASSEE PAR" asked for in the last run.
    const QString& requiredOrder() const { return requiredOrder_; }

    // Loops nested deeper than this raise 4002.
    static constexpr int kMaxLoops = 100;

private:
    struct LoopFrame {
        int start = 0;          // the statement after the loop's first
        ListHandle list;        // none for "FAIRE"
        qsizetype changes = 0;
        int groups = 0;
        int headers = 0;
    };
    struct Run {
        const ParsedScript& script;
        QList<LoopFrame> frames;
    };

    // The statement at `at` run, or the part of it a one-line condition
    // chose (`offset` its place in the statement); the index of the next one.
    int runStatement(Run& run, int at, const ParsedPart& part, int offset, QVariant& result);
    int runCondition(Run& run, int at, const ParsedPart& part, int offset, QVariant& result);
    int runForEach(Run& run, int at, const QString& name);
    int runLoopEnd(Run& run, int at, const StatementShape& shape);
    void pushFrame(Run& run, int at, const ListHandle& list);
    void popFrame(Run& run);
    QVariant reduceTokens(const QList<Token>& parsed, int offset);

    bool statement(const QString& op, QList<Token>& tokens, int at) override;
    // The operand tokens after `at` (at most `most`); `written`: names as
    // they stand instead of their values.
    QVariantList operandsAfter(QList<Token>& tokens, int at, int most, bool written);
    void print(const QString& names);
    void makeGlobal(const QString& name);
    void read(const QString& op, const QString& name, const QVariantList& keys);
    void ask(const QVariantList& operands);
    void showForm();

    bool assignList(const QString& name, QList<Token>& tokens, int at) override;
    QString sourceText(const Token& token);
    ListHandle openSource(const QString& source, const QString& index);
    ListHandle currentList(const QString& name, const QString& order, bool& calling);
    ListHandle relatedList(const QString& table, const QString& parentName);
    QString withExtraCriteria(const QString& sql, const QString& hook);
    // The companion "_" + name follows the list to its record.
    void repositionCompanion(const QString& name, const ListHandle& list);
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
    // Read under keywords_, kept until they change or the next edition starts.
    ParsedScripts scripts_;
    Variables variables_;
    QList<ChangeRow> changes_;
    PrintEngine* engine_ = nullptr;
    int line_ = 0;
    int options_ = 0;
    bool analysis_ = false;
    AnalysisPrint analysisPrint_;
    QString requiredOrder_;
    QString designerTable_;
    QString designerView_;
    int designerViewNumber_ = 0;
    bool ended_ = false;
    bool formOpen_ = false;
    QList<FormParameter> form_;        // the script ends here (edition stopped, "VOIR" left)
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
