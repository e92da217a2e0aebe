/*
 * Moves the company's VAT codes between table `Tva` and a `VatRates` value, and checks such a
 * value. Loading puts each row into the array slot of its code, then adds the default code and the
 * receipts choice from the company's settings. Saving rewrites the table from the array inside one
 * transaction and updates the settings outside the database only after the commit. Saving does not
 * run the check itself, so a caller that wants the accounts verified has to do that first.
 */
#include "taxes/vat/VatRates.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/format/Numbers.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

namespace taxes {

namespace {

// Column names in slot order: loading and saving index these lists and the arrays of `VatCode`
// with the same j, so moving a name here moves its account to another slot. checkVatRates also
// counts on slots 0 and 1 being the collected and deductible accounts.
const char* const kEntered[kEnteredAccounts] = {"CompteTvaCol", "CompteTvaDed", "CompteTvaEncCol", "CompteTvaEncDed"};
const char* const kOthers[kOtherAccounts] = {"CompteVenteF", "CompteAchatF", "CompteMO", "CompteMat"};

QString text(dao::Recordset& rs, const char* field)
{
    return LitChamp(&rs, QString::fromLatin1(field)).toString();
}

void set(dao::Recordset& rs, const char* field, const QVariant& value)
{
    rs.Fields(QString::fromLatin1(field)).SetValue(value);
}

// A write the lock wait gave up on (the user was told) ends the save.
void write(dao::Recordset& rs)
{
    if (EnregistreModif(&rs) != 0)
        throw runtime::RuntimeError(dao::err::CouldNotUpdateLocked, QStringLiteral("Tva"));
}

// A text that ConvertitNombre turns into 0 counts as missing, just like a blank one.
bool accountMissing(const QString& account)
{
    return account.trimmed().isEmpty() || ConvertitNombre(account) == 0;
}

} // namespace

VatRates loadVatRates(dao::Database& base)
{
    VatRates rates;
    auto rs = base.OpenRecordset(QStringLiteral("Tva"), dao::dbOpenTable, 0, dao::dbOptimistic);
    rs->SetIndex(QStringLiteral("Code"));
    bool first = true;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int code = LitValeurChamp(rs.get(), QStringLiteral("Code")).toInt();
        // The code is used as an array index, so a row outside 0 to 5 is passed over, and it
        // cannot supply the note either.
        if (code < 0 || code >= kVatCodeCount)
            continue;
        VatCode& c = rates.codes[size_t(code)];
        // The note is taken from the first row kept, which in `Code` order is row 0 when there is
        // one.
        if (first)
            rates.note = text(*rs, "Note");
        first = false;
        if (code > 0) {
            c.rate = LitValeurChamp(rs.get(), QStringLiteral("Taux")).toDouble();
            for (int j = 0; j < kEnteredAccounts; ++j)
                c.accounts[size_t(j)] = text(*rs, kEntered[j]);
        }
        for (int j = 0; j < kOtherAccounts; ++j)
            c.others[size_t(j)] = text(*rs, kOthers[j]);
    }
    rates.defaultCode = TauxTvaDefaut();
    rates.onReceipts = companyParameters().TvaEnc;
    return rates;
}

VatProblem checkVatRates(const VatRates& rates)
{
    for (int k = 1; k < kVatCodeCount; ++k) {
        const VatCode& c = rates.codes[size_t(k)];
        // A rate of 0 marks an unused code, which saveVatRates does not store, so its accounts are
        // not required.
        if (c.rate == 0)
            continue;
        // Named, since the rate refused is not always the one just typed.
        const QString which = QStringLiteral("@(code %1, taux %2 %)").arg(k).arg(runtime::Format(c.rate, QStringLiteral("0.00")));
        // For code 3 the base is 5 x 2 = 10: a missing collected account gives field 11, a missing
        // deductible one field 12.
        if (accountMissing(c.accounts[0]))
            return {5 * (k - 1) + 1, QStringLiteral("!#Le compte TVA Collectée est inexistant !") + which};
        if (accountMissing(c.accounts[1]))
            return {5 * (k - 1) + 2, QStringLiteral("!#Le compte TVA Déductible est inexistant !") + which};
    }
    return {};
}

void saveVatRates(dao::Database& base, const VatRates& rates)
{
    {
        dao::Transaction transaction(base);
        auto rs = base.OpenRecordset(QStringLiteral("Tva"), dao::dbOpenTable, 0, dao::dbOptimistic);
        rs->SetIndex(QStringLiteral("Code"));
        if (!rs->Eof()) {
            rs->Edit();
        } else {
            rs->AddNew();
            set(*rs, "Code", 0);
            set(*rs, "Taux", 0);
        }
        set(*rs, "Note", rates.note);
        for (int j = 0; j < kOtherAccounts; ++j)
            set(*rs, kOthers[j], rates.codes[0].others[size_t(j)]);
        // The pending row must be written before the same recordset starts another one with
        // AddNew, which would drop its changes.
        write(*rs);
        // Every row after code 0 goes, then the codes with a rate come back.
        base.Execute(QStringLiteral("DELETE * FROM Tva WHERE Code <> 0"));
        for (int k = 1; k < kVatCodeCount; ++k) {
            const VatCode& c = rates.codes[size_t(k)];
            // No row is written for such a code, so accounts typed beside a rate of 0 are lost and
            // the next load gives that code empty fields.
            if (c.rate == 0)
                continue;
            rs->AddNew();
            set(*rs, "Code", k);
            set(*rs, "Taux", c.rate);
            for (int j = 0; j < kEnteredAccounts; ++j)
                set(*rs, kEntered[j], c.accounts[size_t(j)]);
            for (int j = 0; j < kOtherAccounts; ++j)
                set(*rs, kOthers[j], c.others[size_t(j)]);
            write(*rs);
        }
        rs->Close();
        auto ste = base.OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable, 0, dao::dbPessimistic);
        if (!ste->Eof()) {
            ste->Edit();
            ste->Fields(QStringLiteral("TvaEnc")).SetValue(rates.onReceipts);
            write(*ste);
        }
        ste->Close();
        transaction.Commit();
    }
    // Reached only once the commit has succeeded, since a failed write throws out of the function.
    // An error from here on no longer undoes the tables.
    company::setTvaEnc(rates.onReceipts);
    EcritTvaDefaut(rates.defaultCode);
    ListeCodesTva();
}

} // namespace taxes
