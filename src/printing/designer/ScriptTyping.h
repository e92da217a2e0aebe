#pragma once

#include <QString>

namespace printing::designer {

// What a "*" typed after `lineBeforeCaret` enters: "×" outside a text
// literal of the line, where the language reads it as a product, else "*".
QString typedStar(const QString& lineBeforeCaret);

} // namespace printing::designer
