#pragma once

#include "platform/dao/Forward.h"

#include <exception>
#include <functional>

// A write the locked access refused; it has already told the user.
struct SaveRefused : std::exception {
    const char* what() const noexcept override { return "save refused"; }
};

// Saves the row being edited or added through the locked access, which waits
// on locks and reports conflicts; throws SaveRefused when it is not written,
// so the caller's transaction rolls back.
void saveRow(dao::Recordset& rs);

// The same for a write of its own, such as a row changed by its key.
void saveRow(const std::function<void()>& write);
