/*
 * Checks the calendar's date arithmetic without a window or a database. moveDay turns a key press
 * into the day to go to, while fieldFormat and fieldText convert between a field's text and a
 * date. The cases are tables of days written as dd/MM/yyyy, where an empty string becomes an
 * invalid QDate and stands for no day.
 */
#include "dialogs/calendar/DayMoves.h"

#include <gtest/gtest.h>

using namespace calendar;

namespace {

// Text that does not parse, the empty string included, gives an invalid date. Invalid dates
// compare equal, so one comparison also covers refused moves.
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TEST(DayMovesTest, KeysLeadToTheirDay)
{
    struct Case {
        const char* from;
        int key;
        bool ctrl;
        const char* to; // "" refused
    };
    // Page keys move by a month, or by a year with Ctrl, and fall back to the last day when the
    // month is shorter: 31 March goes to 28 February. Up and Down move by a week within the month:
    // seven days before 5 March is in February, so it is refused, while Ctrl goes to the 1st or
    // the last day. Home and End stop at the month's edges if the week crosses them.
    const Case cases[] = {
        {"01/04/2026", Qt::Key_Left, false, "31/03/2026"},
        {"31/03/2026", Qt::Key_Right, false, "01/04/2026"},
        {"31/03/2026", Qt::Key_PageUp, false, "28/02/2026"},
        {"31/03/2028", Qt::Key_PageUp, false, "29/02/2028"},
        {"31/01/2026", Qt::Key_PageDown, false, "28/02/2026"},
        {"29/02/2028", Qt::Key_PageDown, true, "28/02/2029"},
        {"15/06/2026", Qt::Key_PageUp, true, "15/06/2025"},
        {"05/03/2026", Qt::Key_Up, false, ""},             // first week: beep
        {"05/03/2026", Qt::Key_Up, true, "01/03/2026"},
        {"12/03/2026", Qt::Key_Up, false, "05/03/2026"},
        {"26/03/2026", Qt::Key_Down, false, ""},
        {"26/03/2026", Qt::Key_Down, true, "31/03/2026"},
        {"11/03/2026", Qt::Key_Home, false, "09/03/2026"}, // Monday
        {"11/03/2026", Qt::Key_End, false, "15/03/2026"},  // Sunday
        {"02/04/2026", Qt::Key_Home, false, "01/04/2026"}, // Monday in March
        {"31/03/2026", Qt::Key_End, false, "31/03/2026"},
        {"11/03/2026", Qt::Key_Home, true, "01/03/2026"},
        {"11/03/2026", Qt::Key_End, true, "31/03/2026"},
        {"01/01/1930", Qt::Key_Left, false, ""},           // outside 1930-2099
        {"31/12/2029", Qt::Key_Right, false, "01/01/2030"},  // a guarantee's end
        {"15/06/2036", Qt::Key_PageDown, true, "15/06/2037"},
        {"31/12/2099", Qt::Key_Right, false, ""},
        {"15/06/2099", Qt::Key_PageDown, true, ""},
    };
    for (const Case& c : cases) {
        const Mouvement m = moveDay(d(c.from), c.key, c.ctrl);
        // A refused move still counts as handled; only its day is invalid. A key that means
        // nothing to the calendar, such as A below, is not handled.
        EXPECT_TRUE(m.handled);
        EXPECT_EQ(m.jour, d(c.to)) << c.from << " key " << c.key << (c.ctrl ? " ctrl" : "");
    }
    EXPECT_FALSE(moveDay(d("11/03/2026"), Qt::Key_A, false).handled);
}

TEST(DayMovesTest, PickerFieldFormats)
{
    const QDate today = d("10/03/2026");
    struct Case {
        const char* format;
        int type;
        const char* text;
        const char* output;
        const char* value;
    };
    // Letter case in the format does not matter. A month field gives the first of its month, so
    // "03/26" becomes 01/03/2026. Type 2 without a format is read as a full day; with neither, the
    // text is ignored and today is the value.
    const Case cases[] = {
        {"JMA", 0, "05/03/26", "dd/mm/yy", "05/03/2026"},
        {"jma", 0, "", "dd/mm/yy", ""},
        {"MA", 0, "03/26", "mm/yy", "01/03/2026"},
        {"", 2, "14/07/26", "dd/mm/yy", "14/07/2026"},
        {"", 0, "whatever", "dd", "10/03/2026"},
    };
    for (const Case& c : cases) {
        const FieldFormat f = fieldFormat(QString::fromLatin1(c.format), c.type, QString::fromLatin1(c.text), today);
        EXPECT_EQ(f.sortie, QString::fromLatin1(c.output)) << c.format;
        EXPECT_EQ(f.valeur, d(c.value)) << c.format << " " << c.text;
    }
    // The date a day field holds wins over its two-digit text; a month field keeps none.
    const QDate held(2031, 3, 15);
    // The text "15/03/31" does not say which century it means, but the held date does.
    EXPECT_EQ(fieldFormat(QStringLiteral("JMA"), 0, QStringLiteral("15/03/31"), today, held).valeur, held);
    EXPECT_EQ(fieldFormat(QString(), 2, QStringLiteral("15/03/31"), today, held).valeur, held);
    EXPECT_EQ(fieldFormat(QStringLiteral("MA"), 0, QStringLiteral("03/26"), today, held).valeur, d("01/03/2026"));
    EXPECT_EQ(fieldText(d("01/03/2026"), QStringLiteral("mm/yy")), QStringLiteral("03/26"));
    EXPECT_EQ(fieldText(d("05/03/2026"), QStringLiteral("dd/mm/yy")), QStringLiteral("05/03/26"));
    EXPECT_EQ(fieldText(d("05/03/2026"), QStringLiteral("dd")), QStringLiteral("05"));
}
