/*
 * Reads, recalculates and writes the stock figures of an article, held in its `ElementStock` row.
 * The stock itself is not a field of that row: it is supplied minus consumed, so setting it means
 * moving one of those two. `CalculeInventaire` works on values in memory, between a
 * `LitInventaire` and an `EnregistreInventaire`, while `AppliqueMajInventaire` reads and edits the
 * row in one go, touching only what the update gives.
 */
#include "purchasing/inventory/Inventaire.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace purchasing {

namespace {

double number(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toDouble();
}

void set(dao::Recordset& rs, const char* field, double value)
{
    rs.Fields(QString::fromLatin1(field)).SetValue(value);
}

// Returns a recordset even when the article has no row, so callers test `NoMatch` first;
// `EnregistreInventaire` then uses it to add the row.
std::unique_ptr<dao::Recordset> stockRow(dao::Database& base, const QString& article)
{
    return base.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"), QStringLiteral("="), {article});
}

// A stock brought to `cible` by more supplied or more consumed, neither
// going below 0.
void setStock(double& appro, double& conso, double cible)
{
    // With 10 supplied and 4 consumed, a target of 9 raises the supplied to 13; a target of 2
    // raises the consumed to 8.
    const double ecart = cible - (appro - conso);
    if (ecart > 0)
        appro = qMax(0.0, appro + ecart);
    else
        conso = qMax(0.0, conso - ecart);
}

} // namespace

double ValeursInventaire::valeur() const
{
    return qMax(0.0, stock() * pamp);
}

bool CalculeInventaire(ValeursInventaire& v, ChampInventaire champ, double saisie)
{
    switch (champ) {
    case ChampInventaire::Appro: v.appro = saisie; break;
    case ChampInventaire::Conso: v.conso = saisie; break;
    case ChampInventaire::Stock: setStock(v.appro, v.conso, saisie); break;
    case ChampInventaire::Pamp: v.pamp = saisie; break;
    case ChampInventaire::Valeur:
        // Keeps the division below from a zero stock and the average from a negative one.
        if (v.stock() <= 0)
            return false;
        // The average is rounded, so the value worked out again may differ from the one typed: 100
        // over a stock of 3 gives 33.33 at 2 decimals, hence 99.99.
        v.pamp = Arrondit(saisie / v.stock(), NombreDecimales("P"));
        break;
    case ChampInventaire::Seuil: v.seuil = saisie; break;
    case ChampInventaire::Normale: v.normale = saisie; break;
    }
    return true;
}

std::optional<ValeursInventaire> LitInventaire(dao::Database& base, const QString& article)
{
    auto rs = stockRow(base, article);
    if (rs->NoMatch())
        return std::nullopt;
    // Positional: the order has to stay that of the fields in `ValeursInventaire`.
    return ValeursInventaire{number(*rs, "QttAppro"), number(*rs, "QttConso"), number(*rs, "PAMP"),
                             number(*rs, "SeuilSecu"), number(*rs, "QteNormale")};
}

bool EnregistreInventaire(dao::Database& base, const QString& article, const ValeursInventaire& v)
{
    auto rs = stockRow(base, article);
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("CodeElem")).SetValue(article);
    } else {
        rs->Edit();
    }
    set(*rs, "QttAppro", v.appro);
    set(*rs, "QttConso", v.conso);
    if (v.pamp > 0)
        set(*rs, "PAMP", v.pamp);
    set(*rs, "SeuilSecu", v.seuil);
    set(*rs, "QteNormale", v.normale);
    return EnregistreModif(rs.get()) == 0;
}

ResultatMaj AppliqueMajInventaire(dao::Database& base, const QString& article, const MajInventaire& maj)
{
    auto rs = stockRow(base, article);
    if (rs->NoMatch())
        return ResultatMaj::SansStock;
    const int q = NombreDecimales("Q");
    // A given quantity replaces the stored one before the stock is applied. With 20 supplied
    // given, 2 consumed stored and a stock of 15 asked, the consumed becomes 5.
    double appro = maj.appro.value_or(Arrondit(number(*rs, "QttAppro"), q));
    double conso = maj.conso.value_or(Arrondit(number(*rs, "QttConso"), q));
    if (maj.stock)
        setStock(appro, conso, *maj.stock);
    bool ecrit = false;
    rs->Edit();
    // A given stock writes both quantities, since `setStock` may have moved either.
    if (maj.appro || maj.stock) {
        set(*rs, "QttAppro", appro);
        ecrit = true;
    }
    if (maj.conso || maj.stock) {
        set(*rs, "QttConso", conso);
        ecrit = true;
    }
    if (maj.pamp) {
        set(*rs, "PAMP", *maj.pamp);
        ecrit = true;
    }
    // The one left out is taken from the row, so the pair is judged as it would end up. With 5 and
    // 10 stored, a threshold of 12 alone is not written, as 10 is below it.
    if (maj.seuil || maj.normale) {
        const double seuil = maj.seuil.value_or(number(*rs, "SeuilSecu"));
        const double normale = maj.normale.value_or(number(*rs, "QteNormale"));
        if (normale >= seuil) {
            set(*rs, "SeuilSecu", seuil);
            set(*rs, "QteNormale", normale);
            ecrit = true;
        }
    }
    // `Edit` was opened before knowing whether a value would be written, so the pending edit is
    // dropped here.
    if (!ecrit) {
        rs->CancelUpdate();
        return ResultatMaj::Inchange;
    }
    return EnregistreModif(rs.get()) == 0 ? ResultatMaj::MisAJour : ResultatMaj::Echec;
}

QString MessageMajInventaire(int n)
{
    if (n == 0)
        return QStringLiteral("i#Aucun élément n'a été mis à jour.");
    if (n == 1)
        return QStringLiteral("i#1 élément a été mis à jour.");
    return QStringLiteral("i#") + QString::number(n) + QStringLiteral(" éléments ont été mis à jour.");
}

} // namespace purchasing
