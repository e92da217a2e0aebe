/*
 * Reads and writes survey templates through one table recordset held open for the object's life.
 * Lookup by code goes through seek, which moves the recordset to the record found; load, row and
 * save then work on that current record, so nothing may move it in between. Both ways of saving
 * open an add or an edit, fill the fields, then let a helper write the record.
 */
#include "estimate_tools/surveyentry/SurveyTemplates.h"

#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Strings.h"

namespace surveyentry {

namespace {

const QString kIndex = QStringLiteral("Code");

} // namespace

SurveyTemplates::SurveyTemplates(dao::Database& database)
    : table_(openTableOnIndex(&database, QStringLiteral("MetreType"), kIndex))
{
}

SurveyTemplates::~SurveyTemplates()
{
    FermeRecordset(table_);
}

bool SurveyTemplates::seek(const QString& code)
{
    // Trimmed just as save trims before storing, so both use the same key; a blank code finds
    // nothing and is not searched for.
    const QString key = runtime::RTrim(code);
    return !key.isEmpty() && ChercheCle(table_.get(), QStringLiteral("="), {key});
}

bool SurveyTemplates::exists(const QString& code)
{
    return seek(code);
}

QVector<QVariant> SurveyTemplates::row(const QString& code)
{
    return seek(code) ? table_->Values() : QVector<QVariant>();
}

bool SurveyTemplates::load(const QString& code, SurveyTemplate& found)
{
    if (!seek(code))
        return false;
    auto text = [this](const char* field) { return LitValeurChamp(table_.get(), QString::fromLatin1(field)).toString(); };
    found = {text("Code"), text("Libelle"), text("Formule"), text("Resultat"), text("note")};
    return true;
}

namespace {

// Leaves out Code, which save sets only on a new record and saveUnderProposed leaves to its
// helper.
void writeFields(dao::Recordset& rs, const SurveyTemplate& t)
{
    rs.Fields(QStringLiteral("Libelle")).SetValue(t.libelle);
    rs.Fields(QStringLiteral("Formule")).SetValue(t.formule);
    rs.Fields(QStringLiteral("Resultat")).SetValue(t.resultat);
    rs.Fields(QStringLiteral("note")).SetValue(t.note);
}

} // namespace

QString SurveyTemplates::saveUnderProposed(const SurveyTemplate& t)
{
    table_->AddNew();
    writeFields(*table_, t);
    const QString code =
        saveUnderProposedCode(table_.get(), QStringLiteral("Code"), kCodeWidth, runtime::RTrim(t.code)).toString();
    // Cancels only while the add is still open, in case the helper has already ended it.
    if (code.isEmpty() && table_->EditMode() == dao::dbEditAdd)
        table_->CancelUpdate();
    return code;
}

int SurveyTemplates::save(const SurveyTemplate& t)
{
    const QString code = runtime::RTrim(t.code);
    if (seek(code)) {
        table_->Edit();
    } else {
        table_->AddNew();
        table_->Fields(QStringLiteral("Code")).SetValue(code);
    }
    writeFields(*table_, t);
    if (EnregistreModif(table_.get()) == 0)
        return 0;
    table_->CancelUpdate();
    return 1;
}

QString SurveyTemplates::nextFreeCode()
{
    const QString code = ProchainCode(table_.get(), QStringLiteral("Code"), kCodeWidth).toString();
    // Puts the code index back whatever index ProchainCode leaves current, because seek relies on
    // it.
    table_->SetIndex(kIndex);
    return code;
}

} // namespace surveyentry
