#pragma once

#include "jobs/labour/LabourColumns.h"
#include "jobs/labour/LabourLine.h"
#include "jobs/labour/LabourPeriod.h"
#include "platform/dao/Forward.h"

#include <QStringList>

#include <functional>

namespace labour {

// The name of an employee (view by site) or the label of a site (view by
// employee), on one line; `exists` tells whether the code is known.
QString lineLabel(dao::Database& db, LabourView view, const QString& code, bool* exists = nullptr);

// The hours of one site (or one employee) over one period, one line per
// employee (or site), as the labour window shows and edits them. The
// rules of entry answer with the message to show, empty when accepted.
class LabourSheet {
public:
    LabourSheet(dao::Database& db, LabourView view, QList<LabourColumn> columns);

    LabourView view() const { return view_; }
    const QList<LabourColumn>& columns() const { return columns_; }
    const QString& code() const { return code_; }
    const LabourPeriod& period() const { return period_; }
    const QList<LabourLine>& lines() const { return lines_; }

    // Every row of `code` in the period, gathered per other code; the lines
    // of before are dropped unsaved.
    void load(const QString& code, const LabourPeriod& period);

    // Asked for each site a line of the view by employee takes: empty when
    // the line may take it, otherwise the refusal to show.
    void setSiteHold(std::function<QString(const QString& site)> hold) { siteHold_ = std::move(hold); }

    int addLine();
    void removeLine(int row);
    // The codes are added as new lines; those already present are returned,
    // and the refusal of each code refused is added to `refusals`.
    QStringList addCodes(const QStringList& codes, QStringList* refusals = nullptr);
    QString setLineCode(int row, const QString& code);
    QString setHours(int row, int column, double hours);
    void setInfo(int row, const QString& info);
    // The hours of a column the line now has on `tranche`; the line's
    // hours are raised to the split ones when below.
    void setSplit(int row, int column, int tranche, double hours);
    // The column's hours of the line split over `tranches` (0: that tranche
    // no longer split) and written at once: tranche rows, and tranche-0 rows
    // holding what no tranche takes. The line's hours are raised to the split
    // ones when below; its other columns wait for the next save. False when
    // refused or failed (told), the line then as it was.
    bool saveSplit(int row, int column, const QMap<int, double>& tranches);

    double columnTotal(int column) const;
    bool hasChanges() const;

    // Writes the changed lines, in one transaction. False when refused or
    // failed (told); warns when rows already sent to payroll changed. The
    // lines of a site or an employee deleted meanwhile are not written: told,
    // the others written, and the sheet read again.
    bool save();
    // Deletes the line's rows of the period, then the line.
    bool deleteLine(int row);

private:
    bool writeInTransaction(const char* tag, const std::function<bool()>& write);
    QString labelOf(const LabourLine& line) const;
    bool codeExists(const QString& code) const;
    bool siteGone(const LabourLine& line) const;
    bool employeeGone(const LabourLine& line) const;
    void tellGone(QStringList sites, QStringList employees);

    dao::Database& db_;
    LabourView view_;
    QList<LabourColumn> columns_;
    QString code_;
    LabourPeriod period_;
    QList<LabourLine> lines_;
    int valuedEmployee_ = -1;
    std::function<QString(const QString&)> siteHold_;
};

} // namespace labour
