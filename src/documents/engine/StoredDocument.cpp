#include "documents/engine/StoredDocument.h"

#include "documents/engine/LineColumns.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

std::unique_ptr<dao::Recordset> openDocumentHeader(dao::Database& db, const QString& table, const QString& code)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("Code"));
    rs->Seek(QStringLiteral("="), {code});
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

std::vector<LigneDocument> readDocumentLines(dao::Database& db, const QString& table, const QString& code)
{
    std::vector<LigneDocument> lignes;
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    rs->Seek(QStringLiteral(">="), {code});
    if (rs->NoMatch())
        return lignes;
    const LineColumns colonnes(*rs);
    const dao::Field champCode = rs->Fields(QStringLiteral("Code"));
    while (!rs->Eof() && champCode.Value().toString() == code) {
        lignes.emplace_back();
        colonnes.read(*rs, lignes.back());
        rs->MoveNext();
    }
    return lignes;
}

std::vector<PostePied> readFooterLines(dao::Database& db, const QString& table, const QString& code,
                                       bool calculEuro)
{
    std::vector<PostePied> postes;
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    rs->Seek(QStringLiteral(">="), {code, 1});
    if (rs->NoMatch())
        return postes;
    while (!rs->Eof() && postes.size() < 5 && rs->Fields(QStringLiteral("Code")).Value().toString() == code) {
        const int numero = rs->Fields(QStringLiteral("NumLig")).Value().toInt();
        if (numero > 5)
            break;
        PostePied p;
        p.ChoixPC = rs->Fields(QStringLiteral("ChoixPC")).Value().toBool();
        p.Libelle = rs->Fields(QStringLiteral("Libelle")).Value().toString();
        p.PourCent = rs->Fields(QStringLiteral("PourCent")).Value().toDouble();
        const double montant = rs->Fields(QStringLiteral("Montant")).Value().toDouble();
        (calculEuro ? p.MontantEuro : p.Montant) = montant;
        postes.push_back(p);
        rs->MoveNext();
    }
    return postes;
}

ParCodeTva readHeaderRates(dao::Recordset& header)
{
    ParCodeTva taux{};
    for (int i = 1; i <= 5; ++i)
        taux[i] = readColumn(header, QStringLiteral("Taux%1").arg(i), 0.0).toDouble();
    return taux;
}

QVariant readColumn(dao::Recordset& rs, const QString& name, const QVariant& fallback)
{
    try {
        const QVariant v = rs.Fields(name).Value();
        return v.isNull() ? fallback : v;
    } catch (const runtime::RuntimeError&) {
        return fallback;
    }
}
