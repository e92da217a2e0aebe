#pragma once

#include <QString>

// The accounting account proposed for a third party's code: the root
// ("411" customers) and the last six characters of the code without its
// blanks, zero-padded on the left ("12" gives "411000012"); a character
// an account cannot hold becomes "0".
QString CompteTiers(const QString& racine, const QString& code);
