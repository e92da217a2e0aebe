/*
 * Fills an empty VAT table with a fixed set of codes, each with its rate, note and, except for
 * code 0, four accounts derived from the code number.
 */
#include "company/vat/StartingVatCodes.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace company {

const std::array<StartingVatCode, 4>& startingVatCodes()
{
    static const std::array<StartingVatCode, 4> codes{{
        {0, 0, "Exonéré"},
        {1, 5.5, "Taux réduit (travaux d'amélioration énergétique)"},
        {2, 10, "Taux intermédiaire (travaux de rénovation)"},
        {3, 20, "Taux normal"},
    }};
    return codes;
}

// The code is appended as the last digit: code 2 gives 445700002 and 445600002, each twice. The
// order must stay that of kAccounts in writeStartingVatCodes, which pairs them by position.
std::array<QString, 4> defaultVatAccounts(int code)
{
    const QString k = QString::number(code);
    return {QStringLiteral("44570000") + k, QStringLiteral("44560000") + k, QStringLiteral("44570000") + k,
            QStringLiteral("44560000") + k};
}

bool writeStartingVatCodes(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Tva"), dao::dbOpenTable);
    // One existing row is enough to write nothing. ListeCodesTva adds a row 0 to an empty table,
    // so on the same database this must run before it.
    if (!rs->Eof())
        return false;
    static const char* const kAccounts[] = {"CompteTvaCol", "CompteTvaDed", "CompteTvaEncCol", "CompteTvaEncDed"};
    for (const StartingVatCode& c : startingVatCodes()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(c.code);
        rs->Fields(QStringLiteral("Taux")).SetValue(c.rate);
        // Code 0 taxes nothing and books nothing.
        if (c.code != 0) {
            const auto accounts = defaultVatAccounts(c.code);
            for (size_t j = 0; j < accounts.size(); ++j)
                rs->Fields(QString::fromLatin1(kAccounts[j])).SetValue(accounts[j]);
        }
        rs->Fields(QStringLiteral("Note")).SetValue(QString::fromUtf8(c.note));
        rs->Update();
    }
    return true;
}

} // namespace company
