#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>

// Geometry of the calendar's month grid, in window pixels: seven columns of
// 20 px from x = `left` (5 unless the window is wider), the day names from y = 28 to 47, then the week rows
// sharing 96 px. A cell's index is row * 7 + column.
struct MonthGrid {
    static constexpr int kLeft = 5;
    static constexpr int kColumn = 20;
    static constexpr int kHeaderTop = 28;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kRowsTop = 48;
    static constexpr int kRowsHeight = 96;

    int left = kLeft;
    int annee = 0;
    int mois = 0;
    int firstCell = 0; // weekday of the 1st, Monday = 0
    int lastCell = 0;
    int rows = 0;          // 4 to 6

    static MonthGrid of(const QDate& jour);

    QRect header(int colonne) const;
    QRect cellRect(int index) const;
    // -1 outside the header; the column otherwise.
    int headerColumn(const QPoint& p) const;
    // The day under the point, null outside the month's days.
    QDate dayAtPoint(const QPoint& p) const;
    // The cell of a day of the month shown, -1 for another month.
    int cellIndexOf(const QDate& jour) const;
    QDate dayAt(int cellRect) const;
    int largeur() const { return kLeft + 7 * kColumn + 10; }
};
