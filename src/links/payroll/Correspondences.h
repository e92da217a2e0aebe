#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// One line of the correspondence grid: this program's hour category or
// employee rubric and the payroll rubric that receives it.
struct CorrespondenceLine {
    QString code;
    QString label;
    QString payrollCode;
};

// The seven hour categories, then the employee rubrics in their order, each
// with its stored payroll code ("" when none).
QList<CorrespondenceLine> readCorrespondences(dao::Database& db);

// The first line whose payroll code the dossier's catalogue refuses; -1
// when all pass. Without a catalogue every non-empty code is refused: it
// cannot be checked.
int firstIncorrectCorrespondence(const QList<CorrespondenceLine>& lines, dao::Recordset* catalogue,
                                 bool withExtensions);

// Replaces the stored correspondences by one row per line, empty payroll
// codes included, in one transaction; false when a row could not be written
// (reported, nothing changed).
bool saveCorrespondences(dao::Database& db, const QList<CorrespondenceLine>& lines);
