/*
 * Matches text against a LIKE pattern in two stages. The constructor compiles the pattern once
 * into a list of elements, and matches() then walks that list beside the text, going back to the
 * latest "*" on a mismatch. Pattern and text pass through the same case folding, so both sides are
 * compared code point by code point.
 */
#include "platform/dao/sql/LikePattern.h"

#include <QChar>
#include <QList>

namespace dao::sql {

namespace {

std::u32string folded(const QString& s)
{
    std::u32string out;
    // UCS-4 makes a character outside the basic plane one unit, so "?" takes it whole instead of
    // half a surrogate pair.
    const QList<uint> ucs4 = s.toUcs4();
    out.reserve(ucs4.size());
    for (uint c : ucs4)
        out.push_back(foldCase(char32_t(c)));
    return out;
}

} // namespace

char32_t foldCase(char32_t c)
{
    return char32_t(QChar::toLower(uint(c)));
}

LikePattern::LikePattern(const QString& pattern)
{
    const std::u32string p = folded(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        Element e{};
        switch (p[i]) {
        case U'*':
            // A run of "**" means the same as "*", so the repeat adds no element.
            if (!elements_.empty() && elements_.back().kind == Element::Kind::AnyRun)
                continue;
            e.kind = Element::Kind::AnyRun;
            break;
        case U'?':
            e.kind = Element::Kind::AnyOne;
            break;
        case U'#':
            e.kind = Element::Kind::Digit;
            break;
        case U'[': {
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) {  // an unclosed "[" stands for itself
                e.kind = Element::Kind::Literal;
                e.c = p[i];
                break;
            }
            e.kind = Element::Kind::Set;
            size_t j = i + 1;
            // "!" negates when something follows it in the list; "[!]" is a set holding "!"
            // itself.
            if (j < close && p[j] == U'!' && close > j + 1) {
                e.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // A dash makes a range only between two characters: "[a-c]" is one range, while
                // "[a-]" holds "a" and "-".
                if (j + 2 < close && p[j + 1] == U'-') {
                    e.ranges.emplace_back(p[j], p[j + 2]);
                    j += 2;
                } else {
                    e.ranges.emplace_back(p[j], p[j]);
                }
            }
            // The loop's own increment then steps past the "]".
            i = close;
            break;
        }
        default:
            e.kind = Element::Kind::Literal;
            e.c = p[i];
            break;
        }
        elements_.push_back(std::move(e));
    }
}

bool LikePattern::matchesOne(const Element& e, char32_t c)
{
    switch (e.kind) {
    case Element::Kind::Literal:
        return c == e.c;
    case Element::Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Element::Kind::Set: {
        bool in = false;
        for (const auto& [from, to] : e.ranges)
            in = in || (c >= from && c <= to);
        return in != e.negated;
    }
    // AnyOne ends here; matches() handles AnyRun before calling.
    default:
        return true;
    }
}

// Every element but "*" takes one character, so remembering the last "*"
// is enough to backtrack: linear in practice, never exponential.
bool LikePattern::matches(const QString& text) const
{
    const std::u32string t = folded(text);
    const size_t m = elements_.size();
    size_t p = 0, i = 0;
    // star == m means no "*" has been met yet.
    size_t star = m, starAt = 0;
    while (i < t.size()) {
        if (p < m && elements_[p].kind == Element::Kind::AnyRun) {
            star = p++;
            starAt = i;
        } else if (p < m && matchesOne(elements_[p], t[i])) {
            ++p;
            ++i;
        } else if (star < m) {
            // Let the last "*" swallow one more character and retry after it. For "*ab" on "aab",
            // "b" fails against the second "a", so matching restarts there and succeeds.
            p = star + 1;
            i = ++starAt;
        } else {
            return false;
        }
    }
    // The text is used up; a trailing "*" may still match nothing.
    while (p < m && elements_[p].kind == Element::Kind::AnyRun)
        ++p;
    return p == m;
}

} // namespace dao::sql
