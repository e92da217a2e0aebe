#pragma once

#include <QString>
#include <QVariant>

// Settings files: the shared `Pradel.ini` of the data directory and the
// company's `Ste.ini`. Values are plain texts; a missing key, section or
// file reads as the empty text. A write that fails leaves the file as it
// was; a full disk or a disk error is told to the user (once for a run of
// failures of one file), a read-only file is not.

// Paths of the two files (Windows-style or native). The start-up sets the
// shared one, the opening of a company the company one; an empty path reads
// empty and ignores writes.
void setSharedSettingsPath(const QString& path);
QString sharedSettingsPath();
void setCompanySettingsPath(const QString& path);
QString companySettingsPath();

// Values longer than 499 characters are cut, as the platform's buffer does.
QString LitParametre(const QString& section, const QString& cle);
void EcritParametre(const QString& section, const QString& cle, const QVariant& valeur);
QString LitParametreDossier(const QString& section, const QString& cle);
void EcritParametreDossier(const QString& section, const QString& cle, const QVariant& valeur);

void EffaceParametre(const QString& section, const QString& cle);
void EffaceParametreDossier(const QString& section, const QString& cle);
void EffaceParametreFichier(const QString& fichier, const QVariant& section, const QVariant& cle);

// The yes forms a setting may be written in: "OUI", "O", "VRAI",
// "V", "1", "-1", in any case, blanks around ignored.
bool settingIsTrue(const QString& valeur);
