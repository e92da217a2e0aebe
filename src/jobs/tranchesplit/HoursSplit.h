#pragma once

#include "platform/dao/Forward.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace followup {
class TrancheTree;
}
namespace labour {
class LabourSheet;
struct LabourPeriod;
} // namespace labour

// One employee's hours of one column on one site over the labour window's
// period, split over the site's tranches.
namespace tranchesplit {

struct HoursRow {
    int tranche = 0;
    QString nom; // indented by its depth
    double heures = 0;
};

// The tranches of the site in tree order, each name indented by two spaces
// per level below the first. A tranche without name is not shown; its
// sub-tranches are.
QVector<HoursRow> tranchesInOrder(const followup::TrancheTree& tree);

// The hours of column `rub` that the employee has on each tranche of the
// site over the period; tranche 0 left out.
QMap<int, double> storedSplit(dao::Database& db, int employee, const QString& site,
                              const labour::LabourPeriod& period, const QString& rub);

class HoursSplit {
public:
    // The split of line `row`, column `column` of the sheet. False when the
    // site has no tranche.
    bool open(dao::Database& db, const labour::LabourSheet& sheet, int row, int column);

    const QVector<HoursRow>& rows() const { return rows_; }
    void setHours(int row, double heures);
    double total() const;
    bool changed() const { return changed_; }
    // Writes the split through the sheet when it changed; false when that
    // was refused or failed (told).
    bool save(labour::LabourSheet& sheet);

private:
    QVector<HoursRow> rows_;
    int row_ = -1;
    int column_ = -1;
    bool changed_ = false;
};

} // namespace tranchesplit
