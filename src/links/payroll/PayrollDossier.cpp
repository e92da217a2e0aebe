/*
 * Opens one payroll dossier at a time and holds its database together with a rubric catalogue
 * found in it. Opening starts by closing the previous dossier, and a failure at any step leaves no
 * database or catalogue behind. The flags are set along the way and cleared by closing, so they
 * describe the latest attempt only.
 */
#include "links/payroll/PayrollDossier.h"

#include "core/tables/Tables.h"
#include "links/payroll/ChercheBasePaye.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

PayrollDossier::PayrollDossier() = default;

PayrollDossier::~PayrollDossier()
{
    close();
}

void PayrollDossier::close()
{
    // Closing is explicit because sharedDatabase() may have handed out other references, and
    // dropping ours would not end the hold. The resets stand outside the try so that they also run
    // after an error.
    try {
        if (catalogue_)
            catalogue_->Close();
        if (database_)
            database_->Close();
    } catch (const runtime::RuntimeError&) {
        // closing a dossier another program damaged must not stop ours
    }
    catalogue_.reset();
    database_.reset();
    reached_ = false;
    withExtensions_ = false;
}

PayrollDossier::Outcome PayrollDossier::open(const QString& folder, const QString& dossier, const QString& baseName,
                                             const QString& number)
{
    close();
    if (folder.isEmpty() || dossier.isEmpty() || baseName.isEmpty())
        return Outcome::NotChosen;
    try {
        database_ = OuvreBase({files::nativePath(payrollDossierFile(folder, dossier, baseName, number)), true});
    } catch (const runtime::RuntimeError& error) {
        database_.reset();
        // These two errors are reported as a dossier in use, which counts as reached although
        // nothing is open.
        if (error.number() == 3356 || error.number() == 3045) {
            reached_ = true;
            return Outcome::InUse;
        }
        return Outcome::CannotOpen;
    }
    if (!database_)
        return Outcome::CannotOpen;
    try {
        catalogue_ = openTableOnIndex(database_.get(), QStringLiteral("RubJournal"), QStringLiteral("Code"));
    } catch (const runtime::RuntimeError&) {
        try {
            catalogue_ = openTableOnIndex(database_.get(), QStringLiteral("Rubrique"), QStringLiteral("IndCod"));
            // Set only once the fallback table has opened, so a dossier with `RubJournal` keeps it
            // false.
            withExtensions_ = true;
        } catch (const runtime::RuntimeError&) {
            catalogue_.reset();
        }
    }
    if (!catalogue_) {
        close();
        return Outcome::NoCatalogue;
    }
    reached_ = true;
    return Outcome::Opened;
}
