/*
 * Works out what must be bought to bring stock back to its normal level, then turns the result
 * into supplier orders, in two passes that meet in the work tables. PrepareReappro empties nothing
 * itself but has the tables prepared, writes one line per article to reorder and one recap row per
 * supplier. CreeCommandesReappro later reads those same tables back, so it must run after the
 * first pass and with the same OrderWorkTables. Quantities are rounded to the "Q" decimals in both
 * passes, so the recap amounts and the orders rest on the same figures.
 */
#include "purchasing/autoorders/Reappro.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/autoorders/OrderWriting.h"

#include <QMap>

namespace purchasing {

// The brackets are part of the text searched for, so a code cannot match a piece of a longer one:
// in "[F01][F02]", F01 is found as "[F01]", but F0 gives "[F0]" and is not.
bool dansFiltre(const QString& filtre, const QString& code)
{
    return filtre.isEmpty() || filtre.contains(QLatin1Char('[') + code + QLatin1Char(']'));
}

// An empty list gives an empty string, which dansFiltre reads as no restriction; F01 and F02 give
// "[F01][F02]".
QString filtreCodes(const QStringList& codes)
{
    QString filtre;
    for (const QString& code : codes)
        filtre += QLatin1Char('[') + code + QLatin1Char(']');
    return filtre;
}

int PrepareReappro(dao::Database& db, const OrderWorkTables& tables, const FiltresCommande& filtres)
{
    prepareTablesReappro(db, tables);
    const int q = NombreDecimales("Q");
    auto articles = db.OpenRecordset(QStringLiteral("SELECT ElementArt.Code, ElementArt.NumPA, ElementArt.Famille, "
                                                    "ElementStock.QttAppro, ElementStock.QttConso, "
                                                    "ElementStock.SeuilSecu, ElementStock.QteNormale FROM ElementArt "
                                                    "INNER JOIN ElementStock ON ElementArt.Code = ElementStock.CodeElem "
                                                    "WHERE ElementArt.Type = \"F\" AND ElementArt.NumPA <> 0 "
                                                    "ORDER BY ElementArt.Code"),
                                     dao::dbOpenSnapshot);
    auto lignes = db.OpenRecordset(tables.lignes, dao::dbOpenTable);
    QMap<QString, double> recap;
    for (; !articles->Eof(); articles->MoveNext()) {
        const QString code = articles->Fields(0).Value().toString();
        const QString famille = articles->Fields(2).Value().toString();
        // Stock is the supplied quantity less the consumed one, each rounded before the
        // subtraction. With 10 in, 7 out, a threshold of 5 and a normal level of 20, stock is 3,
        // below 5, and 17 are ordered. A stock equal to the threshold orders nothing.
        const double stock =
            Arrondit(articles->Fields(3).Value().toDouble(), q) - Arrondit(articles->Fields(4).Value().toDouble(), q);
        if (!(stock < articles->Fields(5).Value().toDouble()))
            continue;
        const double quantite = articles->Fields(6).Value().toDouble() - stock;
        // A normal level at or below the current stock leaves nothing to buy, even when the
        // threshold is higher.
        if (quantite <= 0)
            continue;
        // Once families are chosen, an article without a family is left out; with no family filter
        // it stays in.
        if (!filtres.familles.isEmpty() && (famille.isEmpty() || !dansFiltre(filtres.familles, famille)))
            continue;
        // NumPA picks the article's purchase price row, and the first row found is the one used.
        // An article with no such row is skipped without a message.
        auto tarif = db.OpenRecordset(
            QStringLiteral("SELECT CodeFour, PAPublic, RemiseFour, PaNet FROM ElementPrixAchat WHERE CodeElem = %1 "
                           "AND NumPA = %2")
                .arg(sqlText(code))
                .arg(articles->Fields(1).Value().toInt()),
            dao::dbOpenSnapshot);
        if (tarif->Eof())
            continue;
        const QString fournisseur = tarif->Fields(0).Value().toString();
        // An article whose price row names no supplier is dropped even when the supplier filter is
        // empty, since an order needs one.
        if (fournisseur.isEmpty() || !dansFiltre(filtres.fournisseurs, fournisseur))
            continue;
        const double paNet = tarif->Fields(3).Value().toDouble();
        lignes->AddNew();
        lignes->Fields(QStringLiteral("CodeFour")).SetValue(fournisseur);
        lignes->Fields(QStringLiteral("CodeElem")).SetValue(code);
        lignes->Fields(QStringLiteral("Qte")).SetValue(quantite);
        lignes->Fields(QStringLiteral("PAPublic")).SetValue(tarif->Fields(1).Value().toDouble());
        lignes->Fields(QStringLiteral("Remise")).SetValue(tarif->Fields(2).Value().toDouble());
        lignes->Fields(QStringLiteral("PANet")).SetValue(paNet);
        lignes->Update();
        LigneACommander ligne;
        // The line in the table keeps the quantity as calculated; the amount uses the rounded one,
        // as CreeCommandesReappro does when it reads the line back.
        ligne.qte = Arrondit(quantite, q);
        ligne.paNet = paNet;
        // A supplier met for the first time starts at zero in the map, so its lines simply add up
        // here.
        recap[fournisseur] += MontantHTLigne(ligne);
    }
    auto recaps = db.OpenRecordset(tables.recap, dao::dbOpenTable);
    for (auto it = recap.cbegin(); it != recap.cend(); ++it) {
        recaps->AddNew();
        recaps->Fields(QStringLiteral("CodeFour")).SetValue(it.key());
        recaps->Fields(QStringLiteral("MontantHT")).SetValue(it.value());
        recaps->Update();
    }
    return int(recap.size());
}

QStringList CreeCommandesReappro(dao::Database& db, const OrderWorkTables& tables)
{
    const int q = NombreDecimales("Q");
    QStringList fournisseurs;
    {
        // The suppliers are read into a list first, so that no order is written while the recap is
        // being walked.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeFour FROM [%1] ORDER BY CodeFour").arg(tables.recap),
                                   dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            fournisseurs << rs->Fields(0).Value().toString();
    }
    QStringList codes;
    int compteur = 0;
    for (const QString& fournisseur : fournisseurs) {
        std::vector<LigneACommander> lignes;
        // The LEFT JOIN keeps a line even if its article has no ElementArt row; the type, wording,
        // unit and VAT code then have no value.
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT L.CodeElem, L.Qte, L.PAPublic, L.Remise, L.PANet, A.Type, A.libellestd, A.Unite, "
                           "A.CodeTva FROM [%1] AS L LEFT JOIN ElementArt AS A ON L.CodeElem = A.Code "
                           "WHERE L.CodeFour = %2 ORDER BY L.CodeElem")
                .arg(tables.lignes, sqlText(fournisseur)),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            LigneACommander l;
            l.codeElem = rs->Fields(0).Value().toString();
            l.qte = Arrondit(rs->Fields(1).Value().toDouble(), q);
            l.pa = rs->Fields(2).Value().toDouble();
            l.remise = rs->Fields(3).Value().toDouble();
            l.paNet = rs->Fields(4).Value().toDouble();
            l.typeLig = rs->Fields(5).Value().toString();
            l.libelle = rs->Fields(6).Value().toString();
            l.unite = rs->Fields(7).Value().toString();
            l.codeTva = rs->Fields(8).Value().toInt();
            lignes.push_back(l);
        }
        if (lignes.empty())
            continue;
        const QString code = CreeCommande(db, fournisseur, lignes, compteur);
        // An empty code means no order for that supplier, so the result can be shorter than the
        // recap.
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

} // namespace purchasing
