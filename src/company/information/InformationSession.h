#pragma once

#include "company/information/CompanyIdentity.h"
#include "platform/dao/Forward.h"

#include <QDate>

#include <functional>
#include <memory>

namespace company {

// The tables the information window holds open (`DefSte`, `DefSteCompta`,
// `DefStePaye`, record locking on edit off) and what it does with them.
class InformationSession {
public:
    InformationSession();
    ~InformationSession();

    void open();
    void close();

    // Each table given its one row when empty; a new company marked as a
    // euro company once the franc period is over; the identity read.
    CompanyIdentity fill(bool nouveau, const QDate& today = QDate::currentDate());

    // The width of a text field of `DefSte` in this company: one made
    // before a field was widened keeps its width until reorganised.
    int fieldWidth(const QString& field) const;

    // Writes `DefSte` (the distributor fields only when `distributeur`),
    // copies a changed logo into the company folder, then gives the name
    // to the program, the main window's caption and `Ste.dat`. Returns the
    // identity as saved (the logo path may change). 1 when the row was not
    // written (already reported), 0 otherwise.
    int save(CompanyIdentity& identity, bool distributeur, bool logoChanged);

    // Step by step the change of the company folder's name, the checks
    // first; messages are shown here. True when renamed and reopened; on
    // false the company is open under its old name.
    bool renameFolder(const QString& nouveau);

private:
    std::unique_ptr<dao::Recordset> defSte_;
    std::unique_ptr<dao::Recordset> compta_;
    std::unique_ptr<dao::Recordset> paye_;
};

// The date of the company's last backup as the backup record (`svg.dat`)
// holds it; empty while no backup subsystem installs its reader.
QString LitInfoSauvegarde();
std::function<QString()>& backupInfoReader();

// The work registered while the information window is open.
inline constexpr int kInformationWork = 5;

} // namespace company
