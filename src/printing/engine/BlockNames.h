#pragma once

#include <QString>
#include <QStringList>

// Block and list names as the layout language writes them.
namespace printing {

// Names compare without case and surrounding spaces.
inline QString nameKey(const QString& name) { return name.trimmed().toUpper(); }

// Names of a list; names in parentheses only count in heights.
QStringList listedNames(const QString& text, bool withParenthesised);

} // namespace printing
