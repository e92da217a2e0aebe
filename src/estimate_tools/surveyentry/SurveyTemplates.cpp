#include "estimate_tools/surveyentry/SurveyTemplates.h"

#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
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
    const QString key = runtime::RTrim(code);
    return !key.isEmpty() && ChercheCle(table_.get(), QStringLiteral("="), {key});
}

bool SurveyTemplates::exists(const QString& code)
{
    return seek(code);
}

bool SurveyTemplates::load(const QString& code, SurveyTemplate& found)
{
    if (!seek(code))
        return false;
    auto text = [this](const char* field) { return LitValeurChamp(table_.get(), QString::fromLatin1(field)).toString(); };
    found = {text("Code"), text("Libelle"), text("Formule"), text("Resultat"), text("note")};
    return true;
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
    table_->Fields(QStringLiteral("Libelle")).SetValue(t.libelle);
    table_->Fields(QStringLiteral("Formule")).SetValue(t.formule);
    table_->Fields(QStringLiteral("Resultat")).SetValue(t.resultat);
    table_->Fields(QStringLiteral("note")).SetValue(t.note);
    if (EnregistreModif(table_.get()) == 0)
        return 0;
    table_->CancelUpdate();
    return 1;
}

QString SurveyTemplates::nextFreeCode()
{
    const QString code = ProchainCode(table_.get(), QStringLiteral("Code"), kCodeWidth).toString();
    table_->SetIndex(kIndex);
    return code;
}

} // namespace surveyentry
