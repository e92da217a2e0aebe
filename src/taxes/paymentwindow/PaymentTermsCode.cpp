#include "taxes/paymentwindow/PaymentTermsCode.h"

#include "core/records/VerifieExistence.h"
#include "platform/ctl/StdSais.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"

#include <QLabel>

namespace taxes {

bool LitCodeModeReglement(QWidget* form, ctl::StdSais* field, QLabel* name, const QVariant& previous)
{
    ContexteExistence c;
    c.mode = kExistenceMessage;
    c.feuille = form;
    c.champCode = field;
    c.libelle = name;
    c.fiche = std::make_shared<PaymentTermsRecord>();
    c.code = field->Text().trimmed();
    c.codePrecedent = previous;
    return LitCodeLie(c);
}

} // namespace taxes
