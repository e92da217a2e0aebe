#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The marker "<ORIGINE name>" of a script names the clause of the master
// layout database it was taken from.
namespace printing::designer {

// The first marker line commented out, after a line "'Script modifié";
// the script as it is when it carries no marker.
QString markChangedScript(const QString& script);

// The script of origin the text's first marker names: the type's default
// script when it carries the same name, else the first layout of the type
// in `master` whose script does; "" when none.
QString ScriptClauseOrigine(const QString& text, const QString& defaultScript, dao::Database* master,
                            const QString& type);

} // namespace printing::designer
