#pragma once

#include "platform/dao/Catalog.h"

#include <QVariant>

// What a new row holds in a field nobody sets: the field's default value.
namespace dao::detail {

// Stored value back to the engine's type, as a read would give it.
QVariant engineValue(int type, const QVariant& stored);
// A default that gives another value from one day or moment to the next.
bool readsTheClock(const FieldInfo& f);
// The default as AddNew gives it (an engine value); Null when none.
QVariant defaultValueOf(const FieldInfo& f);

} // namespace dao::detail
