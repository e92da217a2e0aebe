/*
 * Holds the entry check and the label ending that the input window applies to users and test
 * answers alike.
 */
#include "dialogs/input/InputRequest.h"

#include "platform/runtime/Strings.h"

bool inputAccepted(const QString& text, bool emptyAllowed)
{
    return emptyAllowed || !runtime::Trim(text).isEmpty();
}

QString inputLabel(const QString& label)
{
    const QString trimmed = runtime::Trim(label);
    return trimmed.endsWith(QLatin1Char(':')) ? trimmed : trimmed + QStringLiteral(" :");
}
