#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace runtime {

// The sections of a number picture applied to a number (see Format).
QString formatNumber(double value, const QStringList& sections);

// A number picture read once and applied to many numbers, as formatNumber
// would (a survey shows each of its lines by the same picture).
class NumberPicture {
public:
    // `shortcuts` false keeps to the general path (the two must agree).
    explicit NumberPicture(const QStringList& sections, bool shortcuts = true);
    ~NumberPicture();
    NumberPicture(const NumberPicture&) = delete;
    NumberPicture& operator=(const NumberPicture&) = delete;

    QString format(double value) const;

private:
    struct Sections;
    std::unique_ptr<Sections> sections_;
};

// A section shown as it stands: quotes and escapes resolved.
QString formatLiteralSection(const QString& section);

} // namespace runtime
