#pragma once

#include <QString>

// A fixed-width tariff line built field by field: positions count from 1.
class TariffLine {
public:
    explicit TariffLine(int length = 0) : text_(length, QLatin1Char(' ')) {}
    TariffLine& put(int start, const QString& value)
    {
        if (text_.size() < start - 1 + value.size())
            text_ = text_.leftJustified(start - 1 + value.size());
        text_.replace(start - 1, value.size(), value);
        return *this;
    }
    // A number right-aligned on `width` digits with zeros.
    TariffLine& num(int start, int width, long long value)
    {
        return put(start, QString::number(value).rightJustified(width, QLatin1Char('0')));
    }
    operator QString() const { return text_; }

private:
    QString text_;
};
