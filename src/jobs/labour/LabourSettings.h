#pragma once

#include <QChar>
#include <QString>

namespace labour {

// The company settings of the labour window (section "SuiviMo").
struct LabourSettings {
    QString view;          // "SUIVI" or "SALARI"
    QChar periodType;      // 'J', 'S' or 'M'
    int rubricCount = 0;
};

// A view other than "SALARI" reads as "SUIVI"; a period type other than
// "J", "S" or "M" as "J", which is then written back.
LabourSettings readLabourSettings();
void writeLabourSettings(QChar periodType, int rubricCount);

} // namespace labour
