/*
 * Orders two variants by sorting each into Empty, Number or Text, then comparing as text or as
 * double.
 */
#include "platform/runtime/Compare.h"

namespace runtime {

namespace {

enum class Kind { Empty, Number, Text };

Kind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Kind::Empty;
    const int t = v.typeId();
    if (t == QMetaType::QString || t == QMetaType::QByteArray)
        return Kind::Text;
    return Kind::Number;
}

double comparableNumber(const QVariant& v)
{
    if (kindOf(v) == Kind::Empty)
        return 0.0;
    // True is -1, so it sorts below False.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    return v.toDouble();
}

template <class T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareValues(const QVariant& left, const QVariant& right)
{
    const Kind l = kindOf(left);
    const Kind r = kindOf(right);
    // A number is below a text whatever they hold: 5 against "1" gives -1. Empty beside a text
    // goes on to the text comparison as "".
    if (l == Kind::Text || r == Kind::Text) {
        if (l == Kind::Number)
            return -1;
        if (r == Kind::Number)
            return 1;
        return threeWay(left.toString(), right.toString());
    }
    return threeWay(comparableNumber(left), comparableNumber(right));
}

} // namespace runtime
