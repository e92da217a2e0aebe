/*
 * Computes the message window's size and a centred row of equally wide buttons from the measured
 * parts.
 */
#include "dialogs/messages/MessageLayout.h"

#include <algorithm>

namespace messages {

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
} // namespace

MessageLayout layoutMessage(const MessageLayoutInput& in)
{
    MessageLayout out;
    out.windowWidth = in.labelLeft + in.labelWidth + px(400);
    out.buttonWidth = in.widestCaption + 33;
    const int pitch = out.buttonWidth + 10;
    const int last = std::max(0, in.buttonCount - 1);
    // For two buttons with a widest caption of 37, each is 70 wide and the row 150; an inner width
    // of 290 puts them at 70 and 150.
    const int rowWidth = (last + 1) * out.buttonWidth + last * 10;
    out.buttonTop = std::max(in.labelBottom, in.iconBottom) + 20;
    out.windowWidth = std::max({out.windowWidth, rowWidth + 2 * in.labelLeft, in.titleWidth});
    const int inner = out.windowWidth - in.frameWidth;
    const int first = (inner - rowWidth) / 2;
    for (int i = 0; i <= last && in.buttonCount > 0; ++i)
        out.buttonLefts << first + i * pitch;
    out.windowHeight = out.buttonTop + in.buttonHeight + px(600);
    return out;
}

} // namespace messages
