/*
 * Tracks which window holds each work. A key waits after taken() until windowOpened() ties all
 * waiting keys to that window, and given() drops it at either stage.
 */
#include "core/messages/WorkHolders.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

namespace workholders {

namespace {

struct Registry {
    QStringList waiting;
    QHash<QString, QPointer<QObject>> held;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// An exclusive work is written "X 96" in the task file, and read back so.
QString normalised(const QString& key)
{
    // "X 96" and "96" become the same key, "96".
    const QString k = key.trimmed();
    return k.startsWith(QLatin1String("X ")) ? k.mid(2).trimmed() : k;
}

} // namespace

void taken(const QString& key)
{
    const QString k = normalised(key);
    // A work taken again loses its former window and waits for the next one.
    registry().held.remove(k);
    if (!registry().waiting.contains(k))
        registry().waiting << k;
}

void given(const QString& key)
{
    const QString k = normalised(key);
    registry().waiting.removeAll(k);
    registry().held.remove(k);
}

void windowOpened(QObject* window)
{
    if (!window)
        return;
    for (const QString& k : std::as_const(registry().waiting))
        registry().held.insert(k, window);
    registry().waiting.clear();
}

QObject* holder(const QString& key)
{
    // The QPointer turns null when its window is destroyed, so a closed and deleted window is
    // never returned.
    return registry().held.value(normalised(key)).data();
}

} // namespace workholders
