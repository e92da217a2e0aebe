/*
 * Handles the marker that ties a script to the one it was taken from. markChangedScript disables
 * the marker in a script, while ScriptClauseOrigine reads the name in a text and looks for a
 * script bearing the same one. An empty result stands alike for no marker, no match, no master and
 * a failed read.
 */
#include "printing/designer/ScriptOrigin.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/language/ScriptText.h"
#include "printing/layouts/LayoutStore.h"

#include <QStringList>

namespace printing::designer {

QString markChangedScript(const QString& script)
{
    QStringList lines = script.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!language::carriesOrigin(lines[i]))
            continue;
        lines[i].prepend(QLatin1Char('\''));
        // Inserting at `i` pushes the line just commented out to `i + 1`. The function returns at
        // once, so later marker lines stay active.
        lines.insert(i, QStringLiteral("'Script modifié"));
        return lines.join(QStringLiteral("\r\n"));
    }
    return script;
}

QString ScriptClauseOrigine(const QString& text, const QString& defaultScript, dao::Database* master,
                            const QString& type)
{
    const QString name = language::TraiteLignesOrigine(text);
    if (name.isEmpty())
        return QString();
    // Compares the marker names only, without case; the rest of the two scripts may differ.
    const auto same = [&](const QString& script) {
        return language::TraiteLignesOrigine(script).compare(name, Qt::CaseInsensitive) == 0;
    };
    if (same(defaultScript))
        return defaultScript;
    if (!master)
        return QString();
    try {
        auto rs = master->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("TypNum"));
        // Lands on the first row not below (type, 0). That row may already belong to a following
        // type, hence the type test in the loop, which also stops the walk once the type's rows
        // are used up.
        rs->Seek(QStringLiteral(">="), {type, 0});
        if (rs->NoMatch())
            return QString();
        for (; !rs->Eof(); rs->MoveNext()) {
            if (rs->Fields(QStringLiteral("TypParam")).Value().toString().compare(type, Qt::CaseInsensitive) != 0)
                break;
            const std::optional<Layout> layout = readLayoutRow(*rs);
            if (layout && same(layout->script))
                return layout->script;
        }
    } catch (const runtime::RuntimeError&) {
        // A master that cannot be read offers no origin; the editor keeps its text.
    }
    return QString();
}

} // namespace printing::designer
