/*
 * Holds the values a company starts with and writes them into a database that lacks them. The two
 * maps are built at first use and then shared by reference. completeSettings fills the gaps in
 * `DefSte` from the first map and adds a `DefSteCompta` row from the second, while decimalsSetting
 * falls back on the first map without writing anything.
 */
#include "company/settings/NewCompanySettings.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace company {

namespace {

const char* const kStates[] = {"En cours", "Envoyé", "Relancé", "Accepté", "Refusé", "Facturé"};

QVariantMap build()
{
    QVariantMap s{{QStringLiteral("DecQte"), 2},
                  {QStringLiteral("DecPU"), 2},
                  {QStringLiteral("DecPTot"), 2},
                  {QStringLiteral("FgF"), 12.0},
                  {QStringLiteral("FgMO"), 35.0},
                  {QStringLiteral("FgMat"), 10.0},
                  {QStringLiteral("Ben"), 12.0},
                  {QStringLiteral("NHJ"), 7.0},
                  {QStringLiteral("ModeCalcPVOuv"), QStringLiteral("S")},
                  {QStringLiteral("TvaEnc"), true}};
    int i = 0;
    // The position in kStates is the state number: "En cours" goes to EtatDevis0 and "Facturé" to
    // EtatDevis5. A label inserted in the middle would renumber those after it.
    for (const char* state : kStates)
        s.insert(QStringLiteral("EtatDevis%1").arg(i++), QString::fromUtf8(state));
    return s;
}

} // namespace

const QVariantMap& newCompanySettings()
{
    static const QVariantMap settings = build();
    return settings;
}

const QVariantMap& newCompanyJournals()
{
    static const QVariantMap journals{{QStringLiteral("JalVente"), QStringLiteral("VE")},
                                      {QStringLiteral("JalAchat"), QStringLiteral("AC")}};
    return journals;
}

QStringList newCompanyStates()
{
    QStringList states;
    for (const char* state : kStates)
        states << QString::fromUtf8(state);
    return states;
}

int decimalsSetting(dao::Recordset* ste, const QString& field)
{
    const QVariant v = ste->Fields(field).Value();
    return v.isNull() ? newCompanySettings().value(field).toInt() : v.toInt();
}

bool completeSettings(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
    const bool adding = rs->Eof();
    if (adding)
        rs->AddNew();
    else
        rs->Edit();
    // A row just added counts as a change even if no field gets a value, so that it is saved.
    bool written = adding;
    const QVariantMap& settings = newCompanySettings();
    const dao::Fields fields = rs->Fields();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // A template older than the setting has no field for it.
        if (!fields.Contains(it.key()))
            continue;
        dao::Field f = rs->Fields(it.key());
        // Only Null is filled in: a stored 0 or empty text is the company's own value and stays.
        if (!f.Value().isNull())
            continue;
        f.SetValue(it.value());
        written = true;
    }
    // A row with nothing to fill is left unwritten, so a second run on the same database changes
    // nothing here.
    if (written)
        rs->Update();
    else
        rs->CancelUpdate();

    auto accounting = db.OpenRecordset(QStringLiteral("DefSteCompta"), dao::dbOpenTable);
    // Unlike the settings row, an accounting row that exists is not completed, even when its
    // journals are Null.
    if (accounting->Eof()) {
        accounting->AddNew();
        const QVariantMap& journals = newCompanyJournals();
        for (auto it = journals.cbegin(); it != journals.cend(); ++it)
            accounting->Fields(it.key()).SetValue(it.value());
        accounting->Update();
        written = true;
    }
    return written;
}

} // namespace company
