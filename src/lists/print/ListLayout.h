#pragma once

#include "lists/engine/ListColumn.h"
#include "printing/layouts/Layout.h"

#include <optional>

namespace lists {

// The list variable of a generated layout: the first three letters of each
// word of the view name, the first capitalised ("Liste des clients" gives
// "LisDesCli").
QString listVariable(const QString& nomVue);

// The built-in pattern of generated list layouts.
printing::Layout builtInLayout(const QString& nomVue);

// The layout printing the shown columns (width not 0) of a view: the
// model's column items repeated per column, scaled to fit 700 units. A
// model without a column value item gives the built-in one, after saying so.
printing::Layout viewLayout(const QString& nomVue, const QList<ListColumn>& colonnes,
                             const std::optional<printing::Layout>& modele);

} // namespace lists
