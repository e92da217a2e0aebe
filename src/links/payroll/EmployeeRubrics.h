#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// The company's own employee rubrics (bonuses, allowances), one per line of
// a list of 20; a line without a code is empty.
inline constexpr int kEmployeeRubricLines = 20;

struct EmployeeRubricLine {
    QString code;
    QString label;
    QString value; // as entered
};

struct EmployeeRubrics {
    QList<EmployeeRubricLine> lines; // always kEmployeeRubricLines
    QString note;
};

// The first line the list may not be saved with: its number from 0 and the
// message to show; -1 when all is right.
struct RubricRefusal {
    int line = -1;
    QString message;
};

// The codes of the hour categories are reserved, with or without brackets.
bool isReservedRubricCode(const QString& code);

// The stored rows on the lines of their `Ordre`, the rest empty.
EmployeeRubrics readEmployeeRubrics(dao::Database& db);
RubricRefusal checkEmployeeRubrics(const QList<EmployeeRubricLine>& lines);
// Replaces the stored rubrics by the non-empty lines (`Ordre` = line number
// from 1), the note with the first of them, in one transaction; false when a
// row could not be written (reported, nothing changed).
bool saveEmployeeRubrics(dao::Database& db, const EmployeeRubrics& rubrics);
