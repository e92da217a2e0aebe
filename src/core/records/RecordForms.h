#pragma once

#include "core/records/RecordForm.h"

#include <QString>

#include <functional>
#include <memory>

// The record forms of tables, filled at start by the layers that build
// them, so a form lower down can offer one in its existence checks.
namespace records {

using RecordFormMaker = std::function<std::shared_ptr<RecordForm>()>;

// An empty maker removes the table's form.
void setRecordFormMaker(const QString& table, RecordFormMaker maker);
// A new record form of the table; none while no layer gives one.
std::shared_ptr<RecordForm> recordFormFor(const QString& table);

} // namespace records
