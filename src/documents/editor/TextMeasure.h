#pragma once

#include <QStringView>

namespace body {

// How wide a text is drawn in the grid's font. The window measures with its
// font; tests and batch work use a fixed width per character, so that texts
// are cut the same way on every machine.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(QStringView text) const = 0;
};

class FixedWidthMeasure : public TextMeasure {
public:
    explicit FixedWidthMeasure(int perCharacter = 1) : perCharacter_(perCharacter) {}
    int width(QStringView text) const override { return static_cast<int>(text.size()) * perCharacter_; }

private:
    int perCharacter_;
};

} // namespace body
