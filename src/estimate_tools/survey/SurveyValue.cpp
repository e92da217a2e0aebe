/*
 * Builds and converts the tagged values that variables and tokens carry. Each factory fills only
 * the field its kind uses and leaves the others at their defaults, which the equality test relies
 * on. The conversions branch on the kind: toNumber raises for an error, while toText gives an
 * empty text.
 */
#include "estimate_tools/survey/SurveyValue.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

namespace survey {

SurveyValue SurveyValue::number(double n)
{
    SurveyValue v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}

SurveyValue SurveyValue::truth(bool b)
{
    SurveyValue v;
    v.kind_ = Kind::Truth;
    v.number_ = b ? -1.0 : 0.0;
    return v;
}

SurveyValue SurveyValue::text(const QString& t)
{
    SurveyValue v;
    v.kind_ = Kind::Text;
    v.text_ = t;
    return v;
}

SurveyValue SurveyValue::error(int number)
{
    SurveyValue v;
    v.kind_ = Kind::Error;
    v.error_ = number;
    return v;
}

double SurveyValue::toNumber() const
{
    switch (kind_) {
    case Kind::Empty:
        return 0.0;
    case Kind::Number:
    case Kind::Truth:
        return number_;
    case Kind::Text:
        return runtime::CDbl(text_);
    case Kind::Error:
        break;
    }
    throw runtime::RuntimeError(13, QStringLiteral("Incompatibilité de type"));
}

QString SurveyValue::toText() const
{
    switch (kind_) {
    case Kind::Text:
        return text_;
    case Kind::Empty:
    case Kind::Error:
        return QString();
    default:
        // Number and Truth alone get here; toVariant hands a truth value on as a bool, so it is
        // not written as -1 or 0.
        return runtime::CStr(toVariant());
    }
}

QVariant SurveyValue::toVariant() const
{
    switch (kind_) {
    case Kind::Number:
        return number_;
    case Kind::Truth:
        return number_ != 0.0;
    case Kind::Text:
        return text_;
    default:
        return QVariant();
    }
}

bool SurveyValue::operator==(const SurveyValue& other) const
{
    // The kind counts too: Empty, number 0 and false all differ, though toNumber gives 0 for each.
    return kind_ == other.kind_ && number_ == other.number_ && text_ == other.text_ && error_ == other.error_;
}

} // namespace survey
