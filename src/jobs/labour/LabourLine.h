#pragma once

#include <QMap>
#include <QString>
#include <QVector>

namespace labour {

// The site an employee's hours are booked on, or the employee whose hours
// are booked on a site: the two views of one row of hours.
enum class LabourView { Site, Employee };

// "SALARI" is the view by employee; anything else the view by site.
LabourView labourViewOf(const QString& typeScroll);
QString labourViewCode(LabourView view);

// One grid line: an employee on a site over the period, its hours per
// column, and the part of them split over the site's tranches.
struct LabourLine {
    QString site;
    int employee = 0;
    QString label;
    QString info;
    QVector<double> hours;
    QMap<int, QVector<double>> splits;   // tranche -> hours per column
    bool changed = false;
    // The line's stored rows as they were read (rowsState): a save finding
    // them otherwise was overtaken by another workstation.
    QString stored = {};

    bool hasCode(LabourView view) const { return view == LabourView::Site ? employee != 0 : !site.isEmpty(); }
    QString code(LabourView view) const
    {
        return view == LabourView::Site ? (employee ? QString::number(employee) : QString()) : site;
    }
    double split(int column) const
    {
        double sum = 0;
        for (const QVector<double>& h : splits)
            sum += column < h.size() ? h[column] : 0;
        return sum;
    }
};

} // namespace labour
