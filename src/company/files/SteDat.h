#pragma once

#include "platform/files/WholeFile.h"

#include <QString>
#include <QStringList>

// The identity file `Ste.dat` of a company (name, data version, layout
// version) and the data directory's reference `Pradel.dat`.

// "7.5.3" and "Version : 7.5.3" give 75003, "7.5" 70000, "12" 12.
qint32 versionNumber(const QString& texte);

// dossier: a company folder name, or empty for the reference file. 0 when
// the folder, its `Pradel.mdb` or its identity file is missing.
qint32 LitVersionDossierStandard(const QString& dossier);
qint32 LitVersionDossierPlus(const QString& dossier);

// reorganiser is only set when the data is older than the program.
void VerifieVersionDossier(const QString& dossier, bool& okStructure, bool& okEditions, bool demander,
                           bool& reorganiser);

// Bring line 2 (data version) or line 3 (layout version) of the company's
// file up to the reference's; a read-only file stays read-only.
void EcritVersionDossierStandard(const QString& dossier);
void MajFichierSte(const QString& dossier);

namespace company {

inline constexpr auto kIdentityFile = "Ste.dat";
inline constexpr auto kReferenceIdentityFile = "Pradel.dat";
inline constexpr auto kCompanyDatabaseFile = "Pradel.mdb";
// The company's logo, in its folder. `DefSte.Logo` holds this name, relative
// to the folder, so that the data directory can move.
inline constexpr auto kLogoFile = "LogoSte.Bmp";

// Lines 1 to 3 of an identity file; missing lines read empty. Empty list
// when the file cannot be read.
QStringList identityLines(const QString& path);
// A text as one line of an identity file: each run of line breaks and other
// control characters becomes one blank, so no text moves the lines below it.
QString identityLine(const QString& texte);
// Writes the three lines (each as `identityLine` gives it), each ended by
// CR LF; false when the file cannot be written (it is left as it was),
// `error` then saying why.
bool writeIdentityLines(const QString& path, const QStringList& lignes, files::WriteError* error = nullptr);

// The version of the data structure and layouts this program expects
// ("7.5.3").
QString programVersion();
// Writes a reference identity file: the name line, then the program's
// version for both the data and the layouts.
bool writeReferenceIdentity(const QString& path, const QString& nom);

} // namespace company
