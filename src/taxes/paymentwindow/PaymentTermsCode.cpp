#include "taxes/paymentwindow/PaymentTermsCode.h"

#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "platform/ctl/StdSais.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"

#include <QLabel>

namespace taxes {

bool LitCodeModeReglement(QWidget* form, ctl::StdSais* field, QLabel* name, const QVariant& previous)
{
    ContexteExistence c = records::existenceContext(
        records::kPaymentTermsTable, nullptr,
        {.form = form, .codeField = field, .label = name, .code = field->Text().trimmed(), .previous = previous,
         .withRecordForm = false});
    // The record class is ours here: no need of the one registered at start.
    c.fiche = std::make_shared<PaymentTermsRecord>();
    return LitCodeLie(c);
}

} // namespace taxes
