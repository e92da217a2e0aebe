#pragma once

#include <QString>
#include <QVariant>

// The arithmetic of computed columns: a value followed by operations, as an
// import formula ("10.5*1.2") or an export format ("12.5/100") makes it.
// "+" and "-" share one priority, "*" and "/" a higher one, equal priorities
// run left to right, parentheses group; a sign right after an operator
// belongs to the number (5*-2). Numbers are read as far as they go, with a
// point for decimals. x / 0 is x. An empty expression gives a null value.
//
// More than 19 operations waiting at once is refused: RuntimeError 5 whose
// text says so.
QVariant EvalueExpression(const QString& expression);

// The check hook of the import format code "S": no check is defined, so
// every value passes.
bool VerifieExpression(const QString& valeur, const QString& controle, int modele);

// The text an operation waiting too long gives (shown by the callers).
QString texteExpressionTropLongue();
