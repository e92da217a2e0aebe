#pragma once

#include <QString>
#include <QVariant>

namespace survey {

// A value of the survey language: nothing (Empty), a number, a truth value
// (-1 or 0 as a number), a text, or the error that stopped an evaluation.
class SurveyValue {
public:
    enum class Kind { Empty, Number, Truth, Text, Error };

    SurveyValue() = default;
    static SurveyValue number(double n);
    static SurveyValue truth(bool b);
    static SurveyValue text(const QString& t);
    static SurveyValue error(int number);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isError() const { return kind_ == Kind::Error; }
    bool isTruth() const { return kind_ == Kind::Truth; }
    int errorNumber() const { return kind_ == Kind::Error ? error_ : 0; }

    // As a number: Empty 0, true -1, a text read under the regional
    // settings. Raises 13 for a text that is no number and for an error.
    double toNumber() const;
    // As a text: numbers with the regional decimal, "Vrai"/"Faux", Empty "".
    QString toText() const;
    // Empty is an invalid QVariant, an error an invalid one too.
    QVariant toVariant() const;

    bool operator==(const SurveyValue& other) const;

private:
    Kind kind_ = Kind::Empty;
    double number_ = 0.0;
    QString text_;
    int error_ = 0;
};

} // namespace survey
