/*
 * Runs a script in analysis mode and records what it prints and holds. Each print reported by the
 * language makes the Recorder look at the visible variables and credit the printed blocks to the
 * lists among them. Blocks of page headers are set aside and credited to every list at the end. A
 * last look is taken before FermeObjetEdition, while the lists can still be read.
 */
#include "printing/designer/ScriptAnalysis.h"

#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/designer/ScriptBlocks.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LanguageList.h"
#include "printing/language/LayoutLanguage.h"

#include <QMap>

#include <algorithm>

namespace printing::designer {

namespace {

// Serves as map key as well as for comparison, so " Lignes" and "LIGNES" are one entry and the
// results come out sorted without regard to case.
QString key(const QString& name) { return name.trimmed().toUpper(); }

QList<ObjectField> fieldsOf(const language::LanguageList& list)
{
    QList<ObjectField> out;
    dao::Recordset* records = list.records();
    if (!records)
        return out;
    try {
        const dao::Fields fields = records->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const dao::Field f = fields[i];
            out << ObjectField{f.Name(), f.SourceTable(), f.SourceField(), f.Type()};
        }
    } catch (const runtime::RuntimeError&) {
        // A list whose fields cannot be read offers none.
    }
    return out;
}

// What is open and set while the script runs.
class Recorder {
public:
    explicit Recorder(const language::LayoutLanguage& language) : language_(language) {}

    // The blocks print now with every list open.
    void printed(const QStringList& blocks)
    {
        for (const language::Variables::Variable* v : language_.visibleVariables()) {
            if (v->name.startsWith(QLatin1Char('_')))
                continue;   // a calling list's companion, reached through its list
            const language::ListHandle list = language::listOf(v->value);
            if (!list) {
                // Kept apart from the lists: a name holding a plain value at one print and a list
                // at another ends up in both results.
                variables_.insert(key(v->name), v->name);
                continue;
            }
            ScriptObject& o = objects_[key(v->name)];
            // An empty name marks an entry just created by the lookup above. Fields and table are
            // read at that first sight only; later prints add blocks, and a variable given another
            // list keeps the first one's fields.
            if (o.name.isEmpty()) {
                o.name = v->name;
                o.fields = fieldsOf(*list);
                o.table = list->table();
                if (o.table.isEmpty() && !o.fields.isEmpty())
                    o.table = o.fields.first().sourceTable;
            }
            for (const QString& b : blocks)
                if (std::none_of(o.blocks.cbegin(), o.blocks.cend(), [&](const QString& x) { return key(x) == key(b); }))
                    o.blocks << b;
        }
    }

    ScriptAnalysis result(const QStringList& blocks, const QStringList& pageBlocks)
    {
        ScriptAnalysis out;
        out.blocks = blocks;
        // Page headers and footers print on every page, so with every list.
        for (ScriptObject& o : objects_) {
            for (const QString& b : pageBlocks)
                if (std::none_of(o.blocks.cbegin(), o.blocks.cend(), [&](const QString& x) { return key(x) == key(b); }))
                    o.blocks << b;
            out.objects << o;
        }
        out.variables = variables_.values();
        return out;
    }

private:
    // Held by reference, so the language object must outlive the recorder.
    const language::LayoutLanguage& language_;
    QMap<QString, ScriptObject> objects_;
    QMap<QString, QString> variables_;
};

} // namespace

std::optional<ScriptAnalysis> analyseScript(const QString& script, const QString& typeTable)
{
    // The names come from the text, not from the run, and a statement without a name ends the
    // analysis before anything is executed.
    const std::optional<QStringList> blocks = scriptBlockNames(script);
    if (!blocks)
        return std::nullopt;
    language::LayoutLanguage language;
    language.setEngine(&printEngine());
    language.setAnalysis(true);
    language.setDesignerSource(typeTable.trimmed());
    language.MotsClesEdition();
    language.VariablesSysteme(DescriptionEdition{});
    Recorder recorder(language);
    QStringList pageBlocks;
    // The callback captures `recorder` and `pageBlocks` by reference; both are locals that live
    // until the run is over.
    language.setAnalysisPrint([&](const QString& names, bool pageHeader) {
        const QStringList named = blockNamesIn(names);
        if (pageHeader)
            pageBlocks << named;
        else
            recorder.printed(named);
    });
    const bool ok = language.run(printEngine(), script);
    // The empty list credits no block but still registers the lists and values visible at the end.
    recorder.printed({});   // lists opened and never printed with
    ScriptAnalysis out = recorder.result(*blocks, pageBlocks);
    language.FermeObjetEdition();
    // Tested only after FermeObjetEdition, so that a failed run is closed like a good one.
    if (!ok)
        return std::nullopt;
    return out;
}

const ScriptObject* findObject(const ScriptAnalysis& analysis, const QString& name)
{
    // The pointer returned refers to an element of `analysis` and is valid only as long as that
    // list is unchanged.
    for (const ScriptObject& o : analysis.objects)
        if (key(o.name) == key(name))
            return &o;
    return nullptr;
}

} // namespace printing::designer
