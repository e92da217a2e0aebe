#pragma once

#include <QString>

// A multi-line text on one line: each line break (CR LF, or a lone CR or
// LF as texts typed in our own windows hold) becomes one blank.
QString SupprimeRetourLigne(const QString& texte);
