#pragma once

#include <QString>
#include <vector>

namespace dao::sql {

// A pattern of the engine's LIKE: "*" any run, "?" one character, "#" one
// digit, "[abc]", "[a-z]" and "[!abc]" one character of (or not of) a list,
// "[*]" a literal wildcard. Letters match whatever their case, accents count
// (the order of the layer's collation).
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);

    bool matches(const QString& text) const;

private:
    struct Element {
        enum class Kind { Literal, AnyRun, AnyOne, Digit, Set };
        Kind kind;
        char32_t c = 0;                                 // Literal, folded
        bool negated = false;                           // Set
        std::vector<std::pair<char32_t, char32_t>> ranges;  // Set, folded
    };

    static bool matchesOne(const Element& e, char32_t c);

    std::vector<Element> elements_;
};

// Case folded, accent kept: the unit LIKE and the collation compare by.
char32_t foldCase(char32_t c);

} // namespace dao::sql
