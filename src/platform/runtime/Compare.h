#pragma once

#include <QVariant>

namespace runtime {

// The language's comparison of two variant values: numbers (booleans as -1
// and 0) compare as numbers, texts as texts (binary, case counts), and a
// number is below any text. An invalid QVariant is Empty: 0 against a
// number, "" against a text. Returns -1, 0 or 1.
int CompareValues(const QVariant& left, const QVariant& right);

} // namespace runtime
