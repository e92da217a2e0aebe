#pragma once

#include <QString>

// The machine's fax settings, in "ZUV.ini" of the machine's settings folder
// (beside the workstation file): section "ZUVFAX", keys "PORT", "ENTETE",
// "TENTATIVE", "PREFIXE", "UTIL". A missing key reads "".
QString LitParametreFax(const QString& section, const QString& cle);
void EcritParametreFax(const QString& section, const QString& cle, const QString& valeur);

namespace fax {

inline const QString kFaxSection = QStringLiteral("ZUVFAX");

QString machineSettingsFile();
// The folder of the machine's settings, where its fax server answers.
QString machineFolder();

} // namespace fax
