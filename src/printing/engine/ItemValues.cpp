#include "printing/engine/ItemValues.h"

#include "core/format/FieldValues.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

namespace printing {

namespace {

const QString kMissing = QStringLiteral("???");

} // namespace

// Not kept per item: without the keys of the heading's table a list
// edition would print its first line's value on every line.
QVariant ItemValueResolver::heading(PrintEngine& engine, int item)
{
    const LayoutItem& it = engine.layout().items[item];
    const auto preset = engine.headingCache().constFind(item);
    if (preset != engine.headingCache().constEnd())
        return *preset;
    return engine.callForm(kCallHeading, {it.heading});
}

QVariant ItemValueResolver::objectField(PrintEngine& engine, int item)
{
    const LayoutItem& it = engine.layout().items[item];
    EditionLanguage* language = engineServices().language;
    ScriptList* list = language ? language->list(it.name) : nullptr;
    if (!list || !list->positioned())
        return kMissing;
    return list->field(it.expression);
}

QVariant ItemValueResolver::named(PrintEngine& engine, const QString& name)
{
    const QString wanted = name.trimmed().toUpper();
    for (const Heading& h : engine.editionType().headings)
        if (h.name.trimmed().toUpper() == wanted)
            return engine.callForm(kCallHeading, {h.number});
    return QVariant();
}

QString ItemValueResolver::format(const QVariant& value, const QString& format)
{
    return FormateValeurEdition(value, format);
}

ItemValueResolver& defaultResolver()
{
    static ItemValueResolver r;
    return r;
}

} // namespace printing
