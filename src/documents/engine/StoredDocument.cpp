#include "documents/engine/StoredDocument.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/LineColumns.h"
#include "parties/records/Devise.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"
#include "platform/dao/TableDef.h"
#include "platform/runtime/RuntimeError.h"

#include <QSet>
#include <QStringList>

#include <optional>

std::unique_ptr<dao::Recordset> openDocumentHeader(dao::Database& db, const QString& table, const QString& code)
{
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("Code"));
    rs->Seek(QStringLiteral("="), {code});
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

bool sameDocumentCode(const QString& stored, const QString& wanted)
{
    qsizetype n = stored.size();
    while (n > 0 && stored.at(n - 1) == u' ')
        --n;
    return QStringView(stored).left(n).compare(wanted, Qt::CaseInsensitive) == 0;
}

std::unique_ptr<dao::Recordset> openNamedDocumentHeader(dao::Database& db, const QString& table, const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("Code"));
    rs->Seek(QStringLiteral("="), {wanted});
    if (!rs->NoMatch())
        return rs;
    // The codes that start alike stand together in the index, the one
    // padded with blanks among them.
    rs->Seek(QStringLiteral(">="), {wanted});
    for (; !rs->NoMatch() && !rs->Eof(); rs->MoveNext()) {
        const QString stored = rs->Fields(QStringLiteral("Code")).Value().toString();
        if (sameDocumentCode(stored, wanted))
            return rs;
        if (!stored.startsWith(wanted, Qt::CaseInsensitive))
            break;
    }
    return nullptr;
}

namespace {

// Beyond this a line number is no guide to the number of lines.
constexpr int kMostLinesExpected = 1000000;

// The columns a reader needs, among those the table has: an older company
// file may lack some.
QString columnsRead(dao::Database& db, const QString& table, LinesRead read)
{
    static const std::vector<const char*> totals = {"Type", "NivTr", "NivOuv", "Qte", "Deb", "Pr", "Pv", "PvEuro",
                                                    "PvNet", "PvNetEuro", "Temps", "Tva", "FourSsTrait", "Variante"};
    static const std::vector<const char*> prices = [] {
        std::vector<const char*> v = totals;
        v.insert(v.end(), {"IdSsTotal", "CodeElem", "Compte", "FgF", "FgMO", "FgMat", "Fg", "Ben", "coef"});
        return v;
    }();
    if (read == LinesRead::Whole)
        return QStringLiteral("*");
    const dao::Fields fields = db.TableDefs()[table].Fields();
    QStringList columns;
    for (const char* name : read == LinesRead::Totals ? totals : prices)
        if (fields.Contains(QString::fromLatin1(name)))
            columns << QStringLiteral("[%1]").arg(QString::fromLatin1(name));
    return columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
}

} // namespace

std::vector<LigneDocument> readDocumentLines(dao::Database& db, const QString& table, const QString& code,
                                             LinesRead read)
{
    // One query in line order reads far faster than walking the index.
    QString cle = code;
    cle.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString columns = columnsRead(db, table, read);
    // Made at its size at once: grown line by line, the list copies the
    // lines and touches fresh memory several times over. Lines are numbered
    // from 0 (the document's own survey) up, so the highest number tells
    // their count in one seek on the index; it is only a hint.
    const QString where = QStringLiteral(" FROM [%1] WHERE [Code] = '%2'").arg(table, cle);
    std::vector<LigneDocument> lignes;
    dao::ReadRows(db, QStringLiteral("SELECT Max([NumLig])") + where, [&](const dao::RowReader& row) {
        const int highest = row.Int(0);
        if (highest >= 0 && highest < kMostLinesExpected)
            lignes.reserve(std::size_t(highest) + 1);
    });
    // Each row straight into its line, without a recordset's values.
    std::optional<LineColumns> colonnes;
    dao::ReadRows(db, QStringLiteral("SELECT ") + columns + where + QStringLiteral(" ORDER BY [NumLig]"),
                  [&](const dao::RowReader& row) {
                      if (!colonnes)
                          colonnes.emplace(row);
                      colonnes->read(row, lignes.emplace_back());
                  });
    return lignes;
}

std::vector<FooterLine> readFooterLines(dao::Database& db, const QString& table, const QString& code,
                                       bool calculEuro)
{
    std::vector<FooterLine> postes;
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("CodeNumLig"));
    rs->Seek(QStringLiteral(">="), {code, 1});
    if (rs->NoMatch())
        return postes;
    while (!rs->Eof() && postes.size() < 5 && rs->Fields(QStringLiteral("Code")).Value().toString() == code) {
        const int numero = rs->Fields(QStringLiteral("NumLig")).Value().toInt();
        if (numero > 5)
            break;
        FooterLine p;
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
        // A column an older company file lacks reads as its default.
        return fallback;
    }
}

namespace {

// The estimate's net and VAT by code less those of the invoices of the
// series from `last` back to its first; nothing when the series has no
// estimate, loops, or mixes currencies. `netSerie` adds the whole series in
// the currency of `last`, whatever the currency of each invoice.
std::optional<ChainRemainder> chainRemainder(dao::Database& db, const QString& table, const QString& last,
                                             double& netSerie)
{
    const DocumentSettings& settings = documentSettings();
    ChainRemainder r;
    bool first = true;
    bool mixed = false;
    QString devis;
    QSet<QString> seen;
    for (QString at = last; !at.isEmpty(); ) {
        if (seen.contains(at))
            return std::nullopt;
        seen.insert(at);
        auto rs = openNamedDocumentHeader(db, table, at);
        if (!rs)
            return std::nullopt;
        const bool euro = readColumn(*rs, QStringLiteral("CalculEuro"), false).toBool();
        if (first)
            r.CalculEuro = euro;
        mixed = mixed || euro != r.CalculEuro;
        first = false;
        netSerie += convertCurrency(readColumn(*rs, QStringLiteral("TotalHTNet"), 0.0).toDouble(), euro, r.CalculEuro,
                                  settings.TauxEuro, settings.DecPTot);
        for (int i = 0; i < 6; ++i) {
            r.HTNet[i] -= readColumn(*rs, QStringLiteral("HTNet%1").arg(i), 0.0).toDouble();
            r.TVA[i] -= readColumn(*rs, QStringLiteral("TVA%1").arg(i), 0.0).toDouble();
        }
        devis = readColumn(*rs, QStringLiteral("DevOrig"), QString()).toString().trimmed();
        at = readColumn(*rs, QStringLiteral("FacPrec"), QString()).toString().trimmed();
    }
    if (mixed)
        return std::nullopt;
    if (devis.isEmpty())
        return std::nullopt;
    auto estimate = openDocumentHeader(db, QStringLiteral("Devis"), devis);
    if (!estimate || readColumn(*estimate, QStringLiteral("CalculEuro"), false).toBool() != r.CalculEuro)
        return std::nullopt;
    for (int i = 0; i < 6; ++i) {
        r.HTNet[i] = Arrondit(r.HTNet[i] + readColumn(*estimate, QStringLiteral("HTNet%1").arg(i), 0.0).toDouble(), 6);
        r.TVA[i] = Arrondit(r.TVA[i] + readColumn(*estimate, QStringLiteral("TVA%1").arg(i), 0.0).toDouble(), 6);
    }
    return r;
}

} // namespace

std::optional<PreviousInvoice> readPreviousInvoice(dao::Database& db, const QString& table, const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    auto rs = openNamedDocumentHeader(db, table, code);
    if (!rs)
        return std::nullopt;
    PreviousInvoice p;
    p.CalculEuro = readColumn(*rs, QStringLiteral("CalculEuro"), false).toBool();
    p.TotalHT = readColumn(*rs, QStringLiteral("TotalHT"), 0.0).toDouble();
    for (int i = 0; i < 6; ++i)
        p.HT[i] = readColumn(*rs, QStringLiteral("HT%1").arg(i), 0.0).toDouble();
    rs.reset();
    p.reste = chainRemainder(db, table, code.trimmed(), p.HTNetSerie);
    return p;
}
