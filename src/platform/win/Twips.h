#pragma once

#include <cmath>

// Sizes and positions of forms are written in twips; the screen counts 15
// twips to a pixel, both ways.
namespace win {

constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

inline int pixelsToTwips(double pixels)
{
    return static_cast<int>(std::lround(pixels * TwipsPerPixel));
}

} // namespace win
