#pragma once

#include <QChar>

// The line types of the body, and the continuation lines it shows under a
// head line without ever storing them.
namespace body {

inline constexpr QChar kSection{u'T'};
inline constexpr QChar kSubtotal{u'S'};
inline constexpr QChar kWork{u'O'};
inline constexpr QChar kSubWork{u'o'};
inline constexpr QChar kWorkText{u'\u00D6'};    // "Ö"
inline constexpr QChar kSubWorkText{u'\u00F6'}; // "ö"
inline constexpr QChar kText{u'E'};

inline bool isContinuation(QChar type)
{
    return type == kText || type == kWorkText || type == kSubWorkText;
}

inline bool isSectionOrSubtotal(QChar type)
{
    return type == kSection || type == kSubtotal;
}

// "Ö" under a work, "ö" under a sub-work, "E" under anything else.
inline QChar continuationOf(QChar head)
{
    if (head == kWork || head == kWorkText)
        return kWorkText;
    if (head == kSubWork || head == kSubWorkText)
        return kSubWorkText;
    return kText;
}

// Lines whose designation is cut into display lines at load.
inline bool isCutAtLoad(QChar type)
{
    return type == u'F' || type == u'M' || type == u'A' || type == u' ' || type == kWork || type == kSubWork;
}

// A line of a work's block that is not the work itself (nor its text).
inline bool isComponent(QChar type, int nivOuv)
{
    return nivOuv != 0 && type != kWork && type != kWorkText;
}

// Display modes 1 to 4: all lines; no continuation lines; works without
// their contents; works without contents or continuation lines.
inline bool LigneVisible(QChar type, int nivOuv, int mode)
{
    switch (mode) {
    case 2:
        return !isContinuation(type);
    case 3:
        return !isComponent(type, nivOuv);
    case 4:
        return !isContinuation(type) && !(nivOuv != 0 && type != kWork);
    default:
        return true;
    }
}

} // namespace body
