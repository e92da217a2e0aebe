#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <array>
#include <optional>

// The labels of the ten estimate states, kept in the company settings
// (`DefSte.EtatDevis0` to `EtatDevis9`).
using EstimateStateLabels = std::array<QString, 10>;

// The labels as stored; a settings row is created when there is none.
EstimateStateLabels readEstimateStates(dao::Database& db);

// A label as kept: right-trimmed, all blanks making it empty.
QString trimmedStateLabel(const QString& label);

// The non-empty labels moved up in their order; nothing when every label
// is empty.
std::optional<EstimateStateLabels> packEstimateStates(const EstimateStateLabels& labels);

// Writes the ten labels; false when the write was refused.
bool writeEstimateStates(dao::Database& db, const EstimateStateLabels& labels);
