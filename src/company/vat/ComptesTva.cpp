/*
 * Finds the account of an article or article type under a VAT code, from the most specific source
 * to the least: the article's account for that code, its own account, the VAT row's account for
 * its type, then the company default. LitComptesTva follows the whole path. LitComptesTvaType
 * opens the VAT table for one lookup, while VatTypeAccounts loads the table once for repeated
 * lookups and does not see later changes. Both end in typeAccount, so they apply the same rules.
 * The defaults come from the company parameters, which must be loaded first.
 */
#include "company/vat/ComptesTva.h"

#include "company/settings/ParametresSociete.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <optional>

namespace {

QString readText(dao::Recordset* rs, const QString& field)
{
    // Trimming makes an account of spaces count as empty, so the search goes on to the next
    // source.
    return LitValeurChamp(rs, field).toString().trimmed();
}

QString companyDefault(const QString& type, bool achat)
{
    const CompanyParameters& p = companyParameters();
    if (type == QLatin1String("F"))
        return achat ? p.CompteAchatF : p.CompteF;
    // `achat` is not tested for "M" and "A": typeAccount has already turned their purchases away.
    if (type == QLatin1String("M"))
        return p.CompteMO;
    if (type == QLatin1String("A"))
        return p.CompteMat;
    return QString();
}

VatTypeAccounts::Row readRow(dao::Recordset* rs)
{
    VatTypeAccounts::Row row;
    row.taux = LitValeurChamp(rs, QStringLiteral("Taux")).toDouble();
    row.venteF = readText(rs, QStringLiteral("CompteVenteF"));
    row.achatF = readText(rs, QStringLiteral("CompteAchatF"));
    row.mo = readText(rs, QStringLiteral("CompteMO"));
    row.mat = readText(rs, QStringLiteral("CompteMat"));
    return row;
}

// The account of `row` (null: the code is not in the table) for the type,
// else the company's default of the same kind when the code and its rate
// are not 0.
QString typeAccount(const VatTypeAccounts::Row* row, quint8 codeTva, const QString& type, bool achat)
{
    // Has to come before the fallback, which would otherwise return the account used for sales of
    // these types.
    if (achat && (type == QLatin1String("M") || type == QLatin1String("A")))
        return QString();
    QString compte;
    if (row) {
        if (type == QLatin1String("F"))
            compte = achat ? row->achatF : row->venteF;
        else if (type == QLatin1String("M"))
            compte = row->mo;
        else if (type == QLatin1String("A"))
            compte = row->mat;
    }
    // For type "F" sales, code 2 at rate 20 with an empty account gives the company's CompteF. The
    // same row at rate 0 gives nothing, and so does a code that has no row.
    if (compte.isEmpty() && codeTva != 0 && row && row->taux != 0)
        compte = companyDefault(type, achat);
    return compte;
}

QString articleAccount(dao::Recordset* articles, const QString& code, quint8 codeTva, bool achat)
{
    if (!ChercheCle(articles, QStringLiteral("="), {code}))
        return QString();
    const QString kind = achat ? QStringLiteral("CompteAchat") : QStringLiteral("CompteVente");
    // The code is part of the field name: a sale under code 3 reads "CompteVenteTva3".
    QString compte = readText(articles, kind + QStringLiteral("Tva") + QString::number(codeTva));
    // The article's plain account is valid only for its own VAT code: an article with code 1 asked
    // about code 2 skips it.
    if (compte.isEmpty() && LitValeurChamp(articles, QStringLiteral("CodeTva")).toInt() == codeTva)
        compte = readText(articles, kind);
    if (compte.isEmpty())
        compte = LitComptesTvaType(codeTva, readText(articles, QStringLiteral("Type")), achat);
    return compte;
}

} // namespace

QString LitComptesTvaType(quint8 codeTva, const QString& type, bool achat)
{
    // typeAccount makes the same test, but doing it here avoids opening the table for nothing.
    if (achat && (type == QLatin1String("M") || type == QLatin1String("A")))
        return QString();
    std::optional<VatTypeAccounts::Row> row;
    try {
        auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("Tva"), dao::dbOpenTable});
        if (!rs)
            return QString();
        rs->SetLockEdits(false);
        rs->SetIndex(QStringLiteral("Code"));
        // When the code is not found `row` stays empty and is passed on as null, which also rules
        // out the company default.
        if (ChercheCle(rs.get(), QStringLiteral("="), {codeTva}))
            row = readRow(rs.get());
    } catch (const runtime::RuntimeError&) {
        // An unreadable VAT table gives no account.
        return QString();
    }
    return typeAccount(row ? &*row : nullptr, codeTva, type, achat);
}

VatTypeAccounts::VatTypeAccounts()
{
    // An error halfway through empties the map, so lookups give no account instead of answers from
    // part of the table.
    try {
        auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("Tva"), dao::dbOpenTable});
        if (!rs)
            return;
        rs->SetLockEdits(false);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant code = LitValeurChamp(rs.get(), QStringLiteral("Code"));
            rows_.insert(static_cast<quint8>(code.toInt()), readRow(rs.get()));
        }
    } catch (const runtime::RuntimeError&) {
        // An unreadable VAT table gives no account.
        rows_.clear();
    }
}

QString VatTypeAccounts::account(quint8 codeTva, const QString& type, bool achat) const
{
    const auto it = rows_.constFind(codeTva);
    // A code missing from the map is passed as null, the same as a failed search in
    // LitComptesTvaType.
    return typeAccount(it == rows_.constEnd() ? nullptr : &*it, codeTva, type, achat);
}

bool LitComptesTva(dao::Recordset* articles, const QString& codeArticle, quint8 codeTva, QString& compte, bool achat)
{
    if (codeArticle.isEmpty())
        return false;
    QString found;
    try {
        // Owns the table opened here and keeps it open during the search, since `articles` is then
        // only a plain pointer to it.
        std::unique_ptr<dao::Recordset> own;
        // A recordset from the caller keeps the index it came with, and the search by article code
        // relies on it; only the one opened here has its index set.
        if (!articles) {
            own = OuvreTable(companyDatabase().get(), {QStringLiteral("ElementArt"), dao::dbOpenTable});
            if (!own)
                return false;
            own->SetIndex(QStringLiteral("Code"));
            articles = own.get();
        }
        found = articleAccount(articles, codeArticle, codeTva, achat);
    } catch (const runtime::RuntimeError&) {
        // An article that cannot be read has no account: the caller asks for one.
        return false;
    }
    // `compte` is written only on success, so the caller's value survives a false result.
    if (found.isEmpty())
        return false;
    compte = found;
    return true;
}
