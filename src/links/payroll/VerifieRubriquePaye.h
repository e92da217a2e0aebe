#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Checks a payroll code against the dossier's rubric catalogue and returns
// the rubric's (or payroll variable's) label, "" when the code is refused.
// With extensions (the older `Rubrique` catalogue) the code is rewritten as
// rubric + "." + extension (ABC becomes ABC.BASE), and emptied when the
// rubric is unknown. Extensions are compared without regard to case.
QString VerifieRubriquePaye(dao::Recordset* catalogue, QString& code, bool withExtensions,
                            bool showMessages = false);
