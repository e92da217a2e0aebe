/*
 * Answers requests for receipts and payments from a small database instead of the real link. The
 * constructor creates the file and its empty table, add() puts in one movement at a time, and
 * Tiers_GetRcsEncaiss selects among them. A test therefore adds its movements before the code it
 * checks makes the request. Each request is also noted in two public lists, where the test can see
 * what was asked.
 */
#pragma once

#include "company/services/FinanceLink.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QDate>
#include <QStringList>

#include <memory>

// The finance program's link object, in process: the receipts and payments
// are rows of a fixture table in a file of their own, and each request
// answers a snapshot of the rows of its kind and period, in their order.
class FinanceStandIn : public LienFinancier {
public:
    explicit FinanceStandIn(const QString& path)
    {
        db_ = dao::CreateDatabase(path);
        dao::TableDef td = db_->CreateTableDef(QStringLiteral("Mouvements"));
        td.Fields().Append(td.CreateField(QStringLiteral("Ordre"), dao::dbLong));
        // Genre, ProvFichier and devise hold a single character and NumDoc up to eight, so test
        // values have to fit these sizes.
        td.Fields().Append(td.CreateField(QStringLiteral("Genre"), dao::dbText, 1));
        td.Fields().Append(td.CreateField(QStringLiteral("ProvFichier"), dao::dbText, 1));
        td.Fields().Append(td.CreateField(QStringLiteral("NumDoc"), dao::dbText, 8));
        td.Fields().Append(td.CreateField(QStringLiteral("devise"), dao::dbText, 1));
        td.Fields().Append(td.CreateField(QStringLiteral("Datereelle"), dao::dbDate));
        td.Fields().Append(td.CreateField(QStringLiteral("Mt"), dao::dbDouble));
        // The table comes into being in the file only with this Append, which is why the fields
        // are added first.
        db_->TableDefs().Append(td);
    }

    // `genre` "C" a customer's receipt, "F" a payment to a supplier.
    void add(const QString& genre, const QString& origin, const QString& document, const QDate& date, double amount,
             const QString& devise = QStringLiteral("E"))
    {
        auto rs = db_->OpenRecordset(QStringLiteral("Mouvements"), dao::dbOpenTable);
        rs->AddNew();
        // Numbers the rows 1, 2, 3 as they are added. Requests sort on this number, so rows come
        // back in the order of the add() calls, whatever their dates.
        rs->Fields("Ordre").SetValue(++count_);
        rs->Fields("Genre").SetValue(genre);
        rs->Fields("ProvFichier").SetValue(origin);
        rs->Fields("NumDoc").SetValue(document);
        rs->Fields("devise").SetValue(devise);
        rs->Fields("Datereelle").SetValue(date);
        rs->Fields("Mt").SetValue(amount);
        // AddNew only prepares the row; it is stored by Update.
        rs->Update();
    }

    // The caller owns the recordset returned. The programme is noted but does not filter the rows,
    // and a period without movements gives an empty recordset.
    std::unique_ptr<dao::Recordset> Tiers_GetRcsEncaiss(const QString& programme, const QString& genre,
                                                        const QDate& D1, const QDate& D2) override
    {
        // One text for a request: the kind, then both dates in ISO form, separated by spaces.
        asked << genre + QLatin1Char(' ') + D1.toString(Qt::ISODate) + QLatin1Char(' ') + D2.toString(Qt::ISODate);
        programmes << programme;
        // Date literals between # signs are read month first in this SQL, whatever the regional
        // settings, hence the fixed format.
        const auto literal = [](const QDate& d) { return QLatin1Char('#') + d.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#'); };
        // BETWEEN takes in both ends, so movements dated D1 or D2 are part of the answer. As a
        // snapshot, the result does not show rows added afterwards.
        return db_->OpenRecordset(QStringLiteral("SELECT ProvFichier, NumDoc, devise, Datereelle, Mt FROM Mouvements"
                                                 " WHERE Genre = '")
                                      + genre + QStringLiteral("' AND Datereelle BETWEEN ") + literal(D1)
                                      + QStringLiteral(" AND ") + literal(D2) + QStringLiteral(" ORDER BY Ordre"),
                                  dao::dbOpenSnapshot);
    }

    // Both lists grow by one entry at each request, so the same index in asked and programmes
    // refers to the same request.
    QStringList asked;
    QStringList programmes;

private:
    std::unique_ptr<dao::Database> db_;
    // The last Ordre given; it is raised before use, so the first row gets 1.
    int count_ = 0;
};
