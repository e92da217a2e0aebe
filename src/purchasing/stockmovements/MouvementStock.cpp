/*
 * Records, replaces and removes stock movements while keeping the article's stock in step, and
 * reads stock levels and entry prices. EnregistreMouvement changes the movement row and the stock
 * inside one LockedTransaction, with the commit as its last step. The stock calculation itself is
 * left to the stock library; this code decides which of its functions to call and in what order.
 * Lookups that find no row return an empty or default result instead of failing.
 */
#include "purchasing/stockmovements/MouvementStock.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>

namespace purchasing {

namespace {

// Turns a missing row into a null pointer, so callers test the pointer and not NoMatch.
std::unique_ptr<dao::Recordset> movementRow(dao::Database& base, qint64 numLig)
{
    auto rs = base.OpenTable(QStringLiteral("ElementMvtStock"), QStringLiteral("PrimaryKey"), QStringLiteral("="),
                             {numLig});
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

QVariant column(dao::Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).Value();
}

// Opened on the article index without seeking a row, since one save may touch two articles: the
// old one and the new one.
std::unique_ptr<dao::Recordset> stockTable(dao::Database& base)
{
    return base.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
}

// The caller must have called Edit or AddNew first, and saves the row afterwards.
void write(dao::Recordset& rs, const Mouvement& m)
{
    rs.Fields(QStringLiteral("TypeMvt")).SetValue(m.TypeMvt);
    // Stored at midnight; an invalid date is written as an empty value.
    rs.Fields(QStringLiteral("Date")).SetValue(m.Date.isValid() ? QVariant(QDateTime(m.Date, QTime(0, 0))) : QVariant());
    rs.Fields(QStringLiteral("CodeElem")).SetValue(m.CodeElem);
    rs.Fields(QStringLiteral("PA")).SetValue(m.PA);
    rs.Fields(QStringLiteral("Quantite")).SetValue(m.Quantite);
    rs.Fields(QStringLiteral("Fournisseur")).SetValue(m.Fournisseur);
    rs.Fields(QStringLiteral("Info")).SetValue(m.Info);
    rs.Fields(QStringLiteral("Provenance")).SetValue(QStringLiteral("M"));
}

} // namespace

std::optional<Mouvement> LitMouvement(dao::Database& base, qint64 numLig)
{
    auto rs = movementRow(base, numLig);
    if (!rs)
        return std::nullopt;
    // Empty columns become empty strings, zeros or an invalid date, which write turns back into an
    // empty value.
    Mouvement m;
    m.TypeMvt = column(*rs, "TypeMvt").toString();
    m.Date = column(*rs, "Date").toDate();
    m.CodeElem = column(*rs, "CodeElem").toString();
    m.Fournisseur = column(*rs, "Fournisseur").toString();
    m.Quantite = column(*rs, "Quantite").toDouble();
    m.PA = column(*rs, "PA").toDouble();
    m.Info = column(*rs, "Info").toString();
    m.Provenance = column(*rs, "Provenance").toString();
    return m;
}

// True only once the commit has succeeded. Each earlier return leaves the transaction uncommitted.
bool EnregistreMouvement(dao::Database& base, const Mouvement& mouvement, std::optional<qint64> remplace)
{
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    auto stocks = stockTable(base);
    std::unique_ptr<dao::Recordset> row;
    bool applique = false;
    if (remplace) {
        row = movementRow(base, *remplace);
        if (!row)
            return false;
        // The same article keeps its movement at its place in its history.
        // Another article gets it as its latest, out of the order of its
        // history: its take-back cannot be replayed.
        const bool memeArticle = column(*row, "CodeElem").toString() == mouvement.CodeElem
                                 && column(*row, "TypeMvt").toString() == mouvement.TypeMvt;
        // A change of type is treated like a change of article: the movement is taken back under
        // its old type, then applied as a new one.
        if (memeArticle) {
            if (!ChangeMouvement(base, stocks.get(), *remplace, mouvement.Quantite, mouvement.PA))
                return false;
            applique = true;
        } else if (!RetireDuStock(base, stocks.get(), *remplace)) {
            return false;
        }
        // Read again because the calls above worked on this same movement by its number; Edit must
        // start from the row as it now stands.
        row = movementRow(base, *remplace);
        row->Edit();
        if (!memeArticle)
            OublieEtatAvant(row.get());
    } else {
        row = base.OpenTable(QStringLiteral("ElementMvtStock"), QStringLiteral("PrimaryKey"));
        row->AddNew();
        // Comes after AddNew, because it fills the new row, and before AppliqueMouvement, which
        // changes the stock whose earlier state is noted.
        NoteEtatAvant(row.get(), stocks.get(), mouvement.CodeElem, true);
    }
    write(*row, mouvement);
    if (EnregistreModif(row.get()) != 0)
        return false;
    // ChangeMouvement has already carried the new quantity and price into the stock, so applying
    // the movement again would count it twice.
    if (!applique
        && !AppliqueMouvement(mouvement.CodeElem, mouvement.TypeMvt, mouvement.Quantite, mouvement.PA, stocks.get()))
        return false;
    return transaction.commit() == 0;
}

bool RetireMouvement(dao::Database& base, qint64 numLig)
{
    auto stocks = stockTable(base);
    return RetireDuStock(base, stocks.get(), numLig, true);
}

StockArticle LitStockArticle(dao::Database& base, const QString& article)
{
    auto stocks = base.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"), QStringLiteral("="),
                                 {article});
    if (stocks->NoMatch())
        return {};
    const int q = NombreDecimales("Q");
    // Each total is rounded before the subtraction: with two decimals, 10.004 in and 3.333 out
    // give 10.00 - 3.33 = 6.67. The leading true marks an article that has a stock row.
    return {true,
            Arrondit(column(*stocks, "QttAppro").toDouble(), q) - Arrondit(column(*stocks, "QttConso").toDouble(), q),
            column(*stocks, "PAMP").toDouble()};
}

std::optional<double> PrixEntree(dao::Database& base, const QString& article, const QString& fournisseur)
{
    if (article.isEmpty())
        return std::nullopt;
    // A named supplier's own price is the only one accepted: if it has none for this article, the
    // result is empty and the article's general price is not used instead.
    if (!fournisseur.isEmpty()) {
        auto tarifs = base.OpenTable(QStringLiteral("ElementPrixAchat"), QStringLiteral("FourElem"),
                                     QStringLiteral("="), {fournisseur, article});
        if (tarifs->NoMatch())
            return std::nullopt;
        // Rounded to the price decimals, whereas the article's PA below is returned as stored. An
        // empty column reads as 0, which differs from no price found.
        return Arrondit(column(*tarifs, "PaNet").toDouble(), NombreDecimales("P"));
    }
    auto articles =
        base.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"), QStringLiteral("="), {article});
    if (articles->NoMatch())
        return std::nullopt;
    return column(*articles, "PA").toDouble();
}

} // namespace purchasing
