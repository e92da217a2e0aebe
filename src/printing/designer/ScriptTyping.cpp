/*
 * Picks the character a typed star becomes by testing whether the end of the given text lies
 * outside a literal.
 */
#include "printing/designer/ScriptTyping.h"

#include "printing/language/ScriptText.h"

namespace printing::designer {

QString typedStar(const QString& lineBeforeCaret)
{
    return language::outsideLiteral(lineBeforeCaret, lineBeforeCaret.size()) ? QStringLiteral("×")
                                                                             : QStringLiteral("*");
}

} // namespace printing::designer
