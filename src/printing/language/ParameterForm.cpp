/*
 * Maps a parameter's written type to a number and converts the user's entry to match, a double for
 * type 1 and text for the others.
 */
#include "printing/language/ParameterForm.h"

#include "platform/runtime/Conversions.h"

namespace printing::language {

int parameterType(const QString& type)
{
    const QString t = type.trimmed();
    bool number = false;
    const int n = t.toInt(&number);
    // Digits settle the matter before the word tests: "2" gives 2, "9" gives 0.
    if (number)
        return n >= 0 && n <= 7 ? n : 0;
    const QString head = t.left(3).toUpper();
    if (head == QLatin1String("DAT"))
        return 2;
    if (head == QLatin1String("NUM"))
        return 1;
    if (head == QLatin1String("MUL"))
        return 3;
    return 0;
}

QVariant parameterValue(const FormParameter& parameter, const QVariant& entered)
{
    if (parameterType(parameter.type) == 1)
        return runtime::IsNumeric(entered) ? runtime::CDbl(entered) : 0.0;
    return runtime::CStr(entered);
}

} // namespace printing::language
