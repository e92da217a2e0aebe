/*
 * Reduces an item's fill and line to black, white and one grey, and converts stored colours to
 * Qt's. A colour is judged by the nearest of sixteen standard ones, whose index tells whether it
 * counts as dark.
 */
#include "printing/drawing/ColourReduction.h"

#include <array>

namespace printing {

namespace {

// Red is in the low byte, then green, then blue.
constexpr qint32 rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr std::array<qint32, 16> kStandard = {
    rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),     rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0),   rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),     rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0),   rgb(255, 255, 255),
};

constexpr qint32 kBlack = rgb(0, 0, 0);
constexpr qint32 kWhite = rgb(255, 255, 255);
constexpr int kGrey = 7;

int red(qint32 c) { return c & 0xFF; }
int green(qint32 c) { return (c >> 8) & 0xFF; }
int blue(qint32 c) { return (c >> 16) & 0xFF; }

bool darkFill(int index) { return index <= 6 || index == 8; }
bool darkInk(int index) { return index <= 9 || index == 12; }

} // namespace

// The mask wraps the index, so 16 gives colour 0.
qint32 qbColour(int index) { return kStandard[size_t(index & 15)]; }

int nearestStandardColour(qint32 colour)
{
    int best = 0;
    int bestDistance = 0;
    for (int i = 0; i < 16; ++i) {
        const qint32 s = qbColour(i);
        const int dr = red(s) - red(colour);
        const int dg = green(s) - green(colour);
        const int db = blue(s) - blue(colour);
        const int d = dr * dr + dg * dg + db * db;
        // On equal distances the lower index stays.
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QColor toQColor(qint32 colour) { return QColor(red(colour), green(colour), blue(colour)); }

ItemColours reduceColours(ItemColours c, bool dataItem)
{
    const auto ink = [](qint32 colour) { return colour == kNoColour || colour == kWhite ? colour : kBlack; };
    if (c.fill == kNoColour || c.fill == kWhite) {
        c.line = ink(c.line);
        return c;
    }
    // On a fill turned black, a data item's ink becomes white to stay readable, even where it had
    // no colour.
    if (darkFill(nearestStandardColour(c.fill))) {
        c.fill = kBlack;
        c.line = dataItem ? kWhite : kBlack;
        return c;
    }
    c.fill = qbColour(kGrey);
    // On grey, a blue line (index 9) turns black and a yellow one (14) white.
    if (c.line != kNoColour)
        c.line = darkInk(nearestStandardColour(c.line)) ? kBlack : kWhite;
    return c;
}

} // namespace printing
