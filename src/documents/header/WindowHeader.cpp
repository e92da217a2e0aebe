/*
 * Adapts the general header rules to a real window: the customer table, the extra-fields window
 * and the invoice choice are reached through the form given to the constructor. The form calls
 * initExtraFields() once the rules exist; until then extra_ is null and the three extra-field
 * overrides do nothing.
 */
#include "documents/header/WindowHeader.h"

#include "core/messages/NotAvailable.h"
#include "core/records/ChampsFiche.h"
#include "core/records/frmSupplement.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/ProchainCode.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/frmDFEntete.h"
#include "parties/customers/CustomerTable.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

namespace {
constexpr int kCodeWidth = 8;
constexpr int kCustomerFormMode = 1;
} // namespace

WindowHeader::WindowHeader(frmDFEntete* form, const QString& typeDF) : DocumentHeader(typeDF), form_(form) {}

// Selects the Code index again after ProchainCode(), so the customer table is left on it whatever
// the search used.
QString WindowHeader::codeClientLibre()
{
    const QString code = ProchainCode(&clients(), QStringLiteral("Code"), kCodeWidth).toString();
    clients().SetIndex(QStringLiteral("Code"));
    return code;
}

int WindowHeader::initExtraFields(frmSupplement* window, ctl::StdBout* button)
{
    extra_ = window;
    // Reset before InitForm() fills it, so a null window also answers -1.
    lastExtra_ = -1;
    if (extra_)
        extra_->InitForm(form_, &documents(), button, lastExtra_);
    return lastExtra_;
}

void WindowHeader::showExtraFields(dao::Recordset& rs)
{
    if (extra_)
        AfficheChampsFiche(&rs, extra_->RubSup, lastExtra_);
}

void WindowHeader::resetExtraFields()
{
    if (extra_)
        extra_->ReInitForm(lastExtra_);
}

void WindowHeader::writeExtraFields(dao::Recordset& rs)
{
    if (extra_)
        EcritChampsFiche(&rs, extra_->RubSup, lastExtra_);
}

// Without a hook the choice falls back on the base rule instead of failing.
bool WindowHeader::invoiceCreationChoice()
{
    if (const auto& choice = header::hooks().factureCreer)
        return choice(form_);
    return DocumentHeader::invoiceCreationChoice();
}

bool WindowHeader::verifieClient(int mode, const QString& code)
{
    ctl::StdSais* field = form_->field(HeaderField::CodeClient);
    // The value the field had on entry goes along as the previous one, next to the code being
    // checked.
    ContexteExistence c = records::existenceContext(records::kCustomerTable, &clients(),
                                                    {.mode = static_cast<qint16>(mode),
                                                     .form = form_,
                                                     .codeField = field,
                                                     .code = code,
                                                     .previous = field->ValeurGotFocus()});
    // Only mode 1 needs the record form; other modes go on to the check without it.
    if (mode == kCustomerFormMode && !c.fiche) {
        // The customer record comes with its own window, not here yet.
        AfficheNonDisponible(QString());
        return false;
    }
    return VerifieExistence(c);
}
