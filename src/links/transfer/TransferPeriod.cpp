/*
 * Reads from the linked accounting database which dates a transfer may cover, and checks a
 * requested range against them. periodeComptable comes first and its result goes to controleDates,
 * which looks only at the dates: the caller has to test `usable` itself. dernierMoisClos is
 * independent of both and answers for a single journal. Without an active link to the first
 * version, the wide default range applies and no month counts as closed.
 */
#include "links/transfer/TransferPeriod.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "links/accounting/LienCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace accountingtransfer {

namespace {

bool premiereVersion()
{
    // The test on baseCompta matters as much as the others: both callers dereference it right
    // after a true answer.
    const accounting::LienCompta& l = accounting::lienCompta();
    return l.actif && l.produit == QLatin1String("COMPTA") && l.baseCompta;
}

QString shortDate(const QDate& d)
{
    // For messages only, as the year loses its century; the comparisons are made on the QDate
    // values.
    return d.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

TransferPeriod periodeComptable()
{
    TransferPeriod p;
    if (!premiereVersion())
        return p;
    auto rs = accounting::lienCompta().baseCompta->OpenRecordset(QStringLiteral("SELECT * FROM DefSte"),
                                                                 dao::dbOpenSnapshot);
    // A program that keeps no exercise dates limits nothing.
    if (rs->Eof() || !rs->Fields().Contains(QStringLiteral("DatDebN")))
        return p;
    // A field the table does not have reads as an invalid date, the same as one without a usable
    // value, so the tests below cover both.
    const auto date = [&](const char* name) {
        const dao::Fields fields = rs->Fields();
        return fields.Contains(QString::fromLatin1(name)) ? rs->Fields(QString::fromLatin1(name)).Value().toDate()
                                                          : QDate();
    };
    const QDate debN = date("DatDebN");
    const QDate finN = date("DatFinN");
    if (!debN.isValid() || !finN.isValid()) {
        AfficheMessage(QStringLiteral("i#Vous ne pouvez pas transférer vers la comptabilité")
                       + QStringLiteral("@(date incorrectement définie en comptabilité)."));
        // The wide default dates stay in `p`, so this flag alone tells the refusal.
        p.usable = false;
        return p;
    }
    const int nbreDec = rs->Fields(QStringLiteral("NbreDec")).Value().toInt();
    // Only a warning: the period is still worked out and stays usable.
    if (nbreDec < NombreDecimales(QStringLiteral("x")))
        AfficheMessage(QStringLiteral("!#La comptabilité gère ") + QString::number(nbreDec)
                       + QStringLiteral(" décimales.") + QStringLiteral("@L'arrondi des montants pourra provoquer des")
                       + QStringLiteral("@déséquilibres sur les pièces comptables générées."));
    QDate debN1 = date("DatDebN+1");
    QDate finN1 = date("DatFinN+1");
    // Without a following exercise, its dates fall back on the current ones, so the allowed range
    // ends with finN.
    if (!debN1.isValid())
        debN1 = debN;
    if (!finN1.isValid())
        finN1 = finN;
    p.allowedStart = debN;
    p.allowedEnd = finN1;
    const int exercise = rs->Fields(QStringLiteral("ExerEnCours")).Value().toInt();
    // With N being 2023 and N+1 being 2024, 0 gives 2023 and 1 gives 2024. Another value gives
    // both years, from debN to finN1, and then the exercise equals the allowed range.
    p.exerciseStart = exercise == 0 ? debN : exercise == 1 ? debN1 : debN;
    p.exerciseEnd = exercise == 0 ? finN : finN1;
    return p;
}

QDate dernierMoisClos(const QString& journal)
{
    if (!premiereVersion())
        return QDate();
    try {
        auto rs = accounting::lienCompta().baseCompta->OpenRecordset(
            QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = ") + sqlText(journal), dao::dbOpenSnapshot);
        // A journal that is not found gives the same invalid date as a missing link.
        return rs->Eof() ? QDate() : rs->Fields(0).Value().toDate();
    } catch (const runtime::RuntimeError&) {
        return QDate(); // an older database without the field closes nothing
    }
}

bool controleDates(const TransferPeriod& period, const QDate& start, const QDate& end)
{
    // The bounds themselves are accepted. This refusal comes before the question below, so the
    // user is never asked to confirm dates that cannot be transferred.
    if (start < period.allowedStart || end > period.allowedEnd) {
        AfficheMessage(QStringLiteral("!#Date(s) incorrecte(s) :") + QStringLiteral("@@La comptabilité gère la période ")
                           + QStringLiteral("@du ") + shortDate(period.allowedStart) + QStringLiteral(" au ")
                           + shortDate(period.allowedEnd) + QStringLiteral("."),
                       QStringLiteral("Dates incorrectes"));
        return false;
    }
    // With an allowed range of 2023 to 2024 and 2023 as the exercise, January 2024 asks here and
    // January 2025 was refused above. An answer other than 1 counts as a refusal.
    if (start < period.exerciseStart || end > period.exerciseEnd) {
        return AfficheMessage(QStringLiteral("?#L'exercice comptable en cours est compris") + QStringLiteral("@entre le ")
                                  + shortDate(period.exerciseStart) + QStringLiteral(" et le ")
                                  + shortDate(period.exerciseEnd) + QStringLiteral(".")
                                  + QStringLiteral("@@Confirmez-vous le transfert ?"),
                              QStringLiteral("Transfert comptable"), QStringLiteral("&Oui;+-&Non"))
               == 1;
    }
    return true;
}

} // namespace accountingtransfer
