/*
 * Builds a sample job site from the example estimate, using the same order, invoice, consumption
 * and labour classes as the rest of the program. Each step feeds on what the one before stored:
 * the follow-up gives the planned supplies, these make the order, and the order's rows make the
 * invoice. A failed step is reported through the return value, and nothing here undoes the steps
 * already saved.
 */
#include "shell/start/DemoJobSite.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "jobs/followup/ConsumptionValidation.h"
#include "jobs/followup/GenereSuivi.h"
#include "jobs/followup/PendingEntries.h"
#include "jobs/labour/LabourColumns.h"
#include "jobs/labour/LabourSheet.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "purchasing/invoices/FactureFournisseur.h"
#include "purchasing/orders/CommandeFournisseur.h"

#include <QDate>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

const QString kEstimate = QStringLiteral("DV26002");
const QString kSupplier = QStringLiteral("MATBAT");
// Fixed dates give the same site whatever day it is made. The others are counted from these two:
// the invoice ten days after the order, the consumption two days after the first Monday.
const QDate kOrdered(2026, 11, 9);
const QDate kWorked(2026, 11, 16); // the Monday of the site's first week

// One article of the plan: quantite is the sum over its planned rows rounded up to a whole number,
// while prix and fg are the highest values among those rows.
struct Supply {
    QString code;
    double quantite = 0;
    double prix = 0;
    double fg = 0;
};

// The site's planned supplies of the supplier, the largest first.
QVector<Supply> plannedSupplies(dao::Database& db, const QString& site, int count)
{
    QVector<Supply> found;
    // Equal quantities are ordered by code, so the same plan gives the same choice each time.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text, [pFou] Text; SELECT SuiviConsoPrev.CodeElem,"
                                 " Sum(SuiviConsoPrev.Quantite), Max(SuiviConsoPrev.Prix), Max(SuiviConsoPrev.Fg)"
                                 " FROM SuiviConsoPrev INNER JOIN ElementArt ON SuiviConsoPrev.CodeElem = ElementArt.Code"
                                 " WHERE SuiviConsoPrev.CodeSuivi = [pSuivi] AND ElementArt.Type = 'F'"
                                 " AND ElementArt.CodeFour = [pFou] GROUP BY SuiviConsoPrev.CodeElem"
                                 " ORDER BY Sum(SuiviConsoPrev.Quantite) DESC, SuiviConsoPrev.CodeElem"),
                  [&](const dao::RowReader& row) {
                      // The query has no limit of its own, so rows beyond count are read and
                      // ignored. A planned 12.3 is kept as 13.
                      if (found.size() < count)
                          found.append({row.Text(0), std::ceil(row.Double(1)), row.Double(2), row.Double(3)});
                  },
                  {site, kSupplier});
    return found;
}

// The order of the supplies, for the site, entered into stock.
QString orderSupplies(dao::Database& db, const QString& site, const QVector<Supply>& supplies)
{
    purchasing::CommandeFournisseur order(db);
    order.ChargeCommande(QString());
    order.entete.CodeFou = kSupplier;
    order.entete.DateCmd = kOrdered;
    order.entete.CodeSuivi = site;
    // Each line is opened, given its reference and then its quantity, and put away before the
    // next. A refusal at any point returns an empty code, which the caller takes as no order.
    for (int i = 0; i < supplies.size(); ++i) {
        order.EntreLigne(i);
        if (order.ValideReference(supplies[i].code) != purchasing::Reference::Acceptee
            || !order.ValideCellule(purchasing::Colonne::Quantite, supplies[i].quantite))
            return QString();
        order.RangeLigne();
    }
    // Stock is touched only after the order is saved. If the stock update fails, the saved order
    // remains, but the empty code keeps it from being invoiced.
    if (order.EnregistreCommande(true) != purchasing::Enregistrement::Enregistre || !order.MajStock(kOrdered))
        return QString();
    return order.entete.Code;
}

// The supplier's invoice of every line of the order.
bool invoiceOrder(dao::Database& db, const QString& order)
{
    // The IDs are collected in line order, so line i of the invoice copies the i-th supply line of
    // the order.
    QVector<qint32> ids;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT ID FROM CmdFouLigne WHERE Code = [pCode]"
                                 " AND TypeLig = 'F' ORDER BY NumLig"),
                  [&](const dao::RowReader& row) { ids.append(qint32(row.Double(0))); }, {order});
    purchasing::FactureFournisseur invoice(db);
    invoice.ChargeFacture(QString());
    if (!invoice.ChangeFournisseur(kSupplier))
        return false;
    invoice.entete.Reference = QStringLiteral("MB-2611-0457");
    if (!invoice.ChangeDate(kOrdered.addDays(10)))
        return false;
    for (int i = 0; i < ids.size(); ++i)
        if (!invoice.CopieLigneCommande(i, order, ids[i]))
            return false;
    return invoice.Enregistre(true) == purchasing::EnregistrementFacture::Enregistre;
}

// Most of what was received, consumed on the site as a whole.
bool consume(dao::Database& db, const QString& site, const QVector<Supply>& supplies)
{
    followup::PendingEntries pending;
    // Takes 80 % of the quantity, rounded to two decimals: 13 ordered gives 1040 / 100, that is
    // 10.4 consumed.
    for (const Supply& s : supplies)
        pending.AffecteTabRepart(std::round(s.quantite * 80) / 100, 0, 0, s.code, s.prix, s.fg);
    return followup::valideConsommation(db, {site, QString(), QStringLiteral("Livraison Matériaux du Bocage"),
                                             kWorked.addDays(2)},
                                        pending, QStringLiteral("Suivi des consommations"));
}

// The first two employees' normal hours over the site's first week.
bool bookHours(dao::Database& db, const QString& site)
{
    QStringList employees;
    dao::ReadRows(db, QStringLiteral("SELECT Code FROM Salarie ORDER BY Code"),
                  [&](const dao::RowReader& row) {
                      // Stops at two codes; with fewer employees in the table, only those found
                      // are added.
                      if (employees.size() < 2)
                          employees << row.Text(0);
                  });
    labour::LabourSheet sheet(db, labour::LabourView::Site, labour::readLabourColumns(db));
    sheet.load(site, labour::labourPeriod(QLatin1Char('S'), kWorked));
    sheet.addCodes(employees);
    // A non-empty text from setHours is treated as a refusal and leaves before save(), so the
    // hours are saved for all lines or for none.
    for (int row = 0; row < sheet.lines().size(); ++row)
        if (!sheet.setHours(row, 0, 35).isEmpty())
            return false;
    return sheet.save();
}

} // namespace

bool createDemoJobSite()
{
    // Nothing to answer on a first start: a question met is declined, and
    // says the data did not go as planned.
    int asked = 0;
    // Stays in force until the function returns, so it covers every step below. Indexes count from
    // 0 and answers from 1: an escape index of 1 answers 2. Without an escape button the default
    // is chosen, and a default index of -1 still answers 1.
    modal::ScopedResponder<messages::MessageRequest> quiet([&asked](const messages::MessageRequest& r) {
        ++asked;
        return r.escapeIndex() >= 0 ? r.escapeIndex() + 1 : std::max(1, r.defaultIndex() + 1);
    });
    const auto db = companyDatabase();
    const QString site = QString::fromLatin1(kDemoSite);
    QString client;
    dao::ReadRows(*db, QStringLiteral("PARAMETERS [pCode] Text; SELECT CodeClient FROM Devis WHERE Code = [pCode]"),
                  [&](const dao::RowReader& row) { client = row.Text(0); }, {kEstimate});
    // A company made without the example has no estimate to follow.
    if (client.isEmpty())
        return true;
    // Has to come first, because plannedSupplies looks for the planned rows under this site's
    // code.
    if (!GenereSuivi(*db, site, QStringLiteral("D"), client, kEstimate,
                     QStringLiteral("Extension de la maison Grellier"), QStringLiteral("A")))
        return false;
    const QVector<Supply> supplies = plannedSupplies(*db, site, 3);
    const QString order = supplies.isEmpty() ? QString() : orderSupplies(*db, site, supplies);
    // Each step runs only if the one before succeeded, so nothing is invoiced without an order or
    // consumed without an invoice.
    const bool ordered = !order.isEmpty() && invoiceOrder(*db, order) && consume(*db, site, supplies);
    // bookHours stands first in the condition so that the hours are booked even when the purchases
    // failed. The result is true only if both went well and no question was met.
    return bookHours(*db, site) && ordered && asked == 0;
}

} // namespace shell
