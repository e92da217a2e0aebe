#pragma once

#include <QString>
#include <stdexcept>

namespace runtime {

// The one run-time error of the program: the language's own errors (6
// overflow, 11 division by zero, 13 type mismatch, 53 file not found, ...)
// and the database engine's (3021, 3022, 3260, ...) share it, so callers can
// branch on the number as the original tables of error numbers do.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace runtime
