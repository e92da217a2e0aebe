#include "shell/menus/EntryPoints.h"

#include <QHash>

namespace menus {

namespace {

QHash<QString, EntryPoint>& registry()
{
    static QHash<QString, EntryPoint> entries;
    return entries;
}

// "new frmX.Methode" names the same entry point as "frmX.Methode": the
// subsystem makes the new instance.
QString key(const QString& name)
{
    QString k = name.trimmed();
    if (k.startsWith(QLatin1String("new "), Qt::CaseInsensitive))
        k = k.mid(4).trimmed();
    return k.toLower();
}

} // namespace

void registerEntryPoint(const QString& name, EntryPoint entry)
{
    registry().insert(key(name), std::move(entry));
}

void unregisterEntryPoint(const QString& name)
{
    registry().remove(key(name));
}

bool hasEntryPoint(const QString& name)
{
    return registry().contains(key(name));
}

bool callEntryPoint(const QString& name, const EntryCall& call)
{
    const auto it = registry().constFind(key(name));
    if (it == registry().constEnd() || !*it)
        return false;
    // A copy: the entry point may unregister itself.
    const EntryPoint entry = *it;
    entry(call);
    return true;
}

} // namespace menus
