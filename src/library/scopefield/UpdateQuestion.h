#pragma once

#include "library/globalupdate/ParcoursMaj.h"

#include <QString>

// "?#Confirmez-vous la mise à jour" of the items of `scope`, named by
// `noun` ("article", "ouvrage": a noun that takes "l'").
QString updateQuestion(const PorteeMaj& scope, const QString& noun);
