#pragma once

#include "printing/designer/DataEntries.h"
#include "printing/designer/ScriptAnalysis.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/Layout.h"

#include <QList>
#include <QString>

#include <utility>

// The data panel's "Fonctions Statistiques": the statistic the next field
// placed or clicked takes.
namespace printing::designer {

// The canvas's tool while a statistic waits for its field.
inline constexpr int kToolStatistic = 300;

// "Aucune" (0), "Somme" (4), "Cumul" (8), "Nombre" (16), "Moyenne" (32),
// "Minimum" (64), "Maximum" (128), in the menu's order.
const QList<std::pair<int, QString>>& statisticChoices();

// Whether `entry` takes a statistic: a numeric heading whose table is one
// of the script's lists, or a numeric field of a list.
bool statisticAllowed(const DataEntry& entry, const ScriptAnalysis& analysis, const QList<Heading>& headings);

// Gives a heading or list field the statistic `flag` (0 none) and the text
// that shows it; false for the other kinds.
bool applyStatistic(LayoutItem& item, int flag);

} // namespace printing::designer
