#pragma once

#include <QString>

namespace security {

// What to tell a user whose work meets this task-file entry: the document
// being worked on (document mode) or the work in progress, and where.
QString MessageTravailEnCours(const QString& entree, bool modeDocument = false);

} // namespace security
