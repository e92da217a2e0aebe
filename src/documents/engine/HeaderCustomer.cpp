/*
 * Reacts when the user leaves the date or customer field of a document header, and fills the
 * header from the chosen customer. For a customer, the change is first checked against the stored
 * document, then choisitClient looks the code up and applyCustomer copies the record. These steps
 * share the `clients_` recordset: the lookup must succeed before the copy reads the current row.
 * When a step refuses, the field is put back or cleared and takes the focus again.
 */
#include "documents/engine/DocumentHeader.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/Monnaie.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/engine/ChangementTiers.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// In mode 2 an unknown code is cleared instead of being put back; mode 1 stops once the code is
// found and copies nothing. Other values, such as the 5 of leaveCustomer, go through the whole
// sequence.
constexpr int kCustomerQuiet = 2;
constexpr int kCustomerForm = 1;

QString column(dao::Recordset& rs, const char* name)
{
    return readColumn(rs, QString::fromLatin1(name), QString()).toString();
}

} // namespace

bool DocumentHeader::leaveDate()
{
    // Due dates need moving only for a stored document, not an estimate, whose date differs from
    // the one loaded.
    if (kind_.estimate || !exists_ || entry_.date == dateAsLoaded_)
        return true;
    const bool moved = MajReglementAvoir(*companyDatabase(), QStringLiteral("C"), *documents_, entry_.date,
                                         QStringLiteral("?#Confirmez-vous la mise à jour des dates")
                                             + QStringLiteral("@d'échéances de cette facture ?"));
    if (!moved) {
        entry_.date = focusValue_.toDate();
        focusOn(HeaderField::Date);
        return false;
    }
    // Both reference values follow the accepted date. Otherwise leaving the field again would
    // repeat the question, and a later refusal would bring back the old date.
    dateAsLoaded_ = entry_.date;
    focusValue_ = entry_.date;
    return true;
}

bool DocumentHeader::VerifieChangementClient(const QString& nouveauCode)
{
    if (kind_.estimate || !exists_)
        return true;
    return VerifieChangementTiers(*companyDatabase(), QStringLiteral("F"), entry_.code, QStringLiteral("C"),
                                  nouveauCode);
}

bool DocumentHeader::leaveCustomer()
{
    // Checked before the test for an empty code, so clearing the customer of a stored invoice must
    // pass it too.
    if (!VerifieChangementClient(entry_.codeClient)) {
        entry_.codeClient = focusValue_.toString();
        focusOn(HeaderField::CodeClient);
        return false;
    }
    // An empty code is accepted without touching the name and address already in the header.
    if (entry_.codeClient.isEmpty())
        return true;
    const bool chosen = choisitClient(5);
    // Moves only after success, since a refusal restores from it.
    if (chosen)
        focusValue_ = entry_.codeClient;
    return chosen;
}

bool DocumentHeader::verifieClient(int mode, const QString& code)
{
    // An empty code counts as valid but does not move the recordset, so a caller must test for it
    // before reading customer columns.
    if (code.isEmpty() || ChercheCle(clients_.get(), QStringLiteral("="), {code}))
        return true;
    if (mode == kCustomerQuiet)
        entry_.codeClient.clear();
    return false;
}

bool DocumentHeader::choisitClient(int mode, const QVariant& value)
{
    if (value.isNull())
        return false;
    // The field is entered before the code is overwritten, because a refusal restores the code
    // from `focusValue_`.
    if (focusField_ != HeaderField::CodeClient)
        enterField(HeaderField::CodeClient);
    entry_.codeClient = value.toString();
    modified_ = true;
    return choisitClient(mode);
}

bool DocumentHeader::choisitClient(int mode)
{
    try {
        // When another field has the focus, `focusValue_` is not a customer code, so a refusal
        // leaves the code empty.
        const QString previous = focusField_ == HeaderField::CodeClient ? focusValue_.toString() : QString();
        if (!verifieClient(mode, entry_.codeClient)) {
            if (mode != kCustomerQuiet)
                entry_.codeClient = previous;
            focusOn(HeaderField::CodeClient);
            return false;
        }
        // The test for an empty code keeps applyCustomer from copying a row that was not looked
        // up.
        if (mode == kCustomerForm || entry_.codeClient.isEmpty())
            return true;
        if (!applyCustomer()) {
            entry_.codeClient = previous;
            focusOn(HeaderField::CodeClient);
            return false;
        }
        return true;
    } catch (const runtime::RuntimeError&) {
        return reportError(" (SLF)");
    }
}

bool DocumentHeader::applyCustomer()
{
    dao::Recordset& c = *clients_;
    const QString devise = readColumn(c, QStringLiteral("CalculEuro"), false).toBool() ? QStringLiteral(" Euros")
                                                                                      : QStringLiteral(" Francs");
    const double solde = readColumn(c, QStringLiteral("Solde"), 0.0).toDouble();
    const double plafond = readColumn(c, QStringLiteral("PlafondEnCours"), 0.0).toDouble();
    // A ceiling of zero means no limit, and a balance equal to the ceiling passes: with 5000, the
    // question comes only above 5000.
    if (plafond != 0 && solde > plafond) {
        const QString format = decimalSettings().formatTotal;
        const QString question = QStringLiteral("?#Ce client a dépassé son encours autorisé :")
                                 + QStringLiteral("@Reste dû : ") + runtime::Format(solde, format) + devise
                                 + QStringLiteral(",") + QStringLiteral("@Plafond Encours : ")
                                 + runtime::Format(plafond, format) + devise + QStringLiteral(".")
                                 + QStringLiteral("@@Confirmez-vous votre choix ?");
        // Answer 1 is the first button, "Oui". Any other answer leaves before the copy starts, so
        // the header texts stay as they were.
        if (AfficheMessage(question, QStringLiteral("Attention"), QStringLiteral("&Oui;+-&Non")) != 1)
            return false;
    }
    entry_.nom = column(c, "Nom");
    entry_.civilite = column(c, "Civilite");
    // Kept apart from `entry_`: the customer's terms do not replace those of the header here.
    modeRegClient_ = column(c, "ModeReg");
    entry_.interloc = column(c, "Interloc");
    // The customer's address fills both sets of address fields, replacing whatever the second set
    // held.
    entry_.adr = entry_.adrTrav = column(c, "Adr");
    entry_.adrSuite = entry_.adrSuiteTrav = column(c, "SuiteAdr");
    entry_.cp = entry_.cpTrav = column(c, "CP");
    entry_.ville = entry_.villeTrav = column(c, "Ville");
    entry_.tel = column(c, "Tel");
    entry_.fax = column(c, "Fax");
    // In the euro period the document is in euros whatever the customer's setting, and the choice
    // is disabled.
    if (EstPeriodeEuro()) {
        entry_.calculEuro = QStringLiteral("O");
        calculEuroEnabled_ = false;
    } else {
        entry_.calculEuro = readColumn(c, QStringLiteral("CalculEuro"), false).toBool() ? QStringLiteral("O")
                                                                                      : QStringLiteral("N");
    }
    modified_ = true;
    return true;
}
