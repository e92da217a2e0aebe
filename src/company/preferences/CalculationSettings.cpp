/*
 * Carries the first row of DefSte to and from a CalculationSettings value. The session holds one
 * recordset: open must come before read and save, which use it untested, and close releases it.
 * read also creates the missing row of an empty table, so it belongs before the first save.
 */
#include "company/preferences/CalculationSettings.h"

#include "company/settings/NewCompanySettings.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"

namespace preferences {

namespace {

QVariant field(dao::Recordset* rs, const char* name)
{
    return LitChamp(rs, QString::fromLatin1(name));
}

// A null field reads as 0, so a row just created can be shown.
double number(dao::Recordset* rs, const char* name)
{
    const QVariant v = field(rs, name);
    return v.isNull() ? 0 : runtime::CDbl(v);
}

// Any number but 0 is true, which covers the -1 that DAO stores for True; null is false.
bool flag(dao::Recordset* rs, const char* name)
{
    const QVariant v = field(rs, name);
    return !v.isNull() && runtime::CDbl(v) != 0;
}

void set(dao::Recordset* rs, const char* name, const QVariant& value)
{
    rs->Fields(QString::fromLatin1(name)).SetValue(value);
}

} // namespace

SettingsSession::SettingsSession() = default;

SettingsSession::~SettingsSession()
{
    close();
}

void SettingsSession::open()
{
    defSte_ = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSte"), dao::dbOpenTable});
    // With edit locking off, the row is locked while it is being updated, not from Edit onwards.
    defSte_->SetLockEdits(false);
}

void SettingsSession::close()
{
    // The destructor also comes here, perhaps for a session never opened.
    if (defSte_)
        FermeRecordset(defSte_);
}

CalculationSettings SettingsSession::read()
{
    dao::Recordset* rs = defSte_.get();
    // The new row is saved with no field set, then LitPremier moves onto it for the reading.
    if (VerifieTableVide(rs)) {
        rs->AddNew();
        EnregistreModif(rs);
    }
    LitPremier(rs);
    CalculationSettings s;
    s.modeCalcPVOuv = field(rs, "ModeCalcPVOuv").toString();
    s.fgF = number(rs, "FgF");
    s.fgMO = number(rs, "FgMO");
    s.fgMat = number(rs, "FgMat");
    s.ben = number(rs, "Ben");
    s.rechOuvDefaut = flag(rs, "RechOuvDefaut");
    s.rg = number(rs, "RG");
    s.nhj = number(rs, "NHJ");
    s.tempsMat = flag(rs, "TempsMat");
    s.stockFacture = flag(rs, "StockFacture");
    // Shown as the company computes, so that validating keeps it.
    s.decQte = company::decimalsSetting(rs, QStringLiteral("DecQte"));
    s.decPU = company::decimalsSetting(rs, QStringLiteral("DecPU"));
    s.decPTot = company::decimalsSetting(rs, QStringLiteral("DecPTot"));
    s.visuFamArbo = flag(rs, "VisuFamArbo");
    s.sortieEdt = field(rs, "SortieEdt").toString();
    s.edtMono = flag(rs, "EdtMono");
    s.dossierEuro = flag(rs, "DossierEuro");
    return s;
}

int SettingsSession::save(const CalculationSettings& s)
{
    dao::Recordset* rs = defSte_.get();
    // Edit works on the current record, so the session goes back to the first row each time.
    LitPremier(rs);
    rs->Edit();
    set(rs, "ModeCalcPVOuv", s.modeCalcPVOuv);
    set(rs, "FgF", s.fgF);
    set(rs, "FgMO", s.fgMO);
    set(rs, "FgMat", s.fgMat);
    set(rs, "Ben", s.ben);
    set(rs, "RechOuvDefaut", s.rechOuvDefaut);
    set(rs, "RG", s.rg);
    set(rs, "NHJ", s.nhj);
    set(rs, "TempsMat", s.tempsMat);
    set(rs, "StockFacture", s.stockFacture);
    set(rs, "DecQte", s.decQte);
    set(rs, "DecPU", s.decPU);
    set(rs, "DecPTot", s.decPTot);
    set(rs, "VisuFamArbo", s.visuFamArbo);
    set(rs, "SortieEdt", s.sortieEdt);
    set(rs, "EdtMono", s.edtMono);
    // Any non-zero result is reduced to 1.
    return EnregistreModif(rs) != 0 ? 1 : 0;
}

} // namespace preferences
