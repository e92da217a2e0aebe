#pragma once

#include "library/globalupdate/GlobalUpdateWalk.h"

#include <QString>

// "?#Confirmez-vous la mise à jour" of the items of `scope`, named by
// `noun` ("article", "ouvrage": a noun that takes "l'").
QString updateQuestion(const GlobalUpdateScope& scope, const QString& noun);
