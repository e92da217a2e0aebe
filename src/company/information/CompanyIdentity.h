#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace company {

// The `DefSte` fields of the entry fields 1 to 11 of the information window.
inline constexpr std::array<const char*, 11> kIdentityFields = {
    "RS", "Adr", "SuiteAdr", "CP", "Ville", "Tel", "Fax", "EMail", "Siret", "APE", "RegCom"};

// What the information window shows and saves of the company.
struct CompanyIdentity {
    std::array<QString, 11> fields; // in the order of kIdentityFields
    // The distributor account, read and written only when its link is on.
    QString categorieCSO;
    QString numCptCSO;
    QString motPasseCSO;
    QString note;
    QString logo; // full path of the logo file, empty for none
    QString lastBackup; // "dd/mm/yyyy", empty when unknown

    const QString& name() const { return fields[0]; }
};

// The setting "CSO" of section "INTERNET" of the shared settings.
bool distributorLinkOn();

// The folder name rules: letters, digits, "_" and "-", 1 to 8 characters,
// so a company never leaves the data directory.
bool validFolderName(const QString& nom);

// The logo file of a company folder.
QString logoFileOf(const QString& folder);

// Puts the chosen file in place as the company's logo file and returns its
// path. The logo file itself chosen again is kept as it is; another file
// replaces it. Empty when the copy failed (the logo file, if any, is left
// as it was).
QString installLogo(const QString& chosen, const QString& folder);

// Line 1 of the company's `Ste.dat` becomes the name on one line
// (`identityLine`), lines 2 and 3 kept (empty when missing); nothing when
// the folder has no company database.
bool writeCompanyNameLine(const QString& folder, const QString& nom);

} // namespace company
