/*
 * Runs texts of the layout language statement by statement, and acts as the host that the
 * reduction of expressions calls back for names, lists, formats, currencies and change tests. The
 * engine enters through run and evaluate; ExecuteScriptEdition reads the text under the current
 * keywords, opens a variable level, hands each statement to runStatement and turns exceptions into
 * a message and a false result. Nested texts come back through the same function, so the line, the
 * option flags and the level are saved and restored around each run. reset has to prepare the
 * keywords and system variables before a copy's scripts rely on them.
 */
#include "printing/language/LayoutLanguage.h"

#include "company/settings/Monnaie.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/ItemValues.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LanguageErrors.h"
#include "printing/language/ScriptText.h"

#include <QDate>
#include <QTime>

namespace printing::language {

namespace {

CurrencyConverter& converter()
{
    static CurrencyConverter c;
    return c;
}

// Looked up at each call, so a resolver plugged into the engine services later takes effect at
// once.
ItemValueResolver& resolver()
{
    return engineServices().values ? *engineServices().values : defaultResolver();
}

const QString kErrorTitle = QStringLiteral("Erreur");

} // namespace

PrintEngine& LayoutLanguage::engine() const
{
    return engine_ ? *engine_ : printEngine();
}

// ---------------------------------------------------------------- the engine's seam

void LayoutLanguage::reset()
{
    // An edition reads its texts again; its later copies keep what it read.
    if (engine().copy() <= 1)
        scripts_.clear();
    // May empty the variable store, so the system variables can only be set after it. A test print
    // (Essai) passes true for keep and finds its earlier variables again.
    MotsClesEdition(QString(), engine().edition().Essai);
    VariablesSysteme(engine().edition());
}

// The engine stays remembered after the run, so later evaluations and resets work for it too. The
// script's value is dropped and only its success is returned.
bool LayoutLanguage::run(PrintEngine& engine, const QString& script)
{
    engine_ = &engine;
    QVariant result;
    return ExecuteScriptEdition(prepareText(script), result);
}

QString LayoutLanguage::prepareExpression(const QString& text)
{
    return prepareText(text);
}

// Runs the text as it stands, without prepareText, which run applies itself and prepareExpression
// offers separately. nullopt means failure; a text without statements succeeds with an invalid
// value.
std::optional<QVariant> LayoutLanguage::evaluate(const QString& expression)
{
    QVariant result;
    if (!ExecuteScriptEdition(expression, result))
        return std::nullopt;
    return result;
}

// Tries the name as given, then its companion: "Clients" falls back to "_Clients". The pointer is
// borrowed and holds only while some handle keeps the list.
ScriptList* LayoutLanguage::list(const QString& name)
{
    ListHandle l = variableList(name);
    if (!l)
        l = variableList(QLatin1Char('_') + name.trimmed());
    return l.get();
}

// Several variables may hold one list, so it is compared by pointer and returned once.
QList<ScriptList*> LayoutLanguage::openLists()
{
    QList<ScriptList*> out;
    for (const Variables::Variable* v : variables_.all())
        if (const ListHandle l = listOf(v->value); l && !out.contains(l.get()))
            out << l.get();
    return out;
}

void LayoutLanguage::setVariable(const QString& name, const QVariant& value)
{
    AffecteVariableEdition(name, value);
}

std::optional<QVariant> LayoutLanguage::variable(const QString& name)
{
    if (const Variables::Variable* v = variables_.find(name))
        return v->value;
    return std::nullopt;
}

void LayoutLanguage::closeLists()
{
    FermeObjetEdition();
}

// ---------------------------------------------------------------- runs and variables

bool LayoutLanguage::ExecuteScriptEdition(const QString& text, QVariant& result)
{
    // A text that evaluates itself would otherwise exhaust the stack.
    if (variables_.level() >= kMaxLevels) {
        // Refused before enterLevel, so there is no level to leave: with a limit of 200, a text
        // started from level 200 stops here.
        report(QStringLiteral("Espace pile insuffisant"), text);
        result = QVariant();
        return false;
    }
    // A nested text sets its own lines and flags. Without these copies the rest of the calling
    // statement would look up its change rows under the wrong line.
    const int outerLine = line_;
    const int outerOptions = options_;
    variables_.enterLevel();
    result = QVariant();
    bool ok = true;
    // Held here: a nested run may let the store start again.
    const std::shared_ptr<const ParsedScript> script = scripts_.of(text, keywords_);
    const QList<Statement>& statements = script->statements;
    Run run{*script, {}};
    int at = 0;
    // The index may go backwards at the end of a loop or past the last statement, which finishes
    // the run. ended_ also stops the callers of a nested text.
    while (ok && at < statements.size() && !ended_) {
        const Statement& s = statements[at];
        line_ = s.line;
        options_ = 0;
        try {
            at = runStatement(run, at, script->parts[at], 0, result);
        } catch (const LanguageError& e) {
            report(e.text, s.text);
            ok = false;
        } catch (const runtime::RuntimeError& e) {
            // No current record: the statement is lost, the run goes on.
            if (e.number() == 3021) {
                ++at;
                continue;
            }
            report(e.description(), s.text);
            ok = false;
        } catch (const ReportedFailure&) {
            ok = false;
        }
    }
    // Cleared by the outermost run alone, and before leaveLevel while that run still counts as
    // level 1; nested runs leave it set so that their callers stop too.
    if (variables_.level() == 1)
        ended_ = false;
    variables_.leaveLevel();
    line_ = outerLine;
    options_ = outerOptions;
    if (!ok)
        result = QVariant();
    return ok;
}

void LayoutLanguage::report(const QString& text, const QString& statement)
{
    AfficheMessage(errorMessage(text, statement), kErrorTitle);
}

void LayoutLanguage::AffecteVariableEdition(const QString& name, const QVariant& value, bool callingList)
{
    variables_.assign(name, value, callingList);
    // Only a list value makes the engine forget what it holds under this name.
    if (listOf(value))
        engine().forgetList(name);
}

void LayoutLanguage::setGlobal(const QString& name, const QVariant& value, bool callingList)
{
    variables_.setGlobal(name, value, callingList);
}

// The output value stays untouched when the name is unknown.
bool LayoutLanguage::ChercheObjetEdition(const QString& name, QVariant& value) const
{
    const Variables::Variable* v = variables_.find(name);
    if (!v)
        return false;
    value = v->value;
    return true;
}

void LayoutLanguage::FermeObjetEdition()
{
    variables_.clearGlobals();
}

void LayoutLanguage::MotsClesEdition(const QString& keywordText, bool keep)
{
    Keywords keywords(keywordText);
    // Parsed scripts are valid only for the keywords they were read with. An unchanged keyword
    // text keeps them for the next copy.
    if (keywords.text() != keywords_.text())
        scripts_.clear();
    keywords_ = std::move(keywords);
    if (!keep)
        variables_.clear();
    // Change rows, a half-read form and the stop flag belong to the previous run and go even when
    // the variables are kept.
    changes_.clear();
    formOpen_ = false;
    form_.clear();
    ended_ = false;
}

void LayoutLanguage::VariablesSysteme(const DescriptionEdition& edition)
{
    if (const auto base = companyDatabase()) {
        try {
            setGlobal(QStringLiteral("DefSte"),
                      QVariant::fromValue(std::make_shared<LanguageList>(base->OpenRecordset(QStringLiteral("DefSte")))));
        } catch (const runtime::RuntimeError&) {
            // A company without its settings table prints without them.
        }
    }
    setGlobal(QStringLiteral("Titre Edition"), edition.Titre);
    // Page and copy numbers are taken as they stand at this call; this function does not follow
    // the engine afterwards.
    setGlobal(QStringLiteral("Page"), engine().pageNumber());
    setGlobal(QStringLiteral("Classement"), QString(QLatin1String("")));
    setGlobal(QStringLiteral("Filtre"), QString(QLatin1String("")));
    // Stored as text, not as a date: 5 March 2024 becomes 05/03/24.
    setGlobal(QStringLiteral("Date Edition"), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    setGlobal(QStringLiteral("Heure Edition"), QTime::currentTime().toString(QStringLiteral("hh:mm")));
    setGlobal(QStringLiteral("Nombre exemplaires"), edition.Exemplaires);
    setGlobal(QStringLiteral("Exemplaire courant"), engine().copy());
    setGlobal(QStringLiteral("Cours Euro/Franc"), currentEuroRate());
}

// ---------------------------------------------------------------- the reduction's host

ListHandle LayoutLanguage::variableList(const QString& name) const
{
    const Variables::Variable* v = variables_.find(name);
    return v ? listOf(v->value) : ListHandle();
}

// A variable hides a list field, and a list field hides a value of the engine. A name that none of
// them knows yields its own text, so an unquoted word is no error.
QVariant LayoutLanguage::resolveName(const QString& name)
{
    if (const Variables::Variable* v = variables_.find(name))
        return v->value;
    const ValueName n = splitValueName(name);
    if (!n.list.isEmpty())
        if (ScriptList* l = list(n.list))
            return listFieldValue(*l, n);
    const QVariant value = resolver().named(engine(), name);
    return value.isValid() ? value : QVariant(name);
}

void LayoutLanguage::assign(const QString& name, const QVariant& value)
{
    AffecteVariableEdition(name, value);
}

// The failing text has already shown its message, so the exception only carries the failure up to
// the calling run, which stays silent.
QVariant LayoutLanguage::evaluateNested(const QString& text)
{
    QVariant result;
    if (!ExecuteScriptEdition(text, result))
        throw ReportedFailure{};
    return result;
}

QVariant LayoutLanguage::askCaller(const QVariantList& arguments)
{
    return engine().callForm(kCallValue, arguments);
}

QString LayoutLanguage::format(const QVariant& value, const QString& format)
{
    return resolver().format(value, format);
}

QVariant LayoutLanguage::convertCurrency(const QVariantList& operands)
{
    const QString text = QStringLiteral("!#Problème dans les arguments passés en paramètres@"
                                        "de la fonction ConversionDevise.");
    const QString title = QStringLiteral("Erreur de script");
    // Both failures here show their message under their own title, then throw ReportedFailure so
    // that the run does not report them again.
    if (operands.size() < 4) {
        AfficheMessage(text, title);
        throw ReportedFailure{};
    }
    try {
        return converter() ? converter()(operands) : QVariant(0.0);
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(text + QLatin1Char('@') + e.description(), title);
        throw ReportedFailure{};
    }
}

// Tells an unknown name from one that holds something else, and does not return an empty handle,
// so callers use the result unchecked.
ListHandle LayoutLanguage::namedList(const QString& name)
{
    const Variables::Variable* v = variables_.find(name);
    if (!v)
        raise(kErrorUndefined, name);
    const ListHandle l = listOf(v->value);
    if (!l)
        raise(kErrorNotAList, name);
    return l;
}

// A test is known by its token position and its line, so two tests in one statement keep separate
// memories. The first value seen counts as a change: 75, 75, 69 give true, false, true.
bool LayoutLanguage::changed(int position, const QVariant& value)
{
    qsizetype row = 0;
    while (row < changes_.size() && !(changes_[row].position == position && changes_[row].line == line_))
        ++row;
    // Rows keep the order in which the tests were first met. The restart below relies on it: an
    // outer group tested first has the lower index.
    if (row == changes_.size())
        changes_ << ChangeRow{position, line_, QVariant(), false};
    ChangeRow& r = changes_[row];
    const bool change = !r.seen || runtime::CompareValues(r.last, value) != 0;
    r.last = value;
    r.seen = true;
    if (change) {
        // Added as a bit beside the 1 of pageChange, so a statement that met both ends with 3.
        options_ |= 2;
        // The groups inside this one start again with their next value.
        for (qsizetype k = row + 1; k < changes_.size(); ++k)
            changes_[k].seen = false;
    }
    return change;
}

void LayoutLanguage::pageChange()
{
    options_ |= 1;
}

// ---------------------------------------------------------------- the program's one

LayoutLanguage& layoutLanguage()
{
    static LayoutLanguage language;
    return language;
}

void installLayoutLanguage()
{
    engineServices().language = &layoutLanguage();
}

// Replaces any earlier converter; an empty function brings back the result 0.
void setCurrencyConverter(CurrencyConverter c)
{
    converter() = std::move(c);
}

} // namespace printing::language
