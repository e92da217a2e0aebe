#include "links/transfer/SalesEntries.h"
#include "links/transfer/TransferRun.h"

#include "company/vat/ComptesTva.h"
#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "documents/engine/LigneDocument.h"
#include "documents/engine/LignesStockees.h"
#include "links/accounting/ParametresCompta.h"
#include "links/transfer/Amounts.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

namespace accountingtransfer {

namespace {

QVariant column(dao::Recordset& rs, const QString& name)
{
    return rs.Fields(name).Value();
}

QString salesAccountOf(int vatCode, QChar type)
{
    return LitComptesTvaType(static_cast<quint8>(vatCode), QString(type), false);
}

// "Oui", "O", "Yes", "Y" or "1"; the key is written "Non" when missing.
bool suffixSetting()
{
    const QString section = QStringLiteral("Comptabilité");
    const QString key = QStringLiteral("Suffixe Tva RG-Collectée");
    QString value = LitParametre(section, key);
    if (value.isEmpty()) {
        value = QStringLiteral("Non");
        EcritParametre(section, key, value);
    }
    const QString v = value.trimmed().toUpper();
    return v == QLatin1String("OUI") || v == QLatin1String("O") || v == QLatin1String("YES")
           || v == QLatin1String("Y") || v == QLatin1String("1");
}

SalesAccounts salesAccounts()
{
    const accounting::ParametresCompta p = accounting::litParametresCompta();
    SalesAccounts a;
    a.supplies = p.compteF;
    a.labour = p.compteMO;
    a.equipment = p.compteMat;
    if (!p.compteRG.isEmpty())
        a.retention = p.compteRG;
    a.retentionVatRoot = p.racineTvaRG;
    a.retentionVatSuffix = suffixSetting();
    a.works = LitParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Compte ouvrages"));
    a.worksAsAWhole = settingIsTrue(LitParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Ouvrages globaux")));
    a.accountOfVat = salesAccountOf;
    return a;
}

} // namespace

bool pieceFacture(const QString& code, const VatTable& vat, int decimals, PieceHeader& header, Piece& piece,
                  std::map<QString, double>& history)
{
    auto db = companyDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Facture WHERE Code = ") + sqlText(code),
                                dao::dbOpenSnapshot);
    if (rs->Eof())
        return false;
    SalesInvoice inv;
    inv.code = code;
    inv.creditNote = column(*rs, QStringLiteral("Avoir")).toBool();
    inv.vatOnReceipt = column(*rs, QStringLiteral("TvaEnc")).toBool();
    const bool euro = column(*rs, QStringLiteral("CalculEuro")).toBool();
    for (int i = 0; i < 6; ++i) {
        inv.ht[size_t(i)] = column(*rs, QStringLiteral("HT%1").arg(i)).toDouble();
        inv.htNet[size_t(i)] = column(*rs, QStringLiteral("HTNet%1").arg(i)).toDouble();
        inv.tva[size_t(i)] = column(*rs, QStringLiteral("TVA%1").arg(i)).toDouble();
    }
    inv.totalHTNet = column(*rs, QStringLiteral("TotalHTNet")).toDouble();
    inv.totalTVA = column(*rs, QStringLiteral("TotalTVA")).toDouble();
    inv.totalTTC = column(*rs, QStringLiteral("TotalTTC")).toDouble();
    inv.retentionRate = column(*rs, QStringLiteral("RG")).toDouble();
    const QString name = column(*rs, QStringLiteral("Nom")).toString().left(30);
    const QString previous = column(*rs, QStringLiteral("FacPrec")).toString().trimmed();
    const QString customer = column(*rs, QStringLiteral("CodeClient")).toString();
    header.code = code;
    header.date = column(*rs, QStringLiteral("Date")).toDate();
    header.euro = euro;
    header.label = (inv.creditNote ? QStringLiteral("Avoir ") : QStringLiteral("Facture ")) + code
                   + QLatin1Char(' ') + name;
    inv.customerName = name;

    auto client = db->OpenRecordset(QStringLiteral("SELECT Compte FROM Client WHERE Code = ") + sqlText(customer),
                                    dao::dbOpenSnapshot);
    if (!client->Eof())
        inv.customerAccount = client->Fields(0).Value().toString();

    auto lines = db->OpenRecordset(QStringLiteral("SELECT * FROM FactureLigne WHERE Code = ") + sqlText(code)
                                       + QStringLiteral(" ORDER BY NumLig"),
                                   dao::dbOpenSnapshot);
    for (; !lines->Eof(); lines->MoveNext()) {
        LigneDocument l;
        ChargeLigneDocument(*lines, l);
        SalesLine s;
        s.type = l.Type;
        s.sectionLevel = l.NivTr;
        s.quantity = l.Qte;
        s.amount = euro ? l.Prix.PvNetEuro : l.Prix.PvNet;
        s.excluded = l.Drapeaux.Variante;
        s.vatCode = l.Tva;
        s.account = l.Compte;
        inv.lines.push_back(s);
    }

    auto footer = db->OpenRecordset(QStringLiteral("SELECT PourCent, Montant, ChoixPC FROM FacturePoste WHERE Code = ")
                                        + sqlText(code) + QStringLiteral(" AND NumLig >= 1 AND NumLig <= 5 ORDER BY NumLig"),
                                    dao::dbOpenSnapshot);
    for (; !footer->Eof(); footer->MoveNext())
        inv.footer.push_back({footer->Fields(0).Value().toDouble(), footer->Fields(1).Value().toDouble(),
                              footer->Fields(2).Value().toBool()});

    if (!previous.isEmpty()) {
        auto prev = db->OpenRecordset(QStringLiteral("SELECT * FROM Facture WHERE Code = ") + sqlText(previous),
                                      dao::dbOpenSnapshot);
        if (!prev->Eof()) {
            inv.progress = true;
            const bool previousEuro = column(*prev, QStringLiteral("CalculEuro")).toBool();
            const double rate = documentSettings().TauxEuro;
            const double factor = previousEuro == euro ? 1.0 : (euro ? 1.0 / rate : rate);
            for (int i = 0; i < 6; ++i)
                inv.previousHT[size_t(i)] =
                    roundAmount(column(*prev, QStringLiteral("HT%1").arg(i)).toDouble() * factor, decimals);
            auto rows = db->OpenRecordset(QStringLiteral("SELECT Compte, Cumul FROM HistoCompte WHERE Code = ")
                                              + sqlText(previous),
                                          dao::dbOpenSnapshot);
            for (; !rows->Eof(); rows->MoveNext())
                inv.previousRevenue[rows->Fields(0).Value().toString()] +=
                    roundAmount(rows->Fields(1).Value().toDouble() * factor, decimals);
        }
    }

    SalesPieceResult result = ecrituresFacture(inv, salesAccounts(), vat, decimals);
    piece = std::move(result.piece);
    history = std::move(result.history);
    return true;
}

void ecritHistoCompte(const QString& code, const std::map<QString, double>& history)
{
    auto db = companyDatabase();
    dao::Transaction transaction(*db);
    db->Execute(QStringLiteral("DELETE * FROM HistoCompte WHERE Code = ") + sqlText(code));
    for (const auto& [account, cumul] : history) {
        if (cumul == 0)
            continue;
        db->Execute(QStringLiteral("INSERT INTO HistoCompte (Code, Compte, Cumul) VALUES (") + sqlText(code)
                    + QStringLiteral(", ") + sqlText(account) + QStringLiteral(", ")
                    + QString::number(cumul, 'f', 6) + QStringLiteral(")"));
    }
    transaction.Commit();
}

} // namespace accountingtransfer
