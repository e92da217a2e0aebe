#pragma once

#include <cstdint>
#include <cstring>

// The engine's text order: case is ignored entirely ("élan" = "ÉLAN"), accents
// are ignored first and then break ties, unaccented before accented ("cote" <
// "coté" < "côte" < "côté"), so the order is stable and the same on every
// workstation. Every text column and index of our files uses it, under
// `dao::kCollationName`, registered on each connection by the database layer.
// Kept below the database layer and the SQL translator so both fold text the same way.
namespace dao {

inline constexpr char kCollationName[] = "FRNOCASE";

namespace collation {

// Primary weight of a code point (lowercase, accent removed) and its accent
// rank (0 when unaccented). A ligature maps to its first letter here; the
// second comes from `ligatureTail`.
struct Weight {
    char32_t base;
    char32_t accent;
};

inline char32_t ligatureTail(char32_t c)
{
    switch (c) {
    case U'\u0152': case U'\u0153': return U'e'; // oe
    case U'\u00C6': case U'\u00E6': return U'e'; // ae
    case U'\u00DF': return U's';                 // ss
    default: return 0;
    }
}

inline Weight weightOf(char32_t c)
{
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z')
            return {c + 32, 0};
        return {c, 0};
    }
    // Latin-1 supplement and Latin extended-A: the letters French writes.
    static constexpr struct { char32_t from, to; char base; } ranges[] = {
        {0xC0, 0xC5, 'a'}, {0xC7, 0xC7, 'c'}, {0xC8, 0xCB, 'e'}, {0xCC, 0xCF, 'i'},
        {0xD0, 0xD0, 'd'}, {0xD1, 0xD1, 'n'}, {0xD2, 0xD6, 'o'}, {0xD8, 0xD8, 'o'},
        {0xD9, 0xDC, 'u'}, {0xDD, 0xDD, 'y'}, {0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'},
        {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF0, 0xF0, 'd'}, {0xF1, 0xF1, 'n'},
        {0xF2, 0xF6, 'o'}, {0xF8, 0xF8, 'o'}, {0xF9, 0xFC, 'u'}, {0xFD, 0xFD, 'y'},
        {0xFF, 0xFF, 'y'}, {0x178, 0x178, 'y'},
        {0x152, 0x153, 'o'}, {0xC6, 0xC6, 'a'}, {0xE6, 0xE6, 'a'}, {0xDF, 0xDF, 's'},
    };
    for (const auto& r : ranges) {
        if (c >= r.from && c <= r.to) {
            // Upper and lower case of one accented letter share the accent rank.
            char32_t lower = c;
            if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
                lower = c + 0x20;
            else if (c == 0x178)
                lower = 0xFF;
            else if (c == 0x152)
                lower = 0x153;
            return {char32_t(r.base), lower};
        }
    }
    if (c >= 0x100 && c <= 0x17F) // other Latin extended-A: pairs upper/lower
        return {c | 1u, 0};
    return {c, 0};
}

// Decodes one UTF-8 sequence; a malformed byte stands for itself.
inline char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : 0;
    char32_t c = (extra == 3) ? (b & 0x07) : (extra == 2) ? (b & 0x0F) : (b & 0x1F);
    if (extra == 0 || end - p < extra)
        return b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

// Walks the primary weights of a UTF-8 text, expanding ligatures.
class PrimaryReader {
public:
    PrimaryReader(const void* data, int size)
        : p_(static_cast<const unsigned char*>(data)), end_(p_ + (size < 0 ? 0 : size)) {}
    bool atEnd() const { return pending_ == 0 && p_ >= end_; }
    // Returns the next primary weight and its accent rank.
    Weight next()
    {
        if (pending_) {
            Weight w{pending_, 0};
            pending_ = 0;
            return w;
        }
        char32_t c = nextCodePoint(p_, end_);
        pending_ = ligatureTail(c);
        return weightOf(c);
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    char32_t pending_ = 0;
};

// Three-way comparison of two UTF-8 texts in the engine's order, decoding
// every character.
inline int compareGeneral(const void* a, int na, const void* b, int nb)
{
    PrimaryReader ra(a, na), rb(b, nb);
    int accentOrder = 0;
    while (!ra.atEnd() && !rb.atEnd()) {
        Weight wa = ra.next(), wb = rb.next();
        if (wa.base != wb.base)
            return wa.base < wb.base ? -1 : 1;
        if (accentOrder == 0 && wa.accent != wb.accent)
            accentOrder = wa.accent < wb.accent ? -1 : 1;
    }
    if (!ra.atEnd())
        return 1;
    if (!rb.atEnd())
        return -1;
    return accentOrder;
}

// The same order. Equal bytes, and ASCII letters equal but for their
// case, weigh nothing: they are passed over, eight at a time while the texts
// agree byte for byte, and only from the character holding the first
// difference is the text decoded. The ASCII characters most texts are made
// of are told apart without decoding at all.
inline int compare(const void* a, int na, const void* b, int nb)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t wa;
        std::uint64_t wb;
        std::memcpy(&wa, pa + i, 8);
        std::memcpy(&wb, pb + i, 8);
        if (wa != wb)
            break;
    }
    for (; i < n; ++i) {
        unsigned char ca = pa[i];
        unsigned char cb = pb[i];
        if (ca == cb)
            continue;
        if ((ca | cb) & 0x80)
            break;
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == n && na == nb)
        return 0;
    // Back to where a character starts in both texts: a byte that goes on a
    // sequence may belong to the character before it.
    const auto continues = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (i > 0 && ((i < na && continues(pa[i])) || (i < nb && continues(pb[i]))))
        --i;
    return compareGeneral(pa + i, na - i, pb + i, nb - i);
}

} // namespace collation
} // namespace dao
