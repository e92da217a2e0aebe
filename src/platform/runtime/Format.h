#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace runtime {

// The language's Format with the pictures the program uses, under the
// regional settings:
// - numbers: "0" digit, "#" optional digit, "." decimal point, "," grouping
//   (when between digit placeholders), literal text and "\x"/"..." quoted
//   characters; up to four sections positive;negative;zero;null, an empty
//   section falling back to the first ("#,0.00;;#" shows zero as blank);
// - dates: d dd ddd dddd, m mm mmm mmmm (minutes after h), yy yyyy, h hh,
//   n nn, s ss, "/" the date separator, ":" the time separator, case
//   insensitive ("DDMMYY:HHNN").
// No picture gives the general form (CStr). A text that reads as a number or
// a date is formatted as one; other texts are returned unchanged.
QString Format(const QVariant& value, const QString& picture = QString());

class NumberPicture;

// A picture read once and applied to many values as Format applies it (an
// export shows a whole column by the same picture).
class FormatPicture {
public:
    explicit FormatPicture(const QString& picture);
    ~FormatPicture();
    FormatPicture(const FormatPicture&) = delete;
    FormatPicture& operator=(const FormatPicture&) = delete;

    QString apply(const QVariant& value) const;

private:
    QString picture_;
    QStringList sections_;
    bool date_ = false;
    std::unique_ptr<NumberPicture> number_;
};

} // namespace runtime
