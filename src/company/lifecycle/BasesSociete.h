#pragma once

#include "platform/dao/Forward.h"

#include <memory>

// The open company's print-layout database (`PrmEdt.mdb`), held for the
// print engine; the company database itself is held by the table access.
std::shared_ptr<dao::Database> baseEditions();
void setBaseEditions(std::shared_ptr<dao::Database> base);
