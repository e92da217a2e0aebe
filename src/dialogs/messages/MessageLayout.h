#pragma once

#include <QList>

namespace messages {

// Sizes of the message window, in pixels, from the sizes of its parts.
struct MessageLayoutInput {
    int labelLeft = 0;
    int labelWidth = 0; // already limited to the widest text line
    int labelBottom = 0;
    int iconBottom = 0;
    int widestCaption = 0; // text width of the widest button caption
    int buttonCount = 1;
    int buttonHeight = 0;
    int frameWidth = 0; // window width minus inner width
    int titleWidth = 0; // what the title bar needs to show the whole title
};

struct MessageLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    int buttonTop = 0;
    int buttonWidth = 0;
    QList<int> buttonLefts;
};

// 6000 twips at 15 twips a pixel: the widest a message line may be.
constexpr int kMaxLabelWidth = 400;

MessageLayout layoutMessage(const MessageLayoutInput& in);

} // namespace messages
