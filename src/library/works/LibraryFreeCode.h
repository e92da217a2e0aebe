#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The code a new article or work proposed as `propose` is saved under:
// `propose` while no article and no work holds it, else the first free
// one after it. Called inside the saving transaction, whose write lock keeps
// other workstations from taking it before the row is written. Empty when
// none is left within `largeur` characters (reported).
QString freeLibraryCode(dao::Database& base, const QString& propose, int largeur);
