/*
 * Turns estimates into orders and passes them to the send function of the shared CsoLink.
 * sendEstimateOrders() drives the run: it reads the account, asks for confirmation, then has
 * estimateOrderLines() explode each estimate into the work table and read the grouped lines back.
 * The same table name serves every estimate in turn, so the lines of one are copied out before the
 * next is handled. One MainSuppliers object is passed along for the whole run.
 */
#include "estimate_tools/csoorders/EstimateOrders.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "estimate_tools/consumption/ForecastFill.h"
#include "estimate_tools/consumption/ForecastQuery.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace csoorders {

namespace {

QString accountMessage(bool noCompany)
{
    return QStringLiteral("i#L'envoi d'une commande au site CSO par internet")
           + (noCompany ? QStringLiteral("@nécéssite certaine informations sur votre société.")
                        : QStringLiteral("@nécéssite certaine informations sur votre sociétée."))
           + QStringLiteral("@@Pour transmettre votre commande au site CSO,")
           + QStringLiteral("@vous devez préalablement saisir votre numéro de")
           + QStringLiteral("@compte CSO et votre mot de passe CSO dans les") + QStringLiteral("@renseignements généraux.");
}

QString tooManyLines(const QString& code)
{
    return QStringLiteral("i#Une commande transmise au site CSO par internet")
           + QStringLiteral("@ne peut contenir plus de 80 lignes d'articles.")
           + QStringLiteral("@@Pour transmettre la commande [") + code + QStringLiteral("], vous")
           + QStringLiteral("@devez d'abord la décomposer en commandes de")
           + QStringLiteral("@80 lignes d'articles différents maximum.");
}

const QString kNoData = QStringLiteral("i#Aucune donnée ne correspond@aux critères spécifiés.");

} // namespace

QString readCsoAccount(dao::Database& db, CsoAccount& account)
{
    bool found = false;
    dao::ReadRows(db, QStringLiteral("SELECT CategorieCSO, NumCptCSO, MotPasseCSO FROM DefSte"),
                  [&](const dao::RowReader& row) {
                      // The first row decides the account; later rows are ignored.
                      if (found)
                          return;
                      found = true;
                      account.categorie = row.Text(0).trimmed();
                      account.account = row.Text(1).trimmed();
                      account.password = row.Text(2).trimmed();
                  });
    if (!found)
        return accountMessage(true);
    // The values were trimmed, so a field of blanks counts as missing. `account` may be partly
    // filled even when a message is returned, so callers must test the message and not the
    // structure.
    if (account.categorie.isEmpty() || account.account.isEmpty() || account.password.isEmpty())
        return accountMessage(false);
    return QString();
}

QList<SupplyLine> estimateOrderLines(dao::Database& db, const QString& table, const QString& code, QChar classement,
                                    consumption::MainSuppliers& suppliers)
{
    consumption::ForecastLabels labels;
    // A failed fill gives an empty list, which the caller treats just like an estimate without
    // supplies.
    if (!consumption::fillForecastTable(db, table, code, labels, &suppliers))
        return {};
    consumption::ForecastOptions options;
    options.sousTraitance = false;
    // Anything other than 'C' means order by label.
    options.classement = classement == u'C' ? QLatin1Char('C') : QLatin1Char('D');
    QList<SupplyLine> lines;
    // Columns 0 and 4 of the query are taken by position as article and quantity, so a change in
    // the column order of forecastQuery() must be followed here. The code is trimmed for the test
    // only and is kept as read.
    dao::ReadRows(db, consumption::forecastQuery(options, table), [&](const dao::RowReader& row) {
        // A free line without an article code names nothing the distributor can deliver.
        if (!row.Text(0).trimmed().isEmpty())
            lines.append({row.Text(0), row.Double(4)});
    });
    return lines;
}

QString ordersSentMessage(int sent)
{
    // Two orders give "2 commandes transmises" and 17 spaces before the second line; one order, or
    // none, gives the singular and 16.
    const QString plural = sent > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("i#") + QString::number(sent) + QStringLiteral(" commande") + plural
           + QStringLiteral(" transmise") + plural + QStringLiteral(" avec succès.@")
           + QString(sent > 1 ? 17 : 16, QLatin1Char(' ')) + QStringLiteral("Traitement terminé.");
}

int sendEstimateOrders(dao::Database& db, const QString& table, const QStringList& codes, QChar classement,
                       const QString& caption, const QString& replyFile, const OrderRunHooks& hooks)
{
    CsoAccount account;
    // The account comes before the test for an empty list, so an incomplete account is reported
    // even when no estimate is chosen.
    const QString missing = readCsoAccount(db, account);
    if (!missing.isEmpty()) {
        AfficheMessage(missing, caption);
        return 0;
    }
    if (codes.isEmpty())
        return 0;
    const QString question = codes.size() > 1
                                 ? QStringLiteral("?#Confirmez-vous la transmission@des commandes au site CSO ?")
                                 : QStringLiteral("?#Confirmez-vous la transmission@de la commande au site CSO ?");
    if (AfficheMessage(question, QStringLiteral("Confirmation"), QStringLiteral("&Oui;+-&Non")) != 1)
        return 0;
    const CsoLink& link = csoLink();
    const int decimals = documentSettings().DecQte;
    consumption::MainSuppliers suppliers;
    int sent = 0;
    bool anyLines = false;
    for (int i = 0; i < codes.size(); ++i) {
        if (hooks.progress)
            hooks.progress(i, codes.size());
        const QString& code = codes[i];
        const QList<SupplyLine> lines = estimateOrderLines(db, table, code, classement, suppliers);
        if (lines.isEmpty())
            continue;
        // Set before the size check, so that an order refused for its length does not also bring
        // the "no data" message at the end.
        anyLines = true;
        // 80 lines still go; 81 are refused, and the run carries on with the next estimate.
        if (lines.size() > kMaxOrderLines) {
            AfficheMessage(tooManyLines(code.trimmed()), caption);
            continue;
        }
        // Without a send function the status is 0, which follows the same path as a failed
        // sending.
        const int status = link.send ? link.send(account.account, account.password, code, lines, decimals, replyFile) : 0;
        if (status == 200) {
            ++sent;
            // Each order is given the same reply file, so the page is handed over at once, before
            // the next sending can overwrite it.
            if (hooks.reply)
                hooks.reply(replyFile);
        } else if (i + 1 < codes.size()
                   && AfficheMessage(QStringLiteral("i#La commande n'a pu être transmise au site CSO.")
                                         + QStringLiteral("@Voulez-vous procéder à l'envoi des commandes restantes ?"),
                                     caption, QStringLiteral("&Continuer;+-&Annuler"))
                          != 1) {
            // The question is put only while orders remain: with three codes, a failure at i = 2
            // ends the loop without asking. Orders already sent stay counted.
            break;
        }
    }
    // The loop reports i before each order, so this last call brings the progress to its full
    // value, even after a break.
    if (hooks.progress)
        hooks.progress(codes.size(), codes.size());
    // The news are refreshed once per run, not per order. When lines existed but nothing went, no
    // closing message appears.
    if (sent > 0) {
        if (link.refreshNews)
            link.refreshNews(hooks.newsFolder);
        AfficheMessage(ordersSentMessage(sent), QStringLiteral("Traitement terminé"));
    } else if (!anyLines) {
        AfficheMessage(kNoData, QStringLiteral("Information"));
    }
    return sent;
}

} // namespace csoorders
