#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The values typed for query parameters: their checks, their conversion and
// the last ones typed, proposed again until the program ends.
namespace lists {

// The refusal of a typed value for a parameter of that type code (8 date,
// 10 text, other numeric); empty when accepted.
QString parameterTypeError(int type, const QString& caption, const QString& text);

// The value handed to the query: a date, a number or the text.
QVariant parameterValue(int type, const QString& text);

// The last text typed for a parameter name (case ignored); empty when none.
QString lastParameterValue(const QString& name);
void keepParameterValue(const QString& name, const QString& text);
void forgetParameterValues();

// The width of a parameter's field from its edit-field type and format,
// measuring texts with `measure`; 0 when the format gives none.
int CalcLargeur(int type, const QString& format, const std::function<int(const QString&)>& measure);

} // namespace lists
