#pragma once

#include <QString>
#include <QStringList>

// The support list of a follow-up: a tab, then each document code followed
// by a tab. A code is looked for with a tab on both sides, so "1" is never
// found inside "D1" nor "D1" inside "D10".
namespace followup {

bool holdsSupport(const QString& list, const QString& code);
// The list with `code` appended when it is not there yet.
QString withSupport(const QString& list, const QString& code);
// The list without `code`; empty when no code is left.
QString withoutSupport(const QString& list, const QString& code);
// 1 for the first code of the list, 0 when it is not there.
int supportRank(const QString& list, const QString& code);
QStringList supportCodes(const QString& list);

} // namespace followup
