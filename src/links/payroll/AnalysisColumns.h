#pragma once

#include "platform/dao/Forward.h"

// Brings the labour analysis template `SysAnaMo` in line with the employee
// rubrics: the "Nb" and "Montant" columns of rubrics that no longer exist
// go, those of new rubrics come; the hour categories' columns are never
// touched. When a column changed, every "Tmp_AnaMo" copy is dropped so that
// the next analysis copies the new layout. True when a column changed;
// nothing is done without the template.
bool alignLabourAnalysisColumns(dao::Database& db);
